#pragma once
// CTestCellDelegate: the in-place editor of an alignment cell, a number field with a
// spin in the range of the cell's row type. Every spin step is stored at once, as is
// the typed value when the editor closes.

#include <QStyledItemDelegate>

namespace torvak {

class CTestGridModel;

class CTestCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CTestCellDelegate(CTestGridModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    CTestGridModel& m_model;
};

} // namespace torvak
