#pragma once
// CChannelGrid: the table widget of the channel view. A plain QTableView set up
// the way the channel table works: cells centred on one line, fixed row heights,
// resizable columns, several cells or rows selectable, and editing started by a
// double click, F2, Enter or typing.

#include <QTableView>

namespace torvak {

class CChannelGrid : public QTableView {
    Q_OBJECT
public:
    explicit CChannelGrid(QWidget* parent = nullptr);

    /// Row heights of the original grid: 30 pixels for the heading row, 25 for channels.
    static constexpr int kHeadingHeight = 30;
    static constexpr int kRowHeight = 25;

    /// An in-place editor is open (row commands then leave the keys to it).
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace torvak
