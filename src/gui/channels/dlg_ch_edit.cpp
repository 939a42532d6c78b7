/*
 * Shows one channel of the open document's radio image in the dialog's controls and writes it back
 * through the document editor, one undo step per store. The constructor fills the lists, sets the
 * channel range from the image's channel count, hooks the channel and frequency edits into
 * eventFilter, and loads the first channel. Focus leaving an edit runs RxLeft, TxLeft or
 * ChannelFieldLeft, which normalise the text and call UpdateEnables. Every move to another channel
 * stores the shown one first, then loads the next. m_loaded keeps the channel as read, so tones
 * the lists cannot show survive a store.
 */
#include "channels/dlg_ch_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

#include "app/program_app.h"
#include "radio/channel_records.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "radio/tone_tables.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "ui_form_350_dlg_ch_edit.h"

namespace torvak {

namespace {

// Section of the language file that ApplyDialogTexts reads the dialog's texts from.
constexpr const char* kSection = "DLG_CHEDIT";
// Character modes and lengths of the filtered edits (frequency digits, channel name).
constexpr int kFrequencyMode = 4;
constexpr int kFrequencyLength = 9;
constexpr int kNameMode = 7;

// Item positions follow the language list, so LoadChannel can use a field's stored value directly
// as the list index.
void FillChoices(QComboBox* list, XmlDocument& language, const char* prefix, int last) {
    list->clear();
    for (const std::string& text : ChoiceListTexts(language, "DLGS", prefix, last))
        list->addItem(Q(text));
}

/// Selects the item that begins with `text` (case ignored), searching from item 1 and ending
/// with item 0; a text no item begins with is shown as it stands, with no item selected.
void SelectTone(QComboBox* list, const QString& text) {
    // With an empty list the loop never runs, so there is no modulo by zero and the text is shown
    // unselected.
    const int count = list->count();
    for (int k = 1; k <= count; ++k) {
        // k % count wraps the last pass to 0: with three items the order tried is 1, 2, 0.
        const int i = k % count;
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // With no item selected, StoreChannel reads this text back from the editable list and keeps
    // the loaded tone if it is unchanged.
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

} // namespace

CDlgChEdit::CDlgChEdit(CProgramApp& app, int channel, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::DlgChEdit>()) {
    m_ui->setupUi(this);
    CProgramDoc* doc = m_app.Doc();
    // Without an open document the model comes from the application state, and the count below
    // falls back to 1.
    m_modelIndex = doc != nullptr ? doc->ModelIndex() : m_app.State().ModelIndex();
    XmlDocument& language = m_app.Language();
    ApplyDialogTexts(language, kSection, this, kDialogId);
    // The arrow buttons have no text of their own, so their accessible names are built from the
    // channel label, for example "Channel +1".
    const QString caption = m_ui->channelLabel->text();
    m_ui->channelUpButton->setAccessibleName(caption + QStringLiteral(" +1"));
    m_ui->channelDownButton->setAccessibleName(caption + QStringLiteral(" -1"));

    m_count = doc != nullptr ? torvak::ChannelCount(doc->RadioImage(), m_modelIndex, language) : 1;
    // At least 1, so the clamp below always has a valid range; a requested channel of 0 becomes 1,
    // and 200 with 128 channels becomes 128.
    m_count = std::max(1, m_count);
    m_channel = std::clamp(channel, 1, m_count);
    // Digits of the largest channel number: 5 channels give 1, 16 give 2, 128 give 3.
    const int digits = m_count < 10 ? 1 : (m_count < 100 ? 2 : 3);
    m_ui->channelEdit->SetRange(1, m_count, digits, 1);
    m_ui->channelEdit->SetValue(false, m_channel);
    // The lists must be filled before LoadChannel sets their current indexes.
    FillLists();

    // Focus and key events of these three edits go to eventFilter, which runs the left-field
    // handlers and the password prompt.
    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->channelEdit), static_cast<QWidget*>(m_ui->rxFreqEdit),
          static_cast<QWidget*>(m_ui->txFreqEdit)})
        w->installEventFilter(this);
    m_ui->channelNameEdit->SetUpperCase(true);
    connect(m_ui->channelUpButton, &QToolButton::clicked, this, [this] { StepChannel(1); });
    connect(m_ui->channelDownButton, &QToolButton::clicked, this, [this] { StepChannel(-1); });
    // activated fires only on a user choice, not on setCurrentIndex, so loading a channel never
    // reaches the password check; 1163 picks the power list in GuardedListChanged, any other value
    // the bandwidth list.
    connect(m_ui->txPowerBox, &QComboBox::activated, this, [this] { GuardedListChanged(1163); });
    connect(m_ui->wideNarrowBox, &QComboBox::activated, this, [this] { GuardedListChanged(1164); });
    connect(m_ui->okButton, &QPushButton::clicked, this, &CDlgChEdit::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CDlgChEdit::reject);
    // Runs last, after the lists, the range and the filters are in place.
    LoadChannel();
}

