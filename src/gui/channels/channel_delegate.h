#pragma once
// CChannelDelegate: the in-place editors of the channel table, the filtered
// controls of the original program: a frequency edit (digits and one point, 9
// characters), the tone list (editable, so a tone outside the tables can be typed),
// the choice list and the channel name edit (6 characters, capitals). Enter keeps
// the value, Esc restores it, and leaving the editor keeps what it shows.

#include <QStyledItemDelegate>

namespace torvak {

class CChannelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

} // namespace torvak
