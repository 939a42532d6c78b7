/*
 * Serves the alignment grid to a Qt view and reads every value afresh from the current document's
 * test-mode block, so the model holds no copy of the values. Model row r is layout row type r + 1,
 * column c is point c, and column 0 shows the row label. An edit passes flags, CellRange and the
 * range check in setData, then becomes one named EditTestMode step of the document editor. Refresh
 * and SetOnline signal that every cell may have changed.
 */
#include "testmode/test_grid_model.h"

#include <QSize>

#include "app/program_app.h"
#include "text/dialog_texts.h"

namespace torvak {

CTestGridModel::CTestGridModel(CProgramApp& app, const CTestGridLayout& layout, int modelIndex,
                               QObject* parent)
    : QAbstractTableModel(parent), m_app(app), m_layout(layout), m_modelIndex(modelIndex) {}

int CTestGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_layout.RowCount();
}

int CTestGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_layout.ColumnCount();
}

int CTestGridModel::RowType(int row) const {
    return m_layout.RowType(row + 1);
}

QString CTestGridModel::CellName(const QModelIndex& index) const {
    const auto& rows = m_layout.Rows();
    const auto& columns = m_layout.Columns();
    // Rows or columns beyond the layout give an empty name instead of indexing past its vectors.
    if (!index.isValid() || index.row() >= static_cast<int>(rows.size()) ||
        index.column() >= static_cast<int>(columns.size())) {
        return {};
    }
    const QString row = Q(rows[static_cast<std::size_t>(index.row())].label);
    if (index.column() == 0) {
        return row;
    }
    // Column 0 is named by the row label alone, other columns by label, space and column title.
    return row + QLatin1Char(' ') + Q(columns[static_cast<std::size_t>(index.column())].title);
}

QVariant CTestGridModel::data(const QModelIndex& index, int role) const {
    const CProgramDoc* doc = m_app.Doc();
    // With no document open, every cell is empty.
    if (!index.isValid() || doc == nullptr) {
        return {};
    }
    const int type = RowType(index.row());
    const int point = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (point == 0) {
            return Q(m_layout.Rows()[static_cast<std::size_t>(index.row())].label);
        }
        // RowCellText decides per row type and point whether a cell shows text; none leaves it
        // blank.
        if (const auto text = RowCellText(doc->TestMode(), type, point)) {
            return Q(*text);
        }
        return {};
    case Qt::EditRole:
        // Column 0 never yields an edit value, so no editor opens on a label.
        if (const auto value = RowValue(doc->TestMode(), type, point); value && point >= 1) {
            return *value;
        }
        return {};
    case Qt::TextAlignmentRole:
        return point == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::AccessibleTextRole: {
        // Screen readers hear the cell's name before its shown text, as "<label> <title>: <text>";
        // label cells read the label alone.
        const QString text = data(index, Qt::DisplayRole).toString();
        return point == 0 ? text : CellName(index) + QStringLiteral(": ") + text;
    }
    default:
        return {};
    }
}

QVariant CTestGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the layout go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_layout.ColumnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const TestGridColumn& column = m_layout.Columns()[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Q(column.title);
    case Qt::SizeHintRole:
        // The layout's column width becomes the header's size hint, together with the fixed header
        // height.
        return QSize(column.width, kHeaderHeight);
    default:
        return {};
    }
}

std::optional<EditRange> CTestGridModel::CellRange(const QModelIndex& index) const {
    // Column 0 and cells whose row type gives no value at this point have no range, which keeps
    // them read-only.
    if (!index.isValid() || index.column() < 1) {
        return std::nullopt;
    }
    const int type = RowType(index.row());
    if (!RowValue(m_app.Doc()->TestMode(), type, index.column())) {
        return std::nullopt;
    }
    // The range depends on the row type and on the model index given at construction.
    return RowEditRange(type, m_modelIndex);
}

Qt::ItemFlags CTestGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // On line, cells stay read-only. The document check comes before CellRange, which reads the
    // document's test-mode block.
    if (!m_online && m_app.Doc() != nullptr && CellRange(index)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool CTestGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags makes setData refuse on line, with no document, or for read-only cells,
    // whatever the caller.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    const std::optional<EditRange> range = CellRange(index);
    // Non-numbers and values outside the range are refused before the document is touched: with
    // range 0..255, 300 returns false and nothing is stored.
    if (!isNumber || !range || number < range->minimum || number > range->maximum) {
        return false;
    }
    const int type = RowType(index.row());
    const int point = index.column();
    // The editor's DocumentChanged redraws the grid (Refresh) for this and for undo.
    return m_app.Editor().EditTestMode(CellName(index),
                                       [&](TestModeBlock& block, std::string* error) {
                                           // The cell's name labels the edit. StoreRowValue fails
                                           // when the row type takes no value at this point, and
                                           // the error text is written only when a buffer is
                                           // given.
                                           if (StoreRowValue(block, type, point, number)) {
                                               return true;
                                           }
                                           if (error != nullptr) {
                                               *error = "this cell takes no value";
                                           }
                                           return false;
                                       });
}

void CTestGridModel::SetOnline(bool online) {
    m_online = online;
    // A change of mode changes the editable flag of every cell, hence the full refresh.
    Refresh();
}

void CTestGridModel::Refresh() {
    // With no rows or columns, index(rowCount() - 1, ...) would be index(-1, ...), so nothing is
    // emitted then.
    if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

} // namespace torvak