CDlgChEdit::~CDlgChEdit() = default;

void CDlgChEdit::FillLists() {
    XmlDocument& language = m_app.Language();
    FillChoices(m_ui->txPowerBox, language, "txpower", 1);
    FillChoices(m_ui->wideNarrowBox, language, "wide", 1);
    FillChoices(m_ui->bclBox, language, "bcl", 2);
    FillChoices(m_ui->pttIdBox, language, "on", 1);
    // Decode and encode share the same tone texts; NoInsert keeps a typed tone out of the items,
    // so it stays as edit text with index -1.
    const std::vector<std::string> tones = ToneListTexts(language);
    for (QComboBox* list :
         {static_cast<QComboBox*>(m_ui->decodeBox), static_cast<QComboBox*>(m_ui->encodeBox)}) {
        list->clear();
        list->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& tone : tones)
            list->addItem(Q(tone));
    }
}

void CDlgChEdit::LoadChannel() {
    const CProgramDoc* doc = m_app.Doc();
    // Without a document the controls keep whatever they show.
    if (doc == nullptr)
        return;
    m_loaded = CChannel::Read(doc->RadioImage(), m_modelIndex, m_channel);
    // For an unused channel only RX is cleared here; UpdateEnables then sees an empty RX and
    // clears and disables every other control.
    if (!m_loaded.InUse()) {
        m_ui->rxFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, QString());
        UpdateEnables();
        return;
    }
    // RX and TX are set before UpdateEnables, which decides the enabled controls from their texts.
    m_ui->rxFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, Q(m_loaded.RxText()));
    m_ui->txFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, Q(m_loaded.TxText()));
    UpdateEnables();
    m_ui->channelNameEdit->SetMode(kChannelNameLength, kNameMode, Q(m_loaded.Name()));
    m_ui->txPowerBox->setCurrentIndex(m_loaded.Power());
    m_ui->wideNarrowBox->setCurrentIndex(m_loaded.Bandwidth());
    // A BCL value beyond the list leaves no selection instead of an invalid index.
    m_ui->bclBox->setCurrentIndex(m_loaded.Bcl() < m_ui->bclBox->count() ? m_loaded.Bcl() : -1);
    m_ui->pttIdBox->setCurrentIndex(m_loaded.PttId() ? 1 : 0);
    // The scrambler number is 1-based and the list 0-based; StoreChannel adds the 1 back.
    m_ui->scramblerNoBox->setCurrentIndex(m_loaded.ScramblerNumber() - 1);
    m_ui->scramblerCheck->setChecked(m_loaded.Scrambler());
    m_ui->companderCheck->setChecked(m_loaded.Compander());
    m_ui->reverseFreqCheck->setChecked(m_loaded.Revert());
    m_ui->scanAddCheck->setChecked(m_loaded.ScanAdd());
    // An empty tone is shown as the language's "none" text, which SelectTone matches to its list
    // item.
    const QString none = Q(LoadText(m_app.Language(), "DLGS", "s_none", ""));
    const QString decode = Q(m_loaded.DecodeToneText());
    const QString encode = Q(m_loaded.EncodeToneText());
    SelectTone(m_ui->decodeBox, decode.isEmpty() ? none : decode);
    SelectTone(m_ui->encodeBox, encode.isEmpty() ? none : encode);
}

