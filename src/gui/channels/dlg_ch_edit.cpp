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

constexpr const char* kSection = "DLG_CHEDIT";
// Character modes and lengths of the filtered edits (frequency digits, channel name).
constexpr int kFrequencyMode = 4;
constexpr int kFrequencyLength = 9;
constexpr int kNameMode = 7;

void FillChoices(QComboBox* list, XmlDocument& language, const char* prefix, int last) {
    list->clear();
    for (const std::string& text : ChoiceListTexts(language, "DLGS", prefix, last))
        list->addItem(Q(text));
}

/// Selects the item that begins with `text` (case ignored), searching from item 1 and ending
/// with item 0; a text no item begins with is shown as it stands, with no item selected.
void SelectTone(QComboBox* list, const QString& text) {
    const int count = list->count();
    for (int k = 1; k <= count; ++k) {
        const int i = k % count;
        if (list->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->setCurrentIndex(-1);
    list->setEditText(text);
}

} // namespace

CDlgChEdit::CDlgChEdit(CProgramApp& app, int channel, QWidget* parent)
    : QDialog(parent), m_app(app), m_ui(std::make_unique<Ui::DlgChEdit>()) {
    m_ui->setupUi(this);
    CProgramDoc* doc = m_app.Doc();
    m_modelIndex = doc != nullptr ? doc->ModelIndex() : m_app.State().ModelIndex();
    XmlDocument& language = m_app.Language();
    ApplyDialogTexts(language, kSection, this, kDialogId);
    const QString caption = m_ui->label_1140->text();
    m_ui->spin_1142_up->setAccessibleName(caption + QStringLiteral(" +1"));
    m_ui->spin_1142_down->setAccessibleName(caption + QStringLiteral(" -1"));

    m_count = doc != nullptr ? torvak::ChannelCount(doc->RadioImage(), m_modelIndex, language) : 1;
    m_count = std::max(1, m_count);
    m_channel = std::clamp(channel, 1, m_count);
    const int digits = m_count < 10 ? 1 : (m_count < 100 ? 2 : 3);
    m_ui->edit_1141->SetRange(1, m_count, digits, 1);
    m_ui->edit_1141->SetValue(false, m_channel);
    FillLists();

    for (QWidget* w :
         {static_cast<QWidget*>(m_ui->edit_1141), static_cast<QWidget*>(m_ui->edit_1160),
          static_cast<QWidget*>(m_ui->edit_1161)})
        w->installEventFilter(this);
    m_ui->edit_1162->SetUpperCase(true);
    connect(m_ui->spin_1142_up, &QToolButton::clicked, this, [this] { StepChannel(1); });
    connect(m_ui->spin_1142_down, &QToolButton::clicked, this, [this] { StepChannel(-1); });
    connect(m_ui->list_1163, &QComboBox::activated, this, [this] { GuardedListChanged(1163); });
    connect(m_ui->list_1164, &QComboBox::activated, this, [this] { GuardedListChanged(1164); });
    connect(m_ui->button_1, &QPushButton::clicked, this, &CDlgChEdit::accept);
    connect(m_ui->button_2, &QPushButton::clicked, this, &CDlgChEdit::reject);
    LoadChannel();
}

CDlgChEdit::~CDlgChEdit() = default;

void CDlgChEdit::FillLists() {
    XmlDocument& language = m_app.Language();
    FillChoices(m_ui->list_1163, language, "txpower", 1);
    FillChoices(m_ui->list_1164, language, "wide", 1);
    FillChoices(m_ui->list_1165, language, "bcl", 2);
    FillChoices(m_ui->list_1056, language, "on", 1);
    const std::vector<std::string> tones = ToneListTexts(language);
    for (QComboBox* list :
         {static_cast<QComboBox*>(m_ui->list_1166), static_cast<QComboBox*>(m_ui->list_1167)}) {
        list->clear();
        list->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& tone : tones)
            list->addItem(Q(tone));
    }
}

void CDlgChEdit::LoadChannel() {
    const CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr)
        return;
    m_loaded = CChannel::Read(doc->RadioImage(), m_modelIndex, m_channel);
    if (!m_loaded.InUse()) {
        m_ui->edit_1160->SetMode(kFrequencyLength, kFrequencyMode, QString());
        UpdateEnables();
        return;
    }
    m_ui->edit_1160->SetMode(kFrequencyLength, kFrequencyMode, Q(m_loaded.RxText()));
    m_ui->edit_1161->SetMode(kFrequencyLength, kFrequencyMode, Q(m_loaded.TxText()));
    UpdateEnables();
    m_ui->edit_1162->SetMode(kChannelNameLength, kNameMode, Q(m_loaded.Name()));
    m_ui->list_1163->setCurrentIndex(m_loaded.Power());
    m_ui->list_1164->setCurrentIndex(m_loaded.Bandwidth());
    m_ui->list_1165->setCurrentIndex(m_loaded.Bcl() < m_ui->list_1165->count() ? m_loaded.Bcl()
                                                                               : -1);
    m_ui->list_1056->setCurrentIndex(m_loaded.PttId() ? 1 : 0);
    m_ui->list_1168->setCurrentIndex(m_loaded.ScramblerNumber() - 1);
    m_ui->check_1145->setChecked(m_loaded.Scrambler());
    m_ui->check_1154->setChecked(m_loaded.Compander());
    m_ui->check_1169->setChecked(m_loaded.Revert());
    m_ui->check_1171->setChecked(m_loaded.ScanAdd());
    const QString none = Q(LoadText(m_app.Language(), "DLGS", "s_none", ""));
    const QString decode = Q(m_loaded.DecodeToneText());
    const QString encode = Q(m_loaded.EncodeToneText());
    SelectTone(m_ui->list_1166, decode.isEmpty() ? none : decode);
    SelectTone(m_ui->list_1167, encode.isEmpty() ? none : encode);
}

void CDlgChEdit::UpdateEnables() {
    const bool large = IsLargeModel(m_modelIndex);
    const bool rx = !m_ui->edit_1160->text().isEmpty();
    QWidget* channelControls[] = {
        m_ui->edit_1161,  m_ui->label_1144, m_ui->edit_1162,  m_ui->label_1100,
        m_ui->list_1164,  m_ui->label_1147, m_ui->list_1165,  m_ui->label_1148,
        m_ui->list_1168,  m_ui->label_1149, m_ui->list_1166,  m_ui->label_1150,
        m_ui->check_1145, m_ui->check_1154, m_ui->check_1169, m_ui->check_1171};
    QWidget* transmitControls[] = {m_ui->list_1163,  m_ui->label_1146, m_ui->list_1056,
                                   m_ui->label_1055, m_ui->list_1167,  m_ui->label_1151};
    // Fields the 1 KB layout does not have stay disabled there.
    QWidget* largeOnly[] = {m_ui->edit_1162,  m_ui->label_1100, m_ui->list_1168, m_ui->label_1149,
                            m_ui->check_1145, m_ui->check_1169, m_ui->list_1056, m_ui->label_1055};
    if (!rx) {
        for (QWidget* w : channelControls)
            w->setEnabled(false);
        for (QWidget* w : transmitControls)
            w->setEnabled(false);
        for (QComboBox* list :
             {static_cast<QComboBox*>(m_ui->list_1163), static_cast<QComboBox*>(m_ui->list_1164),
              static_cast<QComboBox*>(m_ui->list_1165), static_cast<QComboBox*>(m_ui->list_1056),
              static_cast<QComboBox*>(m_ui->list_1168), static_cast<QComboBox*>(m_ui->list_1166),
              static_cast<QComboBox*>(m_ui->list_1167)})
            list->setCurrentIndex(-1);
        for (QCheckBox* box :
             {m_ui->check_1145, m_ui->check_1154, m_ui->check_1169, m_ui->check_1171})
            box->setChecked(false);
        m_ui->edit_1161->SetMode(kFrequencyLength, kFrequencyMode, QString());
        return;
    }
    for (QWidget* w : channelControls)
        w->setEnabled(true);
    const bool tx = !m_ui->edit_1161->text().isEmpty();
    for (QWidget* w : transmitControls)
        w->setEnabled(tx);
    if (!large) {
        for (QWidget* w : largeOnly)
            w->setEnabled(false);
    }
}

std::string CDlgChEdit::NormalisedFrequency(const QString& text) const {
    const CProgramDoc* doc = m_app.Doc();
    std::string t = S(text.trimmed());
    if (doc == nullptr || t.empty())
        return std::string();
    const int side = CheckFrequencyRange(t, doc->Limits());
    if (side != 0)
        t = FormatBandLimit(side, doc->Limits());
    FrequencyField field;
    if (!ParseFrequency(t, ByteOrder::HighFirst, field))
        return std::string();
    return FormatFrequency(field, ByteOrder::HighFirst);
}

void CDlgChEdit::RxLeft() {
    const QString t = Q(NormalisedFrequency(m_ui->edit_1160->text()));
    m_ui->edit_1160->SetMode(kFrequencyLength, kFrequencyMode, t);
    // A new channel transmits on its receive frequency.
    if (m_ui->edit_1161->text().isEmpty())
        m_ui->edit_1161->SetMode(kFrequencyLength, kFrequencyMode, t);
    // No decode selection: the channel was empty when shown. Give it a new channel's values.
    if (!t.isEmpty() && m_ui->list_1166->currentIndex() < 0 &&
        m_ui->list_1166->currentText().isEmpty()) {
        m_ui->list_1163->setCurrentIndex(1);
        m_ui->list_1164->setCurrentIndex(1);
        m_ui->list_1165->setCurrentIndex(0);
        m_ui->list_1056->setCurrentIndex(0);
        m_ui->list_1168->setCurrentIndex(0);
        m_ui->list_1166->setCurrentIndex(0);
        m_ui->list_1167->setCurrentIndex(0);
        m_ui->edit_1162->SetMode(kChannelNameLength, kNameMode, QString());
        m_ui->check_1145->setChecked(false);
        m_ui->check_1154->setChecked(false);
        m_ui->check_1169->setChecked(false);
        m_ui->check_1171->setChecked(true);
    }
    UpdateEnables();
}

void CDlgChEdit::TxLeft() {
    m_ui->edit_1161->SetMode(kFrequencyLength, kFrequencyMode,
                             Q(NormalisedFrequency(m_ui->edit_1161->text())));
    UpdateEnables();
}

void CDlgChEdit::StoreChannel() {
    CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr)
        return;
    const ModelLimits limits = doc->Limits();
    // The loaded channel is the base only for tones no list item matches; every other field
    // is set from the controls, and a list without a selection gives the empty channel's value.
    CChannel channel = m_loaded;
    const CChannel empty;
    channel.SetRxText(NormalisedFrequency(m_ui->edit_1160->text()));
    channel.SetScanAdd(m_ui->check_1171->isChecked());
    if (channel.InUse()) {
        channel.SetTxText(NormalisedFrequency(m_ui->edit_1161->text()));
        channel.SetName(S(m_ui->edit_1162->text().toUpper()));
        auto index = [](QComboBox* list, int fallback) {
            return list->currentIndex() >= 0 ? list->currentIndex() : fallback;
        };
        channel.SetPower(index(m_ui->list_1163, empty.Power()));
        channel.SetBandwidth(index(m_ui->list_1164, empty.Bandwidth()));
        channel.SetBcl(index(m_ui->list_1165, empty.Bcl()));
        channel.SetPttId(index(m_ui->list_1056, 0) == 1);
        channel.SetScramblerNumber(index(m_ui->list_1168, 0) + 1);
        channel.SetScrambler(m_ui->check_1145->isChecked());
        channel.SetCompander(m_ui->check_1154->isChecked());
        channel.SetRevert(m_ui->check_1169->isChecked());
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
        tone(m_ui->list_1166, m_loaded.DecodeToneText(), true);
        tone(m_ui->list_1167, m_loaded.EncodeToneText(), false);
    }
    const int number = m_channel;
    const int model = m_modelIndex;
    const QString label =
        windowTitle() + QLatin1Char(' ') + Q(ChannelRowLabel(m_modelIndex, m_count, number));
    m_app.Editor().Edit(label, [&](Image& image, std::string* why) {
        if (channel.Rebuild(image, model, number))
            return true;
        *why = "Channel " + std::to_string(number) + " is not in this radio.";
        return false;
    });
    m_loaded = CChannel::Read(doc->RadioImage(), m_modelIndex, m_channel);
}

void CDlgChEdit::MoveTo(int channel) {
    StoreChannel();
    m_channel = channel;
    m_ui->edit_1141->SetValue(false, m_channel);
    LoadChannel();
}

void CDlgChEdit::ChannelFieldLeft() {
    const int v = m_ui->edit_1141->Check();
    if (v != m_channel)
        MoveTo(v);
}

void CDlgChEdit::StepChannel(int direction) {
    StoreChannel();
    m_channel = m_ui->edit_1141->Step(direction);
    LoadChannel();
}

void CDlgChEdit::GuardedListChanged(int which) {
    if (!IsLargeModel(m_modelIndex) || m_app.Gate().Require(kPasswordFrequency))
        return;
    const CChannel stored = CChannel::Read(m_app.Doc()->RadioImage(), m_modelIndex, m_channel);
    if (which == 1163)
        m_ui->list_1163->setCurrentIndex(stored.Power());
    else
        m_ui->list_1164->setCurrentIndex(stored.Bandwidth());
}

void CDlgChEdit::accept() {
    m_closing = true;
    StoreChannel();
    QDialog::accept();
}

void CDlgChEdit::reject() {
    m_closing = true;
    QDialog::reject();
}

bool CDlgChEdit::eventFilter(QObject* watched, QEvent* event) {
    if (m_closing)
        return QDialog::eventFilter(watched, event);
    const bool frequencyEdit = watched == m_ui->edit_1160 || watched == m_ui->edit_1161;
    if (event->type() == QEvent::FocusIn && frequencyEdit &&
        m_app.PasswordState() < kPasswordFrequency) {
        // The focus goes to the channel field first, so that the prompt hands it back there
        // and not to this edit (which would ask again).
        m_ui->edit_1141->setFocus(Qt::OtherFocusReason);
        m_app.Gate().Require(kPasswordFrequency);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_ui->edit_1160)
            RxLeft();
        else if (watched == m_ui->edit_1161)
            TxLeft();
        else if (watched == m_ui->edit_1141 && reason != Qt::ActiveWindowFocusReason &&
                 reason != Qt::PopupFocusReason)
            ChannelFieldLeft();
    }
    if (event->type() == QEvent::KeyPress && watched == m_ui->edit_1141) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepChannel(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace torvak
