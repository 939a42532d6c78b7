#pragma once
// CTestGridModel: the alignment grid over the document's test-mode block. Rows and
// point columns come from the language file's TESTMODE section (CTestGridLayout);
// column 0 holds the row labels. Off line the value cells of the editable row types
// can be edited; each stored value is one undoable edit of the document.

#include <QAbstractTableModel>

#include <optional>

#include "testmode/alignment_rows.h"
#include "testmode/test_grid_layout.h"

namespace torvak {

class CProgramApp;

class CTestGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// Header row height and data row height, in pixels.
    static constexpr int kHeaderHeight = 30;
    static constexpr int kRowHeight = 25;

    CTestGridModel(CProgramApp& app, const CTestGridLayout& layout, int modelIndex,
                   QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// Row type of a model row (the layout's data row row + 1).
    int RowType(int row) const;
    /// The in-place editor's range of the cell; nothing when it cannot be edited.
    std::optional<EditRange> CellRange(const QModelIndex& index) const;
    /// "<row label> <column title>", the cell's name for undo and screen readers.
    QString CellName(const QModelIndex& index) const;

    /// On line the cells start procedures instead of being edited.
    void SetOnline(bool online);
    /// Every cell may have changed.
    void Refresh();

private:
    CProgramApp& m_app;
    const CTestGridLayout& m_layout;
    int m_modelIndex;
    bool m_online = false;
};

} // namespace torvak
