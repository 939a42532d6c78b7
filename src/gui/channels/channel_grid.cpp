/*
 * Configures a QTableView for the channel table and makes Enter open the current cell's editor.
 */
#include "channels/channel_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace torvak {

CChannelGrid::CChannelGrid(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the grid for the controls below it
    setContextMenuPolicy(Qt::ActionsContextMenu);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(kHeadingHeight);
    horizontalHeader()->setHighlightSections(true);
}

void CChannelGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with no modifier, while no editor is open, starts an edit of the current cell as F2
    // would. If edit() refuses, for example on a cell that is not editable, the key goes to
    // QTableView as usual.
    if (enter && state() != QAbstractItemView::EditingState && currentIndex().isValid() &&
        event->modifiers() == Qt::NoModifier) {
        if (edit(currentIndex(), QAbstractItemView::EditKeyPressed, event))
            return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace torvak
