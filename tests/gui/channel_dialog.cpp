// The channel edit dialog: opening on an empty channel, a new channel's values,
// storing when stepping (rebuilding the record), emptying a channel, the channel
// field's limits, Cancel, and a tone outside the lists kept on store.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include "app/program_app.h"
#include "channels/dlg_ch_edit.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "radio/channel_records.h"
#include "radio/program_doc.h"
#include "text/text_catalogue.h"
#include "widgets/radio_edit.h"
#include "widgets/span_edit.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// Drives the channel edit dialog against a started program whose radio image the tests shape
// directly. Each test builds a Program, which writes a settings file for one display model, starts
// the app in that folder and grants the frequency password. The test then seeds channels straight
// into the image and calls NoteChanged so the editor sees them. The dialog is opened on a channel
// number, its widgets are found by object name and set, and the test calls the dialog's own slots
// (RxLeft, TxLeft, ChannelFieldLeft, StepChannel, accept, reject) before checking image bytes and
// the editor's undo stack.
std::string Settings(const std::string& disp) {
    return "<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>" + disp +
           "</disp><lang>en</lang></CONFIG></setting>\n";
}

struct Program {
    // The language file name is built from the same display model as the settings. The password is
    // raised only when Start succeeded, which is why each test checks started before touching app.
    explicit Program(const std::string& disp = "Q7PLUS") : folder(Settings(disp)) {
        folder.AddLanguage("lang_" + disp + "_en.xml");
        started = app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps");
        if (started)
            app.State().RaisePasswordState(kPasswordFrequency);
    }
    Image& Bytes() const { return app.Doc()->RadioImage(); }
    /// Makes channel `n` empty or in use at `rx` straight in the image (test set-up).
    void Channel(int n, const char* rx) const {
        // The channel is cleared in both cases, so a null rx leaves it empty and a frequency gives
        // a freshly cleared channel with both frequencies and the in-use flag set.
        ClearChannel(Bytes(), app.Doc()->ModelIndex(), n);
        if (rx != nullptr) {
            FrequencyField f;
            ParseFrequency(rx, ByteOrder::HighFirst, f);
            const int record = ChannelRecordOffset(app.Doc()->ModelIndex(), n);
            // The same frequency goes to the record start and to record + 4, so RX and TX are
            // equal.
            WriteFrequencyField(Bytes(), record, f);
            WriteFrequencyField(Bytes(), record + 4, f);
            SetChannelInUse(Bytes(), n, true);
        }
        // Writing into the image bypasses the editor, so NoteChanged lets it notice the change
        // before a dialog reads it.
        app.Editor().NoteChanged();
    }
    CAppFolder folder;
    CModalWatcher watcher;
    // Mutable so the const helpers above can reach the non-const app.
    mutable CProgramApp app;
    bool started = false;
};

template <typename T> T* Find(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Only named children carrying a ctrlId property count, so helper widgets never enter the list.
// Sorting makes the comparison independent of child order.
QStringList Disabled(QWidget* dialog) {
    QStringList names;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && w->property("ctrlId").isValid() && !w->isEnabled())
            names << w->objectName();
    }
    names.sort();
    return names;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

} // namespace

class TestChannelDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openingOnAnEmptyChannel();
    void storeOnStepRebuildsTheRecord();
    void emptyingAChannel_data();
    void emptyingAChannel();
    void channelFieldLimits();
    void cancelKeepsEarlierStores();
    void toneOutsideTheListsIsKept();
};