void CDlgChEdit::UpdateEnables() {
    const bool large = IsLargeModel(m_modelIndex);
    const bool rx = !m_ui->rxFreqEdit->text().isEmpty();
    QWidget* channelControls[] = {
        m_ui->txFreqEdit,       m_ui->txFreqLabel,    m_ui->channelNameEdit,
        m_ui->channelNameLabel, m_ui->wideNarrowBox,  m_ui->wideNarrowLabel,
        m_ui->bclBox,           m_ui->bclLabel,       m_ui->scramblerNoBox,
        m_ui->scramblerNoLabel, m_ui->decodeBox,      m_ui->decodeLabel,
        m_ui->scramblerCheck,   m_ui->companderCheck, m_ui->reverseFreqCheck,
        m_ui->scanAddCheck};
    QWidget* transmitControls[] = {m_ui->txPowerBox, m_ui->txPowerLabel, m_ui->pttIdBox,
                                   m_ui->pttIdLabel, m_ui->encodeBox,    m_ui->encodeLabel};
    // Fields the 1 KB layout does not have stay disabled there.
    QWidget* largeOnly[] = {m_ui->channelNameEdit,  m_ui->channelNameLabel, m_ui->scramblerNoBox,
                            m_ui->scramblerNoLabel, m_ui->scramblerCheck,   m_ui->reverseFreqCheck,
                            m_ui->pttIdBox,         m_ui->pttIdLabel};
    // No RX frequency: the controls take the empty-channel state, every list without a selection
    // and every box unchecked; RxLeft later recognises a new channel by the decode list in this
    // state.
    if (!rx) {
        for (QWidget* w : channelControls)
            w->setEnabled(false);
        for (QWidget* w : transmitControls)
            w->setEnabled(false);
        for (QComboBox* list :
             {static_cast<QComboBox*>(m_ui->txPowerBox),
              static_cast<QComboBox*>(m_ui->wideNarrowBox), static_cast<QComboBox*>(m_ui->bclBox),
              static_cast<QComboBox*>(m_ui->pttIdBox),
              static_cast<QComboBox*>(m_ui->scramblerNoBox),
              static_cast<QComboBox*>(m_ui->decodeBox), static_cast<QComboBox*>(m_ui->encodeBox)})
            list->setCurrentIndex(-1);
        for (QCheckBox* box : {m_ui->scramblerCheck, m_ui->companderCheck, m_ui->reverseFreqCheck,
                               m_ui->scanAddCheck})
            box->setChecked(false);
        m_ui->txFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, QString());
        return;
    }
    for (QWidget* w : channelControls)
        w->setEnabled(true);
    // Transmit controls follow the TX text separately: a receive-only channel keeps them disabled.
    const bool tx = !m_ui->txFreqEdit->text().isEmpty();
    for (QWidget* w : transmitControls)
        w->setEnabled(tx);
    // Runs after the loop that enabled all channel controls, so these fields end disabled on the
    // smaller layout.
    if (!large) {
        for (QWidget* w : largeOnly)
            w->setEnabled(false);
    }
}

std::string CDlgChEdit::NormalisedFrequency(const QString& text) const {
    const CProgramDoc* doc = m_app.Doc();
    std::string t = S(text.trimmed());
    // Empty text or no document gives an empty frequency, which leaves the edit empty.
    if (doc == nullptr || t.empty())
        return std::string();
    // A frequency outside the band is replaced by the text of the limit on that side before
    // parsing.
    const int side = CheckFrequencyRange(t, doc->Limits());
    if (side != 0)
        t = FormatBandLimit(side, doc->Limits());
    FrequencyField field;
    // Parsing and formatting again gives the field's canonical text; text that does not parse
    // comes back empty.
    if (!ParseFrequency(t, ByteOrder::HighFirst, field))
        return std::string();
    return FormatFrequency(field, ByteOrder::HighFirst);
}

