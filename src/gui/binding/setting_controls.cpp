/*
 * Each adapter holds one setting and the widget that edits it. Load reads the value from the
 * binder's current image with the widget's signals blocked, so showing a value is not taken for a
 * user's change. A user action (a list item picked, a click, leaving an edit, a spin step or the
 * Up and Down keys) becomes a change function that the binder's Write runs. A refused change loads
 * the stored value again.
 */
#include "binding/setting_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "binding/setting_binder.h"
#include "binding/spin_buttons.h"
#include "settings/list_codec.h"
#include "settings/setting_access.h"
#include "settings/setting_items.h"
#include "text/dialog_texts.h"
#include "widgets/radio_edit.h"
#include "widgets/span_edit.h"

namespace torvak {

namespace {

// Character modes of CRadioEdit.
constexpr int kModeHexDigits = 2;
constexpr int kModeAnything = 5;
constexpr int kModeMessageText = 7;
constexpr int kHexCodeLength = 8; // digits of a hexadecimal PTT ID code

// Maps the allowed characters to a CRadioEdit mode. Printable text gets kModeAnything.
int EditMode(TextChars chars) {
    switch (chars) {
    case TextChars::HexDigits:
        return kModeHexDigits;
    case TextChars::MessageText:
        return kModeMessageText;
    case TextChars::Printable:
        break;
    }
    return kModeAnything;
}

} // namespace

CSettingControl::CSettingControl(CSettingBinder& binder, SettingInfo info, QWidget* widget)
    : m_binder(binder), m_info(std::move(info)), m_widget(widget) {}

CListControl::CListControl(CSettingBinder& binder, SettingInfo info, QComboBox* list)
    : CSettingControl(binder, std::move(info), list), m_list(list) {
    // activated: only a user's choice, never the selection a refresh makes.
    connect(list, &QComboBox::activated, this, &CListControl::Choose);
}

void CListControl::Load() {
    const Image& image = m_binder.CurrentImage();
    std::vector<SettingItem> items =
        SettingListItems(image, m_binder.Language(), m_binder.ModelIndex(), m_info);
    // A language file without the list's texts gives a list of blanks: show none rather than
    // offer choices nobody can read.
    if (std::all_of(items.begin(), items.end(),
                    [](const SettingItem& item) { return item.text.empty(); })) {
        items.clear();
    }
    // Blocks the list's signals while it is cleared and filled, so its change signals do not
    // report the interim empty list.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const SettingItem& item : items) {
        m_list->addItem(Q(item.text));
    }
    // A stored value no item stands for leaves the list without a selection.
    m_list->setCurrentIndex(StoredListIndex(image, m_binder.ModelIndex(), m_info, items));
}

void CListControl::Choose(int index) {
    // A negative index names no item and is not stored.
    if (index < 0) {
        return;
    }
    // The change captures index by reference. This is valid because Write runs the change before
    // it returns.
    const bool accepted = m_binder.Write(m_info, [&](Image& image, std::string* error) {
        return SetSettingIndex(image, m_binder.Language(), m_binder.ModelIndex(), m_info, index,
                               error);
    });
    if (!accepted) {
        Load();
    }
}

CCheckControl::CCheckControl(CSettingBinder& binder, SettingInfo info, QCheckBox* box)
    : CSettingControl(binder, std::move(info), box), m_box(box) {
    connect(box, &QCheckBox::clicked, this, &CCheckControl::Toggle);
}

void CCheckControl::Load() {
    const QSignalBlocker block(m_box);
    // The box is checked only when the stored index is 1. Any other index shows unchecked.
    m_box->setChecked(GetSettingIndex(m_binder.CurrentImage(), m_binder.Language(),
                                      m_binder.ModelIndex(), m_info) == 1);
}

void CCheckControl::Toggle(bool checked) {
    const bool accepted = m_binder.Write(m_info, [&](Image& image, std::string* error) {
        return SetSettingIndex(image, m_binder.Language(), m_binder.ModelIndex(), m_info,
                               checked ? 1 : 0, error);
    });
    if (!accepted) {
        Load();
    }
}

