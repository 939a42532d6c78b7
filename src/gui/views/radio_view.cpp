/*
 * Builds the FM radio view: a fixed-size table over a CFmPresetModel whose frequency column is
 * edited through a delegate, plus a CSettingBinder for the view's other controls. Refresh reloads
 * the language texts and the model, then applies the column widths the model just read, so the
 * widths follow the current language file. The binder refreshes last.
 */
#include "views/radio_view.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "app/program_app.h"
#include "binding/setting_binder.h"
#include "text/dialog_texts.h"
#include "ui_form_343_radio_view.h"
#include "views/fm_preset_model.h"
#include "widgets/radio_edit.h"

namespace torvak {

namespace {

constexpr int kFrequencyLimit = 6; // "108.00"
constexpr int kFrequencyMode = 4;  // digits and "."
constexpr int kHeadingHeight = 30;
constexpr int kRowHeight = 25;

/// Edits a frequency cell in a CRadioEdit that takes digits and a point only.
class CFrequencyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new CRadioEdit(parent);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<CRadioEdit*>(editor);
        // The editor starts from the cell's EditRole text, limited to kFrequencyLimit characters
        // in kFrequencyMode, and selects it all so that typing replaces the old value.
        edit->SetMode(kFrequencyLimit, kFrequencyMode, index.data(Qt::EditRole).toString());
        edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The typed text goes to the model unchanged. All checks happen in the model's setData,
        // which may refuse it.
        model->setData(index, static_cast<CRadioEdit*>(editor)->text(), Qt::EditRole);
    }
};

} // namespace

CRadioView::CRadioView(CProgramApp& app) : m_app(app) {
    Ui::FormRadioView form;
    form.setupUi(this);
    m_grid = form.presetTable;
    m_model = new CFmPresetModel(app, this);
    m_grid->setModel(m_model);
    // The delegate is parented to the grid, which deletes it, and only the frequency column uses
    // it.
    m_grid->setItemDelegateForColumn(CFmPresetModel::kFrequencyColumn,
                                     new CFrequencyDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setFixedHeight(kHeadingHeight);
    m_binder = std::make_unique<CSettingBinder>(this, kDialogId, app);
}

CRadioView::~CRadioView() = default;

void CRadioView::Refresh() {
    ApplyDialogTexts(m_app.Language(), "CHRADIO", this, kDialogId);
    m_model->Reload();
    const std::vector<int>& widths = m_model->ColumnWidths();
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        // A negative width means none was given, so that column keeps its current width.
        if (widths[static_cast<std::size_t>(c)] >= 0) {
            m_grid->setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
    }
    m_grid->setAccessibleName(windowTitle());
    m_binder->Refresh();
}

} // namespace torvak
