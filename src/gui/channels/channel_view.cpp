/*
 * Builds the channel page: a CChannelGrid on a CChannelTableModel with CChannelDelegate editors, a
 * priority channel list, a filter field and a button for the channel edit dialog. Refresh rereads
 * the texts and reloads the model. When the table shape changes, it applies column widths from the
 * language document, then it reapplies the filter and the priority list. Row commands (copy, cut,
 * paste, delete, insert, move) are shortcut actions on the grid acting on the selected visible
 * channels. Each change goes through EditRows, which asks for the frequency password, runs the
 * change as one document edit and shows any refusal in a message box.
 */
#include "channels/channel_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <set>

#include "app/program_app.h"
#include "channels/channel_delegate.h"
#include "channels/channel_grid.h"
#include "channels/channel_table_model.h"
#include "channels/dlg_ch_edit.h"
#include "exchange/channel_exchange.h"
#include "exchange/channel_rows.h"
#include "frame/main_frame.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_310_channel_view.h"
#include "widgets/command_event.h"
#include "widgets/r_button.h"

namespace torvak {

namespace {

// Section of the language document that holds this view's texts.
constexpr const char* kSection = "CHINFO";

} // namespace

CChannelView::CChannelView(CProgramApp& app)
    : m_app(app), m_ui(std::make_unique<Ui::FormChannelView>()) {
    m_ui->setupUi(this);
    // The view owns the model, and the grid owns the delegate.
    m_model = new CChannelTableModel(app, this);
    m_ui->channelTable->setModel(m_model);
    m_ui->channelTable->setItemDelegate(new CChannelDelegate(m_ui->channelTable));
    // Refused cell edits show the same warning as refused row commands.
    connect(m_model, &CChannelTableModel::EditRefused, this, &CChannelView::ShowRefusal);
    // activated: only a user's choice, never the selection a refresh makes.
    connect(m_ui->priorityChannelBox, &QComboBox::activated, this, &CChannelView::ChoosePriority);
    connect(m_ui->channelEditButton, &QPushButton::clicked, this, &CChannelView::OpenChannelEdit);
    // Every change to the filter text reapplies the filter.
    connect(m_ui->edit_filter, &QLineEdit::textChanged, this, &CChannelView::SetFilter);
    // Widths go into the language document as the user drags them, so they are there when it
    // is written at exit, however the view's window ends.
    connect(m_ui->channelTable->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { SaveColumnWidths(); });
    CreateActions();
}

CChannelView::~CChannelView() = default;

void CChannelView::SaveColumnWidths() {
    // Negative before any shape is applied and while ApplyColumnWidths resizes, so those
    // programmatic resizes are not saved as the user's.
    if (m_shapeColumns < 0)
        return;
    // Column 0 of the language items is the row label column, the vertical header here.
    std::vector<int> widths{m_ui->channelTable->verticalHeader()->width()};
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths.push_back(m_ui->channelTable->horizontalHeader()->sectionSize(c));
    CChannelTable::SaveColumnWidths(m_app.Language(), widths);
}

CChannelGrid* CChannelView::Grid() const {
    return m_ui->channelTable;
}

QString CChannelView::Text(const char* key) const {
    return Q(LoadText(m_app.Language(), kSection, key, ""));
}

void CChannelView::CreateActions() {
    CChannelGrid* grid = m_ui->channelTable;
    // Each action belongs to the grid; slot is either a member function or a lambda taking the
    // view, and std::invoke calls both the same way.
    auto add = [&](QAction*& action, const QKeySequence& keys, auto slot) {
        action = new QAction(grid);
        action->setShortcut(keys);
        // The keys act only while focus is in the grid or one of its editors.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // While a cell is being edited its editor owns the keys (Del in a list must not
        // empty the selected channels).
        connect(action, &QAction::triggered, this, [this, slot] {
            if (!m_ui->channelTable->IsEditing())
                std::invoke(slot, this);
        });
        grid->addAction(action);
    };
    add(m_copy, QKeySequence::Copy, &CChannelView::CopyRows);
    add(m_cut, QKeySequence::Cut, &CChannelView::CutRows);
    add(m_paste, QKeySequence::Paste, &CChannelView::PasteRows);
    add(m_clear, QKeySequence::Delete, &CChannelView::ClearRows);
    add(m_insert, QKeySequence(Qt::Key_Insert), &CChannelView::InsertRow);
    add(m_moveUp, QKeySequence(Qt::ALT | Qt::Key_Up),
        [](CChannelView* view) { view->MoveRows(-1); });
    add(m_moveDown, QKeySequence(Qt::ALT | Qt::Key_Down),
        [](CChannelView* view) { view->MoveRows(1); });
}

void CChannelView::RelabelActions() {
    // Labels are reread on each Refresh and also name the undo steps of the row commands.
    m_copy->setText(Text("s_copy"));
    m_cut->setText(Text("s_cut"));
    m_paste->setText(Text("s_paste"));
    m_clear->setText(Text("s_delete"));
    m_insert->setText(Text("s_insert"));
    m_moveUp->setText(Text("s_moveup"));
    m_moveDown->setText(Text("s_movedown"));
}

void CChannelView::FirstShow() {
    Refresh();
    // Focus on the grid makes the row shortcuts active at once.
    m_ui->channelTable->setFocus();
}

void CChannelView::Refresh() {
    ApplyDialogTexts(m_app.Language(), kSection, this, kDialogId);
    RelabelActions();
    CChannelGrid* grid = m_ui->channelTable;
    grid->setAccessibleName(Q(DialogCaption(m_app.Language(), kSection, kDialogId)));
    m_ui->edit_filter->setAccessibleName(m_ui->label_filter->text());
    m_model->Reload();
    // Widths come from the language file when the table takes a new shape; afterwards they
    // are the user's.
    if (m_shapeRows != m_model->rowCount() || m_shapeColumns != m_model->columnCount()) {
        m_shapeRows = m_model->rowCount();
        m_shapeColumns = -1; // the widths being applied are the language file's own
        // resizeSection emits sectionResized, and the -1 above keeps SaveColumnWidths from writing
        // these widths back.
        ApplyColumnWidths();
        m_shapeColumns = m_model->columnCount();
    }
    // Filtering comes after Reload because the row count and cell texts may have changed.
    ApplyFilter();
    FillPriorityList();
}

void CChannelView::ApplyColumnWidths() {
    const auto& columns = m_model->Table().Columns();
    QHeaderView* header = m_ui->channelTable->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Model column c reads table column c + 1; a negative width leaves the column as it is.
        const int width = columns[static_cast<std::size_t>(c + 1)].width;
        if (width >= 0)
            header->resizeSection(c, width);
    }
    if (!columns.empty() && columns[0].width >= 0)
        m_ui->channelTable->verticalHeader()->setFixedWidth(columns[0].width);
}