CNumberControl::CNumberControl(CSettingBinder& binder, SettingInfo info, CSpanEdit* edit,
                               CSpinButtons* spin)
    : CSettingControl(binder, std::move(info), edit), m_edit(edit), m_spin(spin) {
    connect(edit, &QLineEdit::editingFinished, this, &CNumberControl::Leave);
    edit->installEventFilter(this);
    if (spin != nullptr) {
        connect(spin, &CSpinButtons::Stepped, this, &CNumberControl::Spin);
    }
}

void CNumberControl::Load() {
    const NumberRule& rule = m_info.number;
    // The width is the digit count of the maximum: a maximum of 255 gives 3.
    m_edit->SetRange(rule.minimum, rule.maximum,
                     static_cast<int>(QString::number(rule.maximum).size()), rule.step);
    if (rule.offValue) {
        // When the rule has an off value, 0 is shown as the language's off text.
        m_edit->SetSpecial(0, Q(OffText(m_binder.Language())));
    }
    // A stored value off the span is shown as it is; the span applies to what is typed.
    m_edit->SetValue(rule.offValue, GetSettingNumber(m_binder.CurrentImage(), m_info));
}

void CNumberControl::Leave() {
    // Leaving the edit without typing stores nothing.
    if (m_edit->text() == m_edit->SavedText()) {
        return; // nothing typed since the value was shown
    }
    Store(m_edit->Check());
}

void CNumberControl::Spin(int direction) {
    Store(m_edit->Step(direction));
}

void CNumberControl::Store(int value) {
    const Image& image = m_binder.CurrentImage();
    // An unchanged value writes nothing, so no empty undo step is made.
    if (value == GetSettingNumber(image, m_info)) {
        return;
    }
    // The edit shows the new value already: the saved text keeps a password prompt, which
    // takes the focus, from storing it a second time through Leave.
    if (NumberNeedsPassword(image, m_info, value) && !m_binder.RequireFrequencyPassword()) {
        Load();
        return;
    }
    const bool accepted = m_binder.Write(m_info, [&](Image& target, std::string* error) {
        return SetSettingNumber(target, m_binder.Language(), m_info, value, error);
    });
    if (!accepted) {
        Load();
    }
}

bool CNumberControl::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down step like the spin buttons and are consumed, so the edit itself does not handle
    // them.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Spin(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return CSettingControl::eventFilter(watched, event);
}

CTextControl::CTextControl(CSettingBinder& binder, SettingInfo info, QLineEdit* edit)
    : CSettingControl(binder, std::move(info), edit), m_edit(edit) {
    connect(edit, &QLineEdit::editingFinished, this, &CTextControl::Leave);
}

void CTextControl::Load() {
    const Image& image = m_binder.CurrentImage();
    int limit = m_info.text.maxLength;
    int mode = EditMode(m_info.text.chars);
    // The PTT ID codes follow the code type: counted hex digits or a short text.
    if (m_info.codec == SettingCodec::PttIdCode && IsHexCodeType(image)) {
        // A hexadecimal code type overrides the table's length and characters with eight hex
        // digits.
        limit = kHexCodeLength;
        mode = kModeHexDigits;
    }
    const QString text =
        Q(GetSettingText(image, m_binder.Language(), m_binder.ModelIndex(), m_info));
    const QSignalBlocker block(m_edit);
    // A CRadioEdit takes the limit, mode and text together. A plain QLineEdit gets only the length
    // limit.
    if (auto* radioEdit = qobject_cast<CRadioEdit*>(m_edit)) {
        radioEdit->SetMode(limit, mode, text);
    } else {
        m_edit->setMaxLength(limit);
        m_edit->setText(text);
    }
}

void CTextControl::Leave() {
    const std::string text = S(m_edit->text());
    // Comparing with the stored text means leaving an unchanged edit makes no undo step.
    if (text == GetSettingText(m_binder.CurrentImage(), m_binder.Language(), m_binder.ModelIndex(),
                               m_info)) {
        return;
    }
    const bool accepted = m_binder.Write(m_info, [&](Image& image, std::string* error) {
        return SetSettingText(image, m_binder.Language(), m_binder.ModelIndex(), m_info, text,
                              error);
    });
    if (!accepted) {
        Load();
    }
}

} // namespace torvak
