#pragma once
// CChannelTableModel: the channel table of the document as a Qt table model. It
// is a thin layer over the core's CChannelTable: cells and headings come from it,
// and every edit goes through the document editor (one undo step) after the
// password gate, so the grid never writes the image itself. Model column c is the
// table's column c + 1; the table's column 0 (the row labels) is the vertical
// header.

#include <QAbstractTableModel>

#include "radio/channel_table.h"
#include "radio/image.h"

namespace torvak {

class CProgramApp;

class CChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// setData with this role takes an item index of CellItems (choice and tone editors).
    static constexpr int kItemRole = Qt::UserRole + 1;
    /// data with this role gives the column's CellEditor as int.
    static constexpr int kEditorRole = Qt::UserRole + 2;

    explicit CChannelTableModel(CProgramApp& app, QObject* parent = nullptr);

    /// Rereads the language texts (columns, lists) and the channel count. A changed shape resets
    /// the model; otherwise every cell and heading is announced as changed.
    void Reload();
    /// Rereads everything as a full model reset (what a new document or language does).
    void Reset();
    /// Announces the rows whose channel bytes differ from what the grid shows (the image
    /// changed, the texts did not); `all` announces every cell.
    void ImageChanged(bool all = false);

    const CChannelTable& Table() const { return m_table; }
    /// Channel number of a model row, table column of a model column.
    static int ChannelOf(int row) { return row + 1; }
    static int TableColumn(int column) { return column + 1; }
    int ChannelCount() const { return m_count; }
    /// The edit needs the frequency password and the gate refused it.
    bool AskPassword(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    /// An edit was refused; `text` says why (the core's words).
    void EditRefused(const QString& text);

private:
    /// Texts from the language document, channel count from the image.
    void Load(CChannelTable& table, int& count) const;

    CProgramApp& m_app;
    CChannelTable m_table;
    int m_count = 0;
    Image m_shown{}; ///< the image the cells were last announced from
};

} // namespace torvak