void CDlgChEdit::RxLeft() {
    const QString t = Q(NormalisedFrequency(m_ui->rxFreqEdit->text()));
    m_ui->rxFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, t);
    // A new channel transmits on its receive frequency.
    if (m_ui->txFreqEdit->text().isEmpty())
        m_ui->txFreqEdit->SetMode(kFrequencyLength, kFrequencyMode, t);
    // No decode selection: the channel was empty when shown. Give it a new channel's values.
    if (!t.isEmpty() && m_ui->decodeBox->currentIndex() < 0 &&
        m_ui->decodeBox->currentText().isEmpty()) {
        // New-channel defaults: list index 1 for power and bandwidth, the first item elsewhere,
        // and scan add on.
        m_ui->txPowerBox->setCurrentIndex(1);
        m_ui->wideNarrowBox->setCurrentIndex(1);
        m_ui->bclBox->setCurrentIndex(0);
        m_ui->pttIdBox->setCurrentIndex(0);
        m_ui->scramblerNoBox->setCurrentIndex(0);
        m_ui->decodeBox->setCurrentIndex(0);
        m_ui->encodeBox->setCurrentIndex(0);
        m_ui->channelNameEdit->SetMode(kChannelNameLength, kNameMode, QString());
        m_ui->scramblerCheck->setChecked(false);
        m_ui->companderCheck->setChecked(false);
        m_ui->reverseFreqCheck->setChecked(false);
        m_ui->scanAddCheck->setChecked(true);
    }
    // Also when RX normalised to empty, which clears and disables the rest of the channel.
    UpdateEnables();
}

void CDlgChEdit::TxLeft() {
    m_ui->txFreqEdit->SetMode(kFrequencyLength, kFrequencyMode,
                              Q(NormalisedFrequency(m_ui->txFreqEdit->text())));
    // An emptied TX disables the transmit controls.
    UpdateEnables();
}

void CDlgChEdit::StoreChannel() {
    CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr)
        return;
    // Limits are taken once for the tone setters below.
    const ModelLimits limits = doc->Limits();
    // The loaded channel is the base only for tones no list item matches; every other field
    // is set from the controls, and a list without a selection gives the empty channel's value.
    CChannel channel = m_loaded;
    // A default channel supplies the values of lists with no selection.
    const CChannel empty;
    // RX and scan add are written for every channel; the remaining fields only when the channel is
    // in use after the new RX text.
    channel.SetRxText(NormalisedFrequency(m_ui->rxFreqEdit->text()));
    channel.SetScanAdd(m_ui->scanAddCheck->isChecked());
    if (channel.InUse()) {
        channel.SetTxText(NormalisedFrequency(m_ui->txFreqEdit->text()));
        channel.SetName(S(m_ui->channelNameEdit->text().toUpper()));
        auto index = [](QComboBox* list, int fallback) {
            return list->currentIndex() >= 0 ? list->currentIndex() : fallback;
        };
        channel.SetPower(index(m_ui->txPowerBox, empty.Power()));
        channel.SetBandwidth(index(m_ui->wideNarrowBox, empty.Bandwidth()));
        channel.SetBcl(index(m_ui->bclBox, empty.Bcl()));
        // PTT ID is on only for item 1; no selection gives off.
        channel.SetPttId(index(m_ui->pttIdBox, 0) == 1);
        channel.SetScramblerNumber(index(m_ui->scramblerNoBox, 0) + 1);
        channel.SetScrambler(m_ui->scramblerCheck->isChecked());
        channel.SetCompander(m_ui->companderCheck->isChecked());
        channel.SetRevert(m_ui->reverseFreqCheck->isChecked());
        // Index 0 clears the tone, a positive index takes that item's text; with no selection,
        // unchanged or empty edit text keeps the tone copied from m_loaded, and other typed text
        // is written as it stands.
        auto tone = [&](QComboBox* list, const std::string& loadedText, bool decode) {
            const QString text = list->currentText();
            std::string value;
            if (list->currentIndex() == 0) {
                value.clear(); // "none", whatever its text reads as
            } else if (list->currentIndex() > 0) {
                value = S(list->itemText(list->currentIndex()));
            } else if (S(text) == loadedText || text.isEmpty()) {
                return; // a tone outside the lists stays as it was read
            } else {
                value = S(text);
            }
            if (decode)
                channel.SetDecodeToneText(value, limits);
            else
                channel.SetEncodeToneText(value, limits);
        };
        tone(m_ui->decodeBox, m_loaded.DecodeToneText(), true);
        tone(m_ui->encodeBox, m_loaded.EncodeToneText(), false);
    }
    // Copies for the edit lambda, which captures by reference.
    const int number = m_channel;
    const int model = m_modelIndex;
    // The undo step is named after the dialog and the channel's row label.
    const QString label =
        windowTitle() + QLatin1Char(' ') + Q(ChannelRowLabel(m_modelIndex, m_count, number));
    m_app.Editor().Edit(label, [&](Image& image, std::string* why) {
        // A Rebuild that fails refuses the edit with a reason instead of changing the image.
        if (channel.Rebuild(image, model, number))
            return true;
        *why = "Channel " + std::to_string(number) + " is not in this radio.";
        return false;
    });
    // Reread so that m_loaded matches the image after this store, or the unchanged channel when
    // the edit was refused.
    m_loaded = CChannel::Read(doc->RadioImage(), m_modelIndex, m_channel);
}