// The static temp dir lives to the end of the run, so XDG_CONFIG_HOME points every test at the
// same fresh folder instead of the user's configuration.
void TestChannelDialog::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestChannelDialog::openingOnAnEmptyChannel() {
    Program p;
    QVERIFY(p.started);
    p.Channel(9, nullptr);
    CDlgChEdit dialog(p.app, 9);
    // Everything but the channel number and the RX frequency waits for a channel.
    const QStringList expected{
        "scramblerCheck",  "companderCheck", "reverseFreqCheck", "scanAddCheck", "txFreqEdit",
        "channelNameEdit", "pttIdLabel",     "channelNameLabel", "txFreqLabel",  "txPowerLabel",
        "wideNarrowLabel", "bclLabel",       "scramblerNoLabel", "decodeLabel",  "encodeLabel",
        "pttIdBox",        "txPowerBox",     "wideNarrowBox",    "bclBox",       "decodeBox",
        "encodeBox",       "scramblerNoBox"};
    QCOMPARE(Disabled(&dialog), Sorted(expected));
    // An empty channel shows no list selection (index -1) and no checked box.
    for (QComboBox* list : dialog.findChildren<QComboBox*>())
        QCOMPARE(list->currentIndex(), -1);
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        QVERIFY(!box->isChecked());

    Find<CRadioEdit>(&dialog, "rxFreqEdit")->setText(QStringLiteral("446.00625"));
    // Leaving the RX field copies the frequency into TX and enables every control. The lists take
    // the new-channel defaults checked below, and scan add is turned on.
    dialog.RxLeft();
    QCOMPARE(Find<CRadioEdit>(&dialog, "txFreqEdit")->text(), QStringLiteral("446.00625"));
    QCOMPARE(Disabled(&dialog), QStringList{});
    const std::pair<const char*, int> lists[] = {
        {"txPowerBox", 1},     {"wideNarrowBox", 1}, {"bclBox", 0},   {"pttIdBox", 0},
        {"scramblerNoBox", 0}, {"decodeBox", 0},     {"encodeBox", 0}};
    for (const auto& [name, item] : lists)
        QCOMPARE(Find<QComboBox>(&dialog, name)->currentIndex(), item);
    QVERIFY(Find<QCheckBox>(&dialog, "scanAddCheck")->isChecked());
    QVERIFY(!Find<QCheckBox>(&dialog, "scramblerCheck")->isChecked());
    // OK stores exactly what the table stores for a new channel typed into its RX cell.
    dialog.accept();
    // Channel 3's record sits at 0x20 in the table test, so records are 16 bytes from 0. Channel 9
    // then starts at (9 - 1) * 16 = 0x80, and 0x8C and 0x8D are its bytes 12 and 13.
    QCOMPARE(FormatFrequency(ReadFrequencyField(p.Bytes(), 0x80), ByteOrder::HighFirst),
             std::string("446.00625"));
    QCOMPARE(int(p.Bytes()[0x8C]), 0x10);
    QCOMPARE(int(p.Bytes()[0x8D]), 0x00);
    QVERIFY(IsChannelInUse(p.Bytes(), 9));
    QVERIFY(IsScanAdd(p.Bytes(), 9));

    // Emptying TX takes away power, PTT ID and encode.
    CDlgChEdit again(p.app, 9);
    Find<CRadioEdit>(&again, "txFreqEdit")->setText(QString());
    // Only the six TX-dependent controls go disabled; RX and the other fields stay editable.
    again.TxLeft();
    QCOMPARE(Disabled(&again), Sorted({"pttIdLabel", "txPowerLabel", "encodeLabel", "pttIdBox",
                                       "txPowerBox", "encodeBox"}));
}

void TestChannelDialog::storeOnStepRebuildsTheRecord() {
    Program p;
    QVERIFY(p.started);
    p.Channel(5, "440.5");
    p.Channel(6, "441.5");
    // Model index 3 is the one Q7PLUS uses, as the emptyingAChannel rows show, so this is channel
    // 5's record in the default program.
    const int record = ChannelRecordOffset(3, 5);
    p.Bytes()[record + 12] |= 0xC0; // bits no control owns
    p.Bytes()[record + 13] |= 0x0E;
    p.app.Editor().NoteChanged();
    const int steps = p.app.Editor().UndoStack().count();
    CDlgChEdit dialog(p.app, 5);
    Find<QToolButton>(&dialog, "channelUpButton")->click();
    QCOMPARE(dialog.Channel(), 6);
    QCOMPARE(Find<CRadioEdit>(&dialog, "rxFreqEdit")->text(), QStringLiteral("441.50000"));
    // Stepping stored channel 5 by rebuilding its record from the controls. The stray bits set
    // above are gone even though no control was edited, and the store is exactly one undo step.
    QCOMPARE(p.Bytes()[record + 12] & 0xC0, 0);
    QCOMPARE(p.Bytes()[record + 13] & 0x0E, 0);
    QCOMPARE(p.app.Editor().UndoStack().count(), steps + 1);
    // Stepping on without a change stores nothing new.
    Find<QToolButton>(&dialog, "channelDownButton")->click();
    QCOMPARE(dialog.Channel(), 5);
    QCOMPARE(p.app.Editor().UndoStack().count(), steps + 1);
}

void TestChannelDialog::emptyingAChannel_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("dualWatchAfter");
    QTest::newRow("model 3 keeps DW1") << "Q7PLUS" << 3;
    QTest::newRow("model 4 releases DW1") << "Q7PRO" << 0xFF;
}

void TestChannelDialog::emptyingAChannel() {
    QFETCH(QString, disp);
    QFETCH(int, dualWatchAfter);
    Program p(disp.toStdString());
    QVERIFY(p.started);
    p.Channel(4, "446.1");
    // The channel is stored counted from zero, so 3 here names channel 4 as priority and
    // dual-watch channel.
    p.Bytes()[kPriorityChannelOffset] = 3;
    p.Bytes()[kDualWatchChannelOffset] = 3;
    p.app.Editor().NoteChanged();
    // The expected image starts as a copy of the seeded one, so the final whole-image comparison
    // also proves that nothing else moved.
    Image expected = p.Bytes();
    const int model = p.app.Doc()->ModelIndex();
    ClearChannel(expected, model, 4);
    SetScanAdd(expected, 4, false); // emptying RX cleared the box
    expected[kPriorityChannelOffset] = 0xFF;
    expected[kDualWatchChannelOffset] = static_cast<std::uint8_t>(dualWatchAfter);

    CDlgChEdit dialog(p.app, 4);
    Find<CRadioEdit>(&dialog, "rxFreqEdit")->setText(QString());
    dialog.RxLeft();
    QVERIFY(!Find<QCheckBox>(&dialog, "scanAddCheck")->isChecked());
    dialog.accept();
    QCOMPARE(p.Bytes(), expected);
}

void TestChannelDialog::channelFieldLimits() {
    Program p;
    QVERIFY(p.started);
    // Saves 128 as the language's channel count for this image's range code, so the dialog opened
    // next allows channels 1 to 128.
    SaveText(p.app.Language(), "CHINFO", "chnum_" + std::to_string(RangeCode(p.Bytes())), "128");
    CDlgChEdit dialog(p.app, 128);
    QCOMPARE(dialog.ChannelCount(), 128);
    auto* field = Find<CSpanEdit>(&dialog, "channelEdit");
    QCOMPARE(field->maxLength(), 3);
    struct Case {
        const char* typed;
        int channel;
    };
    // Out-of-range or non-numeric text is pulled back into 1..128 (0 and x give 1, 200 gives 128),
    // and the field is rewritten with the channel actually chosen.
    for (const Case& c : {Case{"0", 1}, Case{"200", 128}, Case{"x", 1}, Case{"64", 64}}) {
        field->setText(QString::fromLatin1(c.typed));
        dialog.ChannelFieldLeft();
        QCOMPARE(dialog.Channel(), c.channel);
        QCOMPARE(field->text(), QString::number(c.channel));
    }
    field->setText(QStringLiteral("128"));
    dialog.ChannelFieldLeft();
    // Stepping past either end wraps: 128 + 1 gives 1, and 1 - 1 gives 128.
    dialog.StepChannel(1);
    QCOMPARE(dialog.Channel(), 1); // wraps around
    dialog.StepChannel(-1);
    QCOMPARE(dialog.Channel(), 128);
}

void TestChannelDialog::cancelKeepsEarlierStores() {
    Program p;
    QVERIFY(p.started);
    p.Channel(1, "440.1");
    p.Channel(2, "440.2");
    CDlgChEdit dialog(p.app, 1);
    Find<QComboBox>(&dialog, "txPowerBox")->setCurrentIndex(0); // channel 1 low power
    // Stepping stores channel 1's edit; reject afterwards drops only the change made on channel 2.
    dialog.StepChannel(1);
    Find<QComboBox>(&dialog, "txPowerBox")->setCurrentIndex(0); // channel 2 low power, not stored
    dialog.reject();
    // Bit 0x10 of byte 12 is clear for the low power picked on channel 1, and still set on channel
    // 2.
    QCOMPARE(p.Bytes()[ChannelRecordOffset(3, 1) + 12] & 0x10, 0);
    QCOMPARE(p.Bytes()[ChannelRecordOffset(3, 2) + 12] & 0x10, 0x10);
}

void TestChannelDialog::toneOutsideTheListsIsKept() {
    Program p;
    QVERIFY(p.started);
    p.Channel(3, "446.3");
    const int record = ChannelRecordOffset(3, 3);
    p.Bytes()[record + 8] = 0x01; // decode 12.3 Hz: in no tone list
    p.Bytes()[record + 9] = 0x23;
    p.app.Editor().NoteChanged();
    CDlgChEdit dialog(p.app, 3);
    auto* decode = Find<QComboBox>(&dialog, "decodeBox");
    // A tone that is in no list shows as the combo's text with no selected index.
    QCOMPARE(decode->currentIndex(), -1);
    QCOMPARE(decode->currentText(), QStringLiteral("12.3"));
    Find<QCheckBox>(&dialog, "companderCheck")->setChecked(true);
    dialog.accept();
    // Accepting after an unrelated change (compander, bit 0x20 of byte 12) leaves both tone bytes
    // as they were.
    QCOMPARE(int(p.Bytes()[record + 8]), 0x01);
    QCOMPARE(int(p.Bytes()[record + 9]), 0x23);
    QCOMPARE(p.Bytes()[record + 12] & 0x20, 0x20);
}

QTEST_MAIN(TestChannelDialog)
#include "channel_dialog.moc"
