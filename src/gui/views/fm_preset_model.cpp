/*
 * Backs the FM preset grid with a Qt table model. Its shape and headings come from the CHRADIO
 * section of the language file, and its frequency cells read and write preset settings of the
 * radio image. Reload must run before the grid shows anything, since rows and columns stay zero
 * until then. Both data and setData look up the setting fm_preset_N for the current model index,
 * where N is the row plus one. Edits go through the app's editor as one labelled step, and a
 * refusal with a reason is reported in a warning box.
 */
#include "views/fm_preset_model.h"

#include <QMessageBox>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/program_app.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"

namespace torvak {

namespace {

const char* const kSection = "CHRADIO";

// Rows are zero-based and setting names one-based, so row 0 looks up fm_preset_1. There is no
// value when the model has no such setting.
std::optional<SettingInfo> PresetSetting(int modelIndex, int row) {
    return FindSetting(modelIndex, "fm_preset_" + std::to_string(row + 1));
}

} // namespace

CFmPresetModel::CFmPresetModel(CProgramApp& app, QObject* parent)
    : QAbstractTableModel(parent), m_app(app) {}

void CFmPresetModel::Reload() {
    beginResetModel();
    XmlDocument& language = m_app.Language();
    // The row count is clamped to 0..kMaxPresets, so a chnum of 9 yields 6 rows and a missing key
    // yields 0.
    m_rows = std::clamp(LoadInt(language, kSection, "chnum", 0), 0, kMaxPresets);
    m_columns = std::max(LoadInt(language, kSection, "colnum", 0), 0);
    m_headings.clear();
    m_widths.clear();
    std::string text = LoadText(language, kSection, "item", "");
    // Each column takes the current item text. Once the items run out, text stays empty, so the
    // remaining columns get empty headings and width -1 without reading further.
    for (int c = 0; c < m_columns; ++c) {
        m_headings << Q(text);
        const std::string width = text.empty() ? std::string() : language.ChildAttribute("width");
        // atoi returns 0 for a non-numeric width, so such a width counts as a given width of 0
        // rather than as none.
        m_widths.push_back(width.empty() ? -1 : std::atoi(width.c_str()));
        text = text.empty() ? text : LoadNextText(language, "item", "");
    }
    endResetModel();
}

int CFmPresetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int CFmPresetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant CFmPresetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    // Column 0 shows the one-based preset number without consulting the image.
    if (index.column() == 0) {
        return QString::number(index.row() + 1);
    }
    const auto preset = PresetSetting(m_app.State().ModelIndex(), index.row());
    // Any column other than the frequency column, a model without this preset, or no open document
    // gives an empty cell.
    if (index.column() != kFrequencyColumn || !preset || m_app.Doc() == nullptr) {
        return {};
    }
    return Q(GetSettingText(m_app.Doc()->RadioImage(), m_app.Language(), m_app.State().ModelIndex(),
                            *preset));
}

QVariant CFmPresetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return m_headings.value(section);
    }
    return QString::number(section + 1);
}

Qt::ItemFlags CFmPresetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == kFrequencyColumn) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool CFmPresetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kFrequencyColumn) {
        return false;
    }
    const auto preset = PresetSetting(m_app.State().ModelIndex(), index.row());
    if (!preset) {
        return false;
    }
    const std::string text = S(value.toString());
    // The undo label is the frequency heading plus the preset number, so row 2 yields the heading
    // followed by 3.
    const QString label =
        m_headings.value(kFrequencyColumn) + QLatin1Char(' ') + QString::number(index.row() + 1);
    std::string error;
    const bool accepted = m_app.Editor().Edit(
        label,
        [&](Image& image, std::string* reason) {
            return SetBroadcastPreset(image, m_app.Language(), *preset, text, reason);
        },
        &error);
    // A refusal that gives no reason stays silent.
    if (!accepted && !error.empty()) {
        QMessageBox::warning(nullptr, m_headings.value(kFrequencyColumn), Q(error));
    }
    // This is emitted even on refusal, so the view rereads the stored value instead of keeping the
    // typed text.
    emit dataChanged(index, index);
    return accepted;
}

} // namespace torvak
