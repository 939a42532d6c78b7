/*
 * Supplies the in-place editors of the channel grid and moves values between them and
 * CChannelTableModel. createEditor first asks the model's password gate. It then builds a line
 * edit or a combo box, chosen by the cell's kEditorRole value, and fills any list from the table's
 * CellItems. setEditorData loads the cell's EditRole text and kItemRole index into the editor.
 * setModelData writes back through the model's setData: by item index where a list item was
 * chosen, and by text otherwise. The widget type built in createEditor is how the later calls tell
 * the editor kinds apart.
 */
#include "channels/channel_delegate.h"

#include <algorithm>

#include "channels/channel_table_model.h"
#include "text/dialog_texts.h"
#include "widgets/add_box.h"
#include "widgets/code_box.h"
#include "widgets/radio_edit.h"

namespace torvak {

namespace {

// Character modes of CRadioEdit: frequency digits, channel name characters.
constexpr int kFrequencyMode = 4;
constexpr int kFrequencyLength = 9;
constexpr int kNameMode = 7;
constexpr int kNameLength = 6;

// Null when the index belongs to another model; createEditor then opens no editor.
const CChannelTableModel* TableModel(const QModelIndex& index) {
    return qobject_cast<const CChannelTableModel*>(index.model());
}

// Which editor a cell wants comes from the model's kEditorRole, which the model derives from the
// table column.
CellEditor EditorOf(const QModelIndex& index) {
    return static_cast<CellEditor>(index.data(CChannelTableModel::kEditorRole).toInt());
}

// The column heading, used as the editor's accessible name.
QString Caption(const QModelIndex& index) {
    return index.model()->headerData(index.column(), Qt::Horizontal).toString();
}

} // namespace

QWidget* CChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    const CChannelTableModel* model = TableModel(index);
    if (model == nullptr || !model->AskPassword(index))
        return nullptr; // refused: no editor, nothing changes
    const CChannelTable& table = model->Table();
    const int column = CChannelTableModel::TableColumn(index.column());
    QWidget* editor = nullptr;
    switch (EditorOf(index)) {
    case CellEditor::Frequency:
    case CellEditor::Name: {
        auto* edit = new CRadioEdit(parent);
        // Name cells are forced to capitals; frequency cells are not.
        edit->SetUpperCase(EditorOf(index) == CellEditor::Name);
        // The owner given is the parent's own parent widget, not the parent itself.
        edit->SetOwner(parent->parentWidget());
        editor = edit;
        break;
    }
    case CellEditor::Tone: {
        auto* box = new CCodeBox(parent);
        box->SetOwner(parent->parentWidget());
        // NoInsert: a typed tone is stored as text by setModelData but is never added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& item : table.CellItems(column))
            box->addItem(Q(item));
        editor = box;
        break;
    }
    case CellEditor::Choice: {
        auto* box = new CAddBox(parent);
        box->SetOwner(parent->parentWidget());
        for (const std::string& item : table.CellItems(column))
            box->addItem(Q(item));
        // A choice is made by picking it: store at once, as the original list did.
        connect(box, &QComboBox::activated, this, [this, box] {
            // createEditor is const while Qt's signals are not, so the cast is needed to emit from
            // inside the lambda.
            auto* self = const_cast<CChannelDelegate*>(this);
            // commitData comes before closeEditor, so setModelData stores the picked item while
            // the editor still exists.
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        editor = box;
        break;
    }
    case CellEditor::None:
        // Columns without an editor get none, and the cell stays as shown.
        return nullptr;
    }
    editor->setAccessibleName(Caption(index));
    return editor;
}

void CChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* edit = qobject_cast<CRadioEdit*>(editor)) {
        const bool name = EditorOf(index) == CellEditor::Name;
        // Length and character mode follow the cell kind: names use the name pair, frequencies the
        // frequency pair, and the cell's current text is passed in.
        edit->SetMode(name ? kNameLength : kFrequencyLength, name ? kNameMode : kFrequencyMode,
                      text);
        // Selecting all lets typing replace the whole value at once.
        edit->selectAll();
        return;
    }
    const int item = index.data(CChannelTableModel::kItemRole).toInt();
    if (auto* box = qobject_cast<CCodeBox*>(editor)) {
        // The saved text is the cell's value before editing.
        box->SetSavedText(text);
        // An item index of -1 leaves no item selected.
        box->setCurrentIndex(item);
        // A tone outside the tables shows as typed text; leaving it unchanged stores nothing.
        if (item < 0)
            box->setEditText(text);
        return;
    }
    if (auto* box = qobject_cast<CAddBox*>(editor)) {
        box->SetSavedText(text);
        box->setCurrentIndex(item);
    }
}

void CChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* edit = qobject_cast<CRadioEdit*>(editor)) {
        // The edit's text goes to the model unchanged; CChannelTable::SetCell decides whether to
        // accept it.
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    if (auto* box = qobject_cast<CCodeBox*>(editor)) {
        const QString text = box->currentText();
        // Unchanged text stores nothing, so closing the list without a change adds no undo step.
        if (text == index.data(Qt::EditRole).toString())
            return;
        // Example: picking item 3, whose text equals currentText, stores index 3 by kItemRole.
        // Text typed by the user matches no item at the current index and is stored by EditRole
        // instead.
        if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text)
            model->setData(index, box->currentIndex(), CChannelTableModel::kItemRole);
        else
            model->setData(index, text, Qt::EditRole);
        return;
    }
    if (auto* box = qobject_cast<CAddBox*>(editor)) {
        // Leaving a list without picking an item keeps the stored value.
        if (box->currentIndex() >= 0 &&
            box->currentIndex() != index.data(CChannelTableModel::kItemRole).toInt())
            model->setData(index, box->currentIndex(), CChannelTableModel::kItemRole);
    }
}

void CChannelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    // Lists keep their own height at the cell's top; edits cover the cell.
    QRect rect = option.rect;
    if (qobject_cast<QComboBox*>(editor) != nullptr)
        rect.setHeight(std::max(rect.height(), editor->sizeHint().height()));
    editor->setGeometry(rect);
}

} // namespace torvak
