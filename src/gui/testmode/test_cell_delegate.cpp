/*
 * Edits the alignment grid's value cells in place with a spin box whose range comes from the
 * model's CellRange. Cells without a range fall back to the default editor. Each spin step commits
 * to the model at once through commitData. Typed digits commit when the editor closes through
 * setModelData, where the model checks and stores the number.
 */
#include "testmode/test_cell_delegate.h"

#include <QSpinBox>

#include <algorithm>

#include "testmode/test_grid_model.h"

namespace torvak {

CTestCellDelegate::CTestCellDelegate(CTestGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QWidget* CTestCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const auto range = m_model.CellRange(index);
    if (!range) {
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* editor = new QSpinBox(parent);
    editor->setRange(range->minimum, range->maximum);
    editor->setAccessibleName(m_model.CellName(index));
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed digits count when the editor closes; the spin's steps count at once.
    editor->setKeyboardTracking(false);
    // commitData is emitted by the delegate, but createEditor is const, hence the cast; Qt drops
    // the connection when the editor is destroyed.
    auto* self = const_cast<CTestCellDelegate*>(this);
    connect(editor, &QSpinBox::valueChanged, self,
            [self, editor] { emit self->commitData(editor); });
    return editor;
}

void CTestCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Blocks valueChanged while the model's value is loaded; otherwise loading would commit
        // that value straight back as an edit.
        const QSignalBlocker quiet(spin);
        spin->setValue(index.data(Qt::EditRole).toInt());
        spin->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CTestCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Parses digits still being typed, so a value entered without Enter is stored and not the
        // spin's older value.
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void CTestCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& /*index*/) const {
    // A five-digit value and the spin need more room than a narrow point column gives.
    QRect rect = option.rect;
    // Never narrower than the cell: a 40 px column with an editor hint of 70 px gives a 70 px
    // editor over the next cell.
    rect.setWidth(std::max(rect.width(), editor->sizeHint().width()));
    editor->setGeometry(rect);
}

} // namespace torvak