void CChannelView::FillPriorityList() {
    QComboBox* list = m_ui->priorityChannelBox;
    CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr) {
        list->clear();
        return;
    }
    const auto items = m_model->Table().PriorityItems(doc->RadioImage());
    // Refilled only when the channels in use changed: an edit of one cell keeps the list.
    bool same = list->count() == static_cast<int>(items.size());
    // Each entry is compared on both its data and its text.
    for (int i = 0; same && i < list->count(); ++i) {
        const PriorityItem& item = items[static_cast<std::size_t>(i)];
        same = list->itemData(i).toInt() == item.data && list->itemText(i) == Q(item.text);
    }
    if (!same) {
        list->clear();
        for (const PriorityItem& item : items)
            list->addItem(Q(item.text), item.data);
    }
    // A stored byte that names no channel in use shows as "none"; the byte itself is left for
    // the user to change, so a refresh never edits the document.
    list->setCurrentIndex(CChannelTable::PriorityIndex(items, doc->RadioImage()));
}

void CChannelView::ChoosePriority(int index) {
    // The chosen item's data is the value SetPriority stores.
    const int data = m_ui->priorityChannelBox->itemData(index).toInt();
    std::string error;
    if (!m_app.Editor().Edit(
            m_ui->priorityChannelLabel->text(),
            [&](Image& image, std::string* why) {
                return CChannelTable::SetPriority(image, data, why);
            },
            &error)) {
        ShowRefusal(Q(error));
        // Refilling sets the list back to what the image holds, undoing the refused choice on
        // screen.
        FillPriorityList();
    }
}