void CDlgChEdit::MoveTo(int channel) {
    // Stores before m_channel changes, since StoreChannel writes to channel m_channel.
    StoreChannel();
    m_channel = channel;
    m_ui->channelEdit->SetValue(false, m_channel);
    LoadChannel();
}

void CDlgChEdit::ChannelFieldLeft() {
    // Typing the number already shown stores nothing and reloads nothing.
    const int v = m_ui->channelEdit->Check();
    if (v != m_channel)
        MoveTo(v);
}

void CDlgChEdit::StepChannel(int direction) {
    StoreChannel();
    // Step returns the new channel number from the channel field.
    m_channel = m_ui->channelEdit->Step(direction);
    LoadChannel();
}

void CDlgChEdit::GuardedListChanged(int which) {
    // On the smaller layout, or when the frequency password is given, the user's choice stands.
    if (!IsLargeModel(m_modelIndex) || m_app.Gate().Require(kPasswordFrequency))
        return;
    // Refused: the list goes back to the value stored in the image, not to the last value shown.
    const CChannel stored = CChannel::Read(m_app.Doc()->RadioImage(), m_modelIndex, m_channel);
    if (which == 1163)
        m_ui->txPowerBox->setCurrentIndex(stored.Power());
    else
        m_ui->wideNarrowBox->setCurrentIndex(stored.Bandwidth());
}

void CDlgChEdit::accept() {
    // Set first, so focus events raised while the dialog closes no longer run the left-field
    // handlers.
    m_closing = true;
    StoreChannel();
    QDialog::accept();
}

void CDlgChEdit::reject() {
    // Only the channel now shown goes unstored; earlier stores are already undo steps in the
    // document.
    m_closing = true;
    QDialog::reject();
}

bool CDlgChEdit::eventFilter(QObject* watched, QEvent* event) {
    // While closing, no handler runs and no password is asked for.
    if (m_closing)
        return QDialog::eventFilter(watched, event);
    const bool frequencyEdit = watched == m_ui->rxFreqEdit || watched == m_ui->txFreqEdit;
    // Without the frequency password a frequency edit cannot take the focus; false lets the event
    // go on after the focus has moved.
    if (event->type() == QEvent::FocusIn && frequencyEdit &&
        m_app.PasswordState() < kPasswordFrequency) {
        // The focus goes to the channel field first, so that the prompt hands it back there
        // and not to this edit (which would ask again).
        m_ui->channelEdit->setFocus(Qt::OtherFocusReason);
        m_app.Gate().Require(kPasswordFrequency);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Switching windows or opening a popup takes the focus away without meaning "done typing",
        // so the channel field then stores and moves nothing.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_ui->rxFreqEdit)
            RxLeft();
        else if (watched == m_ui->txFreqEdit)
            TxLeft();
        else if (watched == m_ui->channelEdit && reason != Qt::ActiveWindowFocusReason &&
                 reason != Qt::PopupFocusReason)
            ChannelFieldLeft();
    }
    if (event->type() == QEvent::KeyPress && watched == m_ui->channelEdit) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down step channels; returning true keeps the edit from handling the key too.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepChannel(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvak
