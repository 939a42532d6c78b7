/*
 * Connects the settings of one dialog to the widgets of a form. The constructor pairs each setting
 * with the widget carrying its "ctrlId" and wraps it in an adapter that matches both widget type
 * and setting kind. Refresh repairs channel references, reloads every adapter, and sets enabled
 * states and accessible names. Adapters send user changes through Write. Write either edits the
 * document as one undo step or, in OnApply mode, changes m_pending and refreshes. Apply later
 * copies only the owned bits of every bound setting from m_pending into the document as one edit.
 */
#include "binding/setting_binder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>

#include "app/program_app.h"
#include "binding/drop_list_box.h"
#include "binding/setting_controls.h"
#include "binding/spin_buttons.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "text/dialog_texts.h"
#include "widgets/span_edit.h"

namespace torvak {

namespace {

/// The spin buttons beside each number edit of the settings forms.
constexpr std::pair<int, int> kSpinButtonsOf[] = {
    {1064, 1065}, // time-out
    {1031, 1121}, // DTMF first digit delay
    {1122, 1123}, // DTMF digit interval
    {1126, 1038}, // DTMF digit duration
};

// These settings point at channels, so their references get repaired and their drop-down lists
// refilled when opened.
bool IsChannelList(const SettingInfo& info) {
    return info.codec == SettingCodec::PriorityChannelSmall ||
           info.codec == SettingCodec::ChannelInUse;
}

// Turns widget text into a caption. For example, "&Time-out: " becomes "Time-out": mnemonic
// ampersands, surrounding spaces and trailing colons are removed.
QString CleanCaption(QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    return text.trimmed();
}

} // namespace

CSettingBinder::CSettingBinder(QWidget* form, int dialogId, CProgramApp& app, WriteMode mode)
    : m_app(app), m_form(form), m_dialogId(dialogId), m_modelIndex(app.State().ModelIndex()),
      m_mode(mode) {
    // The working copy starts as the document's image. Without a document it stays
    // value-initialised.
    if (m_app.Doc() != nullptr) {
        m_pending = m_app.Doc()->RadioImage();
    }
    // A setting whose widget is missing, or whose kind fits no branch for that widget type, gets
    // no adapter.
    for (SettingInfo& info : SettingsOfDialog(m_modelIndex, dialogId)) {
        QWidget* widget = FindInputControl(info.controlId);
        if (widget == nullptr) {
            continue;
        }
        std::unique_ptr<CSettingControl> control;
        // A Check setting may be shown by a check box or, where the form has a drop-down list for
        // it, by that list.
        if (auto* box = qobject_cast<QCheckBox*>(widget);
            box != nullptr && info.kind == SettingKind::Check) {
            control = std::make_unique<CCheckControl>(*this, std::move(info), box);
        } else if (auto* list = qobject_cast<QComboBox*>(widget);
                   list != nullptr &&
                   (info.kind == SettingKind::List || info.kind == SettingKind::Check)) {
            // The raw pointer lets the lambda reach the adapter. Ownership passes to control below
            // and then to m_controls, which lives as long as the binder that is the connection's
            // context.
            auto* listControl = new CListControl(*this, info, list);
            if (auto* drop = qobject_cast<CDropListBox*>(list);
                drop != nullptr && IsChannelList(info)) {
                connect(drop, &CDropListBox::AboutToDrop, this,
                        [this, listControl] { RefreshChannelList(*listControl); });
            }
            control.reset(listControl);
        } else if (auto* span = qobject_cast<CSpanEdit*>(widget);
                   span != nullptr && info.kind == SettingKind::Number) {
            CSpinButtons* spin = nullptr;
            // The table gives the spin buttons of a number edit. An edit not listed there gets
            // none.
            for (const auto& [editId, spinId] : kSpinButtonsOf) {
                if (editId == info.controlId) {
                    spin = torvak::Control<CSpinButtons>(m_form, spinId);
                }
            }
            control = std::make_unique<CNumberControl>(*this, std::move(info), span, spin);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget);
                   edit != nullptr && info.kind == SettingKind::Text) {
            control = std::make_unique<CTextControl>(*this, std::move(info), edit);
        }
        if (control != nullptr) {
            m_controls.push_back(std::move(control));
        }
    }
}

CSettingBinder::~CSettingBinder() = default;

QWidget* CSettingBinder::FindInputControl(int controlId) const {
    // A caption label may carry the id of the control it names.
    const auto children = m_form->findChildren<QWidget*>();
    // The first match among all descendants is used. Labels are skipped because a caption label
    // may share the input's id.
    for (QWidget* child : children) {
        const QVariant id = child->property("ctrlId");
        if (id.isValid() && id.toInt() == controlId && qobject_cast<QLabel*>(child) == nullptr) {
            return child;
        }
    }
    return nullptr;
}

const Image& CSettingBinder::CurrentImage() const {
    // AtOnce reads the live document, so changes made elsewhere show. In that mode with a
    // document, m_pending is not read.
    if (m_mode == WriteMode::AtOnce && m_app.Doc() != nullptr) {
        return m_app.Doc()->RadioImage();
    }
    return m_pending;
}

XmlDocument& CSettingBinder::Language() {
    return m_app.Language();
}

void CSettingBinder::Refresh() {
    // References are repaired before loading, so the lists show the repaired values. Enabled
    // states are set after every value is loaded.
    FixChannelReferences();
    for (auto& control : m_controls) {
        control->Load();
    }
    ApplyEnabledStates();
    // Gives each control whose caption comes from another button an accessible name taken from
    // that button's text.
    for (const auto& [controlId, captionId] : m_captionControls) {
        if (QWidget* control = FindInputControl(controlId)) {
            if (QWidget* caption = FindInputControl(captionId)) {
                if (auto* button = qobject_cast<QAbstractButton*>(caption)) {
                    control->setAccessibleName(CleanCaption(button->text()));
                }
            }
        }
    }
    // Names the spin buttons after the setting's caption, for example "Time-out up".
    for (auto& control : m_controls) {
        if (auto* number = qobject_cast<CNumberControl*>(control.get());
            number != nullptr && number->SpinButtons() != nullptr) {
            number->SpinButtons()->SetCaption(Caption(number->Info()));
        }
    }
}

bool CSettingBinder::FixChannelReferences() {
    // Done outside the undo history: the repaired reference is what the lists show, and undoing
    // it would only bring back a channel that no longer exists.
    Image fixed = CurrentImage();
    bool changed = false;
    for (auto& control : m_controls) {
        if (IsChannelList(control->Info())) {
            changed |= FixChannelReference(fixed, Language(), m_modelIndex, control->Info());
        }
    }
    if (!changed) {
        return false;
    }
    if (m_mode == WriteMode::OnApply || m_app.Doc() == nullptr) {
        m_pending = fixed;
        return true;
    }
    const Image& image = m_app.Doc()->RadioImage();
    // Only bytes that differ are written through the editor, followed by a single NoteChanged.
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (image[i] != fixed[i]) {
            m_app.Editor().PutImageBytes(static_cast<int>(i), Bytes{fixed[i]});
        }
    }
    m_app.Editor().NoteChanged();
    return true;
}

void CSettingBinder::RefreshChannelList(CSettingControl& control) {
    FixChannelReferences();
    control.Load();
}

void CSettingBinder::ApplyEnabledStates() {
    const auto labels = m_form->findChildren<QLabel*>();
    for (auto& control : m_controls) {
        // Each setting's enabled state comes from the current image. Labels whose buddy is that
        // widget follow the same state.
        const bool enabled = SettingEnabled(CurrentImage(), m_modelIndex, control->Info());
        control->Widget()->setEnabled(enabled);
        for (QLabel* label : labels) {
            if (label->buddy() == control->Widget()) {
                label->setEnabled(enabled);
            }
        }
    }
}

bool CSettingBinder::Write(const SettingInfo& info, const CDocumentEditor::ImageChange& change) {
    std::string error;
    bool accepted = false;
    if (m_mode == WriteMode::OnApply) {
        // The change runs on a copy, so a refused change leaves m_pending untouched.
        Image copy = m_pending;
        accepted = change(copy, &error);
        if (accepted) {
            m_pending = copy;
            Refresh();
        }
    } else {
        // The editor runs the change as one undo step named after the caption.
        accepted = m_app.Editor().Edit(Caption(info), change, &error);
    }
    // A refusal with no reason shows no message. The adapter then reloads itself.
    if (!accepted && !error.empty()) {
        // The controls show the stored values again before the message takes the focus, so
        // that leaving the edit for the message box does not offer the refused text again.
        Refresh();
        QMessageBox::warning(m_form, m_form->window()->windowTitle(), Q(error));
    }
    return accepted;
}

bool CSettingBinder::Apply(const QString& label) {
    // In AtOnce mode every change is already in the document, so there is nothing to apply.
    if (m_mode != WriteMode::OnApply) {
        return false;
    }
    return m_app.Editor().Edit(label, [this](Image& image, std::string*) {
        for (const auto& control : m_controls) {
            for (const OwnedBits& own : control->Info().owned) {
                // An owned offset outside the image is skipped.
                if (own.offset < 0 || static_cast<std::size_t>(own.offset) >= image.size()) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(own.offset);
                // Bits outside the mask keep the document's value, and bits inside it take the
                // working copy's. For example, mask 0x0F, image 0xA3 and pending 0x5C give 0xA0 |
                // 0x0C = 0xAC.
                image[at] =
                    static_cast<std::uint8_t>((image[at] & ~own.mask) | (m_pending[at] & own.mask));
            }
        }
        return true;
    });
}

bool CSettingBinder::RequireFrequencyPassword() {
    return m_app.Gate().Require(kPasswordFrequency);
}

void CSettingBinder::SetCaptionControl(int controlId, int captionId) {
    m_captionControls.emplace_back(controlId, captionId);
}

QWidget* CSettingBinder::CaptionWidget(const SettingInfo& info) const {
    // A caption control set through SetCaptionControl comes first. Otherwise the label whose buddy
    // is the input is used, and failing that the input itself, as for a check box.
    for (const auto& [controlId, captionId] : m_captionControls) {
        if (controlId == info.controlId) {
            return FindInputControl(captionId);
        }
    }
    QWidget* input = FindInputControl(info.controlId);
    if (input == nullptr) {
        return nullptr;
    }
    const auto labels = m_form->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() == input) {
            return label;
        }
    }
    return input;
}

QString CSettingBinder::Caption(const SettingInfo& info) const {
    QWidget* widget = CaptionWidget(info);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    }
    text = CleanCaption(text);
    // Falls back to the setting's table name when the widget has no text.
    return text.isEmpty() ? Q(info.name) : text;
}

std::vector<int> CSettingBinder::BoundControlIds() const {
    std::vector<int> ids;
    for (const auto& control : m_controls) {
        ids.push_back(control->Info().controlId);
    }
    return ids;
}

// Returns the first adapter with that name.
CSettingControl* CSettingBinder::AdapterOf(const std::string& name) const {
    for (const auto& control : m_controls) {
        if (control->Info().name == name) {
            return control.get();
        }
    }
    return nullptr;
}

} // namespace torvak