std::vector<int> CChannelView::SelectedChannels() const {
    std::set<int> rows;
    const QItemSelectionModel* selection = m_ui->channelTable->selectionModel();
    // selectedIndexes gives one entry per cell; the set reduces these to distinct channels in
    // ascending order and drops rows hidden by the filter.
    for (const QModelIndex& index : selection->selectedIndexes()) {
        if (!m_ui->channelTable->isRowHidden(index.row()))
            rows.insert(CChannelTableModel::ChannelOf(index.row()));
    }
    // With nothing selected, the current cell's channel is used, so commands still act on one row.
    if (rows.empty() && m_ui->channelTable->currentIndex().isValid())
        rows.insert(CChannelTableModel::ChannelOf(m_ui->channelTable->currentIndex().row()));
    return {rows.begin(), rows.end()};
}

void CChannelView::SelectChannels(int first, int last) {
    CChannelGrid* grid = m_ui->channelTable;
    // Channel numbers start at 1, rows at 0.
    const QModelIndex top = m_model->index(first - 1, 0);
    const QModelIndex bottom = m_model->index(last - 1, m_model->columnCount() - 1);
    // The current index moves to the first channel, keeping its column, without touching the
    // selection; select then replaces the selection with the full rows.
    grid->selectionModel()->setCurrentIndex(
        m_model->index(first - 1, std::max(0, grid->currentIndex().column())),
        QItemSelectionModel::NoUpdate);
    grid->selectionModel()->select(QItemSelection(top, bottom),
                                   QItemSelectionModel::ClearAndSelect);
}

bool CChannelView::EditRows(const QString& label,
                            const std::function<bool(Image&, std::string*)>& change) {
    // Every row command needs the frequency password, whatever columns it touches.
    if (m_app.Doc() == nullptr || !m_app.Gate().Require(kPasswordFrequency))
        return false;
    std::string error;
    if (!m_app.Editor().Edit(label, change, &error)) {
        // An edit refused without a reason shows no message.
        if (!error.empty())
            ShowRefusal(Q(error));
        return false;
    }
    return true;
}

void CChannelView::ShowRefusal(const QString& text) {
    QMessageBox::warning(this, Q(LoadText(m_app.Language(), "DLGS", "s_err", "")), text);
}

void CChannelView::CopyRows() {
    CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr)
        return;
    const std::string text =
        CopyChannelRows(doc->RadioImage(), doc->ModelIndex(), m_app.Language(), SelectedChannels());
    QApplication::clipboard()->setText(Q(text));
}

void CChannelView::CutRows() {
    // Copying first puts the rows on the clipboard before they are cleared.
    CopyRows();
    ClearRows();
}

void CChannelView::PasteRows() {
    CProgramDoc* doc = m_app.Doc();
    const QModelIndex current = m_ui->channelTable->currentIndex();
    if (doc == nullptr)
        return;
    // Pasting starts at the current channel, or at channel 1 without one.
    const int target = current.isValid() ? CChannelTableModel::ChannelOf(current.row()) : 1;
    const std::string text = S(QApplication::clipboard()->text());
    const ModelLimits limits = doc->Limits();
    const int model = doc->ModelIndex();
    RowPasteOutcome outcome;
    // outcome is filled inside the edit, so the report below uses what the paste produced; its
    // error text becomes the refusal reason.
    const bool pasted = EditRows(m_paste->text(), [&](Image& image, std::string* why) {
        outcome = PasteChannelRows(text, image, model, limits, m_app.Language(), target);
        if (why != nullptr)
            *why = outcome.error;
        return outcome.ok;
    });
    if (!pasted)
        return;
    // The loss report: what the rows could not carry, and what moved to the channel grid.
    QString report = Text("s_pasted").arg(outcome.channels).arg(outcome.summary.rounded);
    std::string lost;
    // Comma-separated list of the fields this model has that the pasted text cannot carry.
    for (const std::string& field : FieldsCsvCannotCarry(model))
        lost += (lost.empty() ? "" : ", ") + field;
    report += " " + Text("s_lost").arg(Q(lost));
    if (m_app.Frame() != nullptr)
        m_app.Frame()->statusBar()->showMessage(report);
    int last = target;
    // last becomes target + channels - 1, capped at the last channel: target 5, 3 pasted and 6
    // channels gives last 6. With nothing pasted, it stays at target.
    for (int number = target; number <= m_model->ChannelCount(); ++number) {
        if (number - target < outcome.channels)
            last = number;
    }
    SelectChannels(target, last);
}

