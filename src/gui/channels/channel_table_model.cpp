/*
 * Presents the channel table of the open document to Qt views: rows are channels numbered from 1,
 * and cells and headings come from CChannelTable for the current image. setData sends each edit
 * through the application's document editor after the frequency password check. The model keeps a
 * copy of the image it last announced, m_shown. Reload, Reset and ImageChanged compare the current
 * image and texts with that copy and announce only what changed, by a full reset, by heading
 * changes or by per-row dataChanged signals. With no document, Load gives zero rows, and data,
 * flags and setData return empty or false results.
 */
#include "channels/channel_table_model.h"

#include <algorithm>

#include "app/program_app.h"
#include "radio/channel_records.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"

namespace torvak {

CChannelTableModel::CChannelTableModel(CProgramApp& app, QObject* parent)
    : QAbstractTableModel(parent), m_app(app) {}

void CChannelTableModel::Load(CChannelTable& table, int& count) const {
    CProgramDoc* doc = m_app.Doc();
    // The language and the model index shape the columns; with no document, the model index comes
    // from the app state and the channel count is zero.
    table.Load(m_app.Language(), doc != nullptr ? doc->ModelIndex() : m_app.State().ModelIndex());
    count = doc != nullptr ? table.ChannelCount(doc->RadioImage()) : 0;
}

void CChannelTableModel::Reload() {
    CChannelTable table;
    int count = 0;
    Load(table, count);
    // Columns, channel count or model changed: only a reset lets views take the new shape.
    if (table.ColumnCount() != m_table.ColumnCount() || count != m_count ||
        table.ModelIndex() != m_table.ModelIndex()) {
        beginResetModel();
        m_table = std::move(table);
        m_count = count;
        endResetModel();
        if (m_app.Doc() != nullptr)
            m_shown = m_app.Doc()->RadioImage();
        return;
    }
    // Same texts: only the image can have changed, so just the differing rows are announced.
    if (table == m_table) {
        ImageChanged();
        return;
    }
    // Same shape but new texts: every heading and every cell is announced.
    m_table = std::move(table);
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (m_count > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_count - 1);
    ImageChanged(true);
}

void CChannelTableModel::Reset() {
    beginResetModel();
    Load(m_table, m_count);
    endResetModel();
    if (m_app.Doc() != nullptr)
        m_shown = m_app.Doc()->RadioImage();
}

namespace {

/// True when anything a cell of channel `number` shows differs between the two images.
bool ChannelDiffers(const Image& a, const Image& b, int modelIndex, int number) {
    const int record = ChannelRecordOffset(modelIndex, number);
    // A negative offset means the channel has no record in this model, and it then counts as
    // unchanged.
    if (record < 0)
        return false;
    if (!std::equal(a.begin() + record, a.begin() + record + kChannelRecordSize,
                    b.begin() + record))
        return true;
    // Large models are also compared on the name bytes and on the in-use and scan-add flags.
    if (!IsLargeModel(modelIndex))
        return false;
    const int name = ChannelNameOffset(number);
    return !std::equal(a.begin() + name, a.begin() + name + kChannelNameStride, b.begin() + name) ||
           IsChannelInUse(a, number) != IsChannelInUse(b, number) ||
           IsScanAdd(a, number) != IsScanAdd(b, number);
}

} // namespace

void CChannelTableModel::ImageChanged(bool all) {
    const CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr || m_count <= 0 || columnCount() <= 0)
        return;
    const Image& image = doc->RadioImage();
    const int last = columnCount() - 1;
    // Only the rows that changed are announced, so an edit repaints one row, not the grid.
    int first = -1;
    // Row m_count is a sentinel that never counts as changed, closing a run that reaches the last
    // row. Example: rows 2, 3 and 7 changed gives dataChanged for 2..3, then for 7..7.
    for (int row = 0; row <= m_count; ++row) {
        const bool changed =
            row < m_count &&
            (all || ChannelDiffers(image, m_shown, m_table.ModelIndex(), ChannelOf(row)));
        if (changed && first < 0)
            first = row;
        if (!changed && first >= 0) {
            emit dataChanged(index(first, 0), index(row - 1, last));
            first = -1;
        }
    }
    // Taken after the signals, so the next call compares with what the views have just been told.
    m_shown = image;
}

int CChannelTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

int CChannelTableModel::columnCount(const QModelIndex& parent) const {
    // The table's column 0 is the vertical header, hence one fewer model column, never below zero.
    return parent.isValid() ? 0 : std::max(0, m_table.ColumnCount() - 1);
}

QVariant CChannelTableModel::data(const QModelIndex& index, int role) const {
    const CProgramDoc* doc = m_app.Doc();
    if (!index.isValid() || doc == nullptr)
        return {};
    const int number = ChannelOf(index.row());
    const int column = TableColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return Q(m_table.CellText(doc->RadioImage(), number, column));
    case Qt::AccessibleDescriptionRole:
        // Column heading followed by the row label, describing the cell on its own.
        return Q(m_table.Columns()[static_cast<std::size_t>(column)].heading + " " +
                 m_table.RowLabel(m_count, number));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case kItemRole:
        // Index of the cell's value among CellItems; the delegate uses it to select the list item.
        return m_table.CellItemIndex(doc->RadioImage(), number, column);
    case kEditorRole:
        return static_cast<int>(m_table.EditorOf(column));
    default:
        return {};
    }
}

QVariant CChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return Q(m_table.RowLabel(m_count, ChannelOf(section)));
    const int column = TableColumn(section);
    // Sections outside the table's columns give no heading.
    if (column <= 0 || column >= m_table.ColumnCount())
        return {};
    return Q(m_table.Columns()[static_cast<std::size_t>(column)].heading);
}

Qt::ItemFlags CChannelTableModel::flags(const QModelIndex& index) const {
    const CProgramDoc* doc = m_app.Doc();
    if (!index.isValid() || doc == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is asked of the table for the current image, so it can change with the
    // document's contents.
    if (!m_table.IsReadOnly(doc->RadioImage(), ChannelOf(index.row()), TableColumn(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool CChannelTableModel::AskPassword(const QModelIndex& index) const {
    // Only columns that need a password ask the gate; every other column passes.
    if (!m_table.NeedsPassword(TableColumn(index.column())))
        return true;
    return m_app.Gate().Require(kPasswordFrequency);
}

bool CChannelTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CProgramDoc* doc = m_app.Doc();
    if (!index.isValid() || doc == nullptr || (role != Qt::EditRole && role != kItemRole))
        return false;
    if (!AskPassword(index))
        return false;
    const int number = ChannelOf(index.row());
    const int column = TableColumn(index.column());
    const ModelLimits limits = doc->Limits();
    // The heading and row label name the undo step of this edit.
    const QString label = Q(m_table.Columns()[static_cast<std::size_t>(column)].heading + " " +
                            m_table.RowLabel(m_count, number));
    std::string error;
    // The change runs inside the document editor as one step; the lambda returns false, with its
    // reason in why, to refuse the edit.
    const bool ok = m_app.Editor().Edit(
        label,
        [&](Image& image, std::string* why) {
            // kItemRole values are list indexes, and EditRole values are text.
            if (role == kItemRole)
                return m_table.SetCellItem(image, limits, number, column, value.toInt(), why);
            return m_table.SetCell(image, limits, number, column, S(value.toString()), why);
        },
        &error);
    // The view shows this text in a warning box.
    if (!ok)
        emit EditRefused(Q(error));
    return ok;
}

} // namespace torvak