void CChannelView::ClearRows() {
    CProgramDoc* doc = m_app.Doc();
    const std::vector<int> channels = SelectedChannels();
    if (doc == nullptr || channels.empty())
        return;
    const int model = doc->ModelIndex();
    EditRows(m_clear->text(), [&](Image& image, std::string*) {
        // Clearing cannot fail, so once the gate lets it through the edit reports success.
        ClearChannelRows(image, model, channels);
        return true;
    });
}

void CChannelView::InsertRow() {
    CProgramDoc* doc = m_app.Doc();
    const QModelIndex current = m_ui->channelTable->currentIndex();
    if (doc == nullptr || !current.isValid())
        return;
    const int number = CChannelTableModel::ChannelOf(current.row());
    const int model = doc->ModelIndex();
    const int count = m_model->ChannelCount();
    EditRows(m_insert->text(), [&](Image& image, std::string* why) {
        return InsertEmptyChannel(image, model, number, count, why);
    });
}

void CChannelView::MoveRows(int delta) {
    CProgramDoc* doc = m_app.Doc();
    const std::vector<int> channels = SelectedChannels();
    if (doc == nullptr || channels.empty())
        return;
    // The list is sorted, so front and back are the lowest and highest channels, and the whole
    // span between them is passed on.
    const int first = channels.front();
    const int last = channels.back();
    const int model = doc->ModelIndex();
    const int count = m_model->ChannelCount();
    const QString label = delta < 0 ? m_moveUp->text() : m_moveDown->text();
    if (EditRows(label, [&](Image& image, std::string* why) {
            return MoveChannelRows(image, model, first, last, delta, count, why);
        }))
        SelectChannels(first + delta, last + delta);
}

void CChannelView::OpenChannelEdit() {
    if (m_app.Doc() == nullptr)
        return;
    const QModelIndex current = m_ui->channelTable->currentIndex();
    // The dialog opens at the current channel, or at channel 1 without one.
    const int channel = current.isValid() ? CChannelTableModel::ChannelOf(current.row()) : 1;
    CDlgChEdit dialog(m_app, channel, this);
    dialog.exec();
}

void CChannelView::SetFilter(const QString& text) {
    // Surrounding spaces are ignored.
    m_filter = text.trimmed();
    ApplyFilter();
}

void CChannelView::ApplyFilter() {
    CChannelGrid* grid = m_ui->channelTable;
    // No filter and no hidden row means nothing to do, so a Refresh without a filter skips the row
    // loop.
    if (m_filter.isEmpty() && !m_filtered)
        return;
    m_filtered = !m_filter.isEmpty();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // A row shows when its label or any cell text contains the filter, ignoring case.
        bool show = m_filter.isEmpty() || m_model->headerData(row, Qt::Vertical)
                                              .toString()
                                              .contains(m_filter, Qt::CaseInsensitive);
        for (int c = 0; !show && c < m_model->columnCount(); ++c) {
            show = m_model->index(row, c).data().toString().contains(m_filter, Qt::CaseInsensitive);
        }
        grid->setRowHidden(row, !show);
    }
}

void CChannelView::mouseReleaseEvent(QMouseEvent* event) {
    // The view gets the click where the button does not (disabled or hidden button).
    if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier) &&
        m_ui->channelEditButton->geometry().contains(event->position().toPoint())) {
        PostCommand(this, CRButton::kTestModeCommand);
        return;
    }
    CEditorView::mouseReleaseEvent(event);
}

} // namespace torvak
