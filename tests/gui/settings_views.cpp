// The settings views and the stun dialog: every control of each form is bound to the
// settings table, a change through a control writes what the core setter writes (and
// undoes), and the places where the window adds behaviour of its own — password
// prompts, spin steps, typed spans, greyed controls, channel lists, the preset grid.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>

#include "app/password.h"
#include "app/program_app.h"
#include "binding/setting_binder.h"
#include "binding/setting_controls.h"
#include "binding/spin_buttons.h"
#include "frame/child_frame.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "radio/program_doc.h"
#include "settings/setting_access.h"
#include "settings/settings_table.h"
#include "views/dlg_dis_stun.h"
#include "views/fm_preset_model.h"
#include "views/radio_view.h"
#include "views/settings_view.h"
#include "widgets/radio_edit.h"
#include "widgets/span_edit.h"

using namespace torvak;
using namespace torvak::test;

namespace {

/// A started program for one display model, like CStartedProgram, but `edit` may change the
/// language file before the start, and the frequency password level is opened unless asked not to.
struct Program {
    // The folder is set up before app because it is declared first; the language file is copied
    // into it (and edited when asked) before Start, so the program reads the edited file.
    explicit Program(const std::string& disp, bool openLevels = true,
                     const std::function<std::string(std::string)>& edit = nullptr)
        : folder(SettingsFor(disp)) {
        const std::string name = "lang_" + disp + "_en.xml";
        folder.AddLanguage(name);
        // edit receives the whole language file text and returns the replacement, which is written
        // back under the same name.
        if (edit) {
            folder.Write(name, edit(folder.Read(name)));
        }
        started = app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps");
        // The frequency password level is raised only after a successful start; tests pass
        // openLevels false to make the program ask for the password.
        if (started && openLevels) {
            app.State().RaisePasswordState(kPasswordFrequency);
        }
    }
    /// Opens (or shows) the view of `kind` and returns it.
    CEditorView* Open(ViewKind kind) {
        // A view's index is the position of its kind in the state's view list; a model without
        // that kind returns nullptr, and callers check for it.
        const auto& views = app.State().Views();
        const auto it = std::find(views.begin(), views.end(), kind);
        if (it == views.end()) {
            return nullptr;
        }
        const int index = static_cast<int>(it - views.begin());
        // The view is shown first, and then the opened frame's view is returned for the tests to
        // drive.
        app.Frame()->ShowView(index);
        return app.Frame()->OpenView(index)->View();
    }
    // Writes through this reference bypass the editor and its undo stack, so tests that use it
    // call Refresh or open the view afterwards.
    Image& ImageRef() { return app.Doc()->RadioImage(); }

    // Declaration order is construction order: folder and watcher exist before app starts, so the
    // watcher already sees any dialog shown during the start, and app is destroyed before both of
    // them.
    CAppFolder folder;
    CModalWatcher watcher;
    CProgramApp app;
    bool started = false;
};

// Maps a form's dialog id to the view that hosts it; any id not listed here, such as 343 for the
// FM radio form, falls through to RadioView.
ViewKind KindOfForm(int dialogId) {
    switch (dialogId) {
    case 312:
        return ViewKind::OptionalView;
    case 344:
        return ViewKind::OptQ7View;
    case 313:
        return ViewKind::KeyView;
    case 314:
        return ViewKind::DtmfView;
    case 346:
        return ViewKind::OptMenuView;
    default:
        return ViewKind::RadioView;
    }
}

// The radio view keeps its own binder; every other view reached here is cast to CSettingsView.
CSettingBinder& BinderOf(CEditorView* view) {
    if (auto* radio = qobject_cast<CRadioView*>(view)) {
        return radio->Binder();
    }
    return qobject_cast<CSettingsView*>(view)->Binder();
}

/// Every control of the form that carries an id and takes input.
std::vector<QWidget*> InputControls(QWidget* form) {
    std::vector<QWidget*> controls;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        // An invalid property means the widget has no "ctrlId" at all.
        if (!child->property("ctrlId").isValid() || qobject_cast<QLabel*>(child) ||
            qobject_cast<QGroupBox*>(child) || qobject_cast<QPushButton*>(child)) {
            continue;
        }
        controls.push_back(child);
    }
    return controls;
}

int IdOf(QWidget* control) {
    return control->property("ctrlId").toInt();
}

/// A value other than the stored one, chosen through the control; `apply` does the same
/// through the core. Returns false when the control offers no other value.
bool ChangeThroughControl(CSettingControl& control, CSettingBinder& binder,
                          std::function<bool(Image&)>& apply) {
    // Picks a value different from the stored one for the control's widget type. It sets apply to
    // the matching core setter call, then drives the widget. apply copies info, model and the
    // value, and holds language by reference.
    const SettingInfo info = control.Info();
    XmlDocument& language = binder.Language();
    const int model = binder.ModelIndex();
    if (auto* box = qobject_cast<QCheckBox*>(control.Widget())) {
        // The target is the opposite of the current state: a checked box aims at index 0 and an
        // unchecked one at index 1, and click() toggles the box and emits its signals.
        const int index = box->isChecked() ? 0 : 1;
        apply = [=, &language](Image& image) {
            return SetSettingIndex(image, language, model, info, index, nullptr);
        };
        box->click();
        return true;
    }
    if (auto* list = qobject_cast<QComboBox*>(control.Widget())) {
        // A list with fewer than two items cannot reach a different value, so the caller skips it.
        if (list->count() < 2) {
            return false;
        }
        // Chooses the last item unless it is already current, in which case it chooses the first:
        // with 4 items, current 3 gives 0 and current 1 gives 3.
        const int index = list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1;
        apply = [=, &language](Image& image) {
            return SetSettingIndex(image, language, model, info, index, nullptr);
        };
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which QComboBox emits only on user choice, so
        // it is emitted here to reach the binder.
        emit list->activated(index);
        return true;
    }
    if (auto* span = qobject_cast<CSpanEdit*>(control.Widget())) {
        // One step above the minimum is always on the span's grid and inside its range.
        const int value = info.number.minimum + info.number.step;
        apply = [=, &language](Image& image) {
            return SetSettingNumber(image, language, info, value, nullptr);
        };
        span->setText(QString::number(value));
        // setText does not emit editingFinished, so it is emitted by hand to make the binder
        // commit.
        emit span->editingFinished();
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control.Widget())) {
        // Valid for every text field, the PTT ID codes of either type included.
        const std::string text = "12AB";
        apply = [=, &language](Image& image) {
            return SetSettingText(image, language, model, info, text, nullptr);
        };
        edit->setText(QString::fromStdString(text));
        emit edit->editingFinished();
        return true;
    }
    // Any other widget type gives no change; the caller neither counts nor checks it.
    return false;
}

} // namespace

class TestSettingsViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyControlIsBound_data();
    void everyControlIsBound();
    void controlEditsMatchTheCore_data();
    void controlEditsMatchTheCore();
    void storedValuesOutsideAListShowNoSelection();
    void timeOutSpinAndPassword_data();
    void timeOutSpinAndPassword();
    void dtmfSpans_data();
    void dtmfSpans();
    void dependentControls();
    void pttIdTypeSwitchesTheCodeEdits();
    void badTextIsRefusedAndRestored();
    void channelListsFollowTheChannels();
    void stunDialogWritesOnlyOnOk_data();
    void stunDialogWritesOnlyOnOk();
    void fmPresetGrid();
    void missingListItemsGiveEmptyLists();
    void keyCodesOfSeveralDigits();
};

// Points the program's configuration at a temporary folder; the folder is static so it lives until
// the whole run ends.
void TestSettingsViews::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

// Pairs a display model with a form's dialog id; form 346 appears for both Q7PLUS and Q7PRO.
void TestSettingsViews::everyControlIsBound_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<int>("form");
    QTest::newRow("Q5PLUS common") << "Q5PLUS" << 312;
    QTest::newRow("Q5PLUS keys") << "Q5PLUS" << 313;
    QTest::newRow("Q5PLUS DTMF") << "Q5PLUS" << 314;
    QTest::newRow("Q7PLUS common") << "Q7PLUS" << 344;
    QTest::newRow("Q7PLUS keys") << "Q7PLUS" << 313;
    QTest::newRow("Q7PLUS menu items") << "Q7PLUS" << 346;
    QTest::newRow("Q7PRO menu items") << "Q7PRO" << 346;
    QTest::newRow("Q7PLUS FM radio") << "Q7PLUS" << 343;
}

// A form and the table cannot drift apart: each input control is bound or deliberately left
// out, and each setting of the form finds its control.
void TestSettingsViews::everyControlIsBound() {
    QFETCH(QString, disp);
    QFETCH(int, form);
    Program program(disp.toStdString());
    QVERIFY(program.started);
    CEditorView* view = program.Open(KindOfForm(form));
    QVERIFY(view != nullptr);
    const std::vector<int> bound = BinderOf(view).BoundControlIds();
    std::vector<int> unbound = CSettingsView::UnboundControlIds(form);
    // The radio form's preset grid, id 1002, is driven by its own model, so it counts as
    // deliberately unbound.
    if (form == CRadioView::kDialogId) {
        unbound.push_back(1002); // the preset grid has a model of its own
    }
    const QList<QLabel*> labels = view->findChildren<QLabel*>();
    for (QWidget* control : InputControls(view)) {
        const int id = IdOf(control);
        const bool isBound = std::count(bound.begin(), bound.end(), id) > 0;
        const bool isUnbound = std::count(unbound.begin(), unbound.end(), id) > 0;
        // Each input control must be either bound or listed as unbound; the failure message names
        // its id.
        QVERIFY2(isBound || isUnbound, qPrintable(QStringLiteral("control %1").arg(id)));
        // Only visible bound controls need a name: a non-empty accessible name, the text of a
        // button, or a label whose buddy is the control.
        if (isBound && control->isVisibleTo(view)) {
            // What a screen reader speaks: the caption beside it or its own text.
            QVERIFY2(!control->accessibleName().isEmpty() ||
                         qobject_cast<QAbstractButton*>(control) != nullptr ||
                         std::any_of(labels.begin(), labels.end(),
                                     [&](QLabel* l) { return l->buddy() == control; }),
                     qPrintable(QStringLiteral("control %1 has no name").arg(id)));
        }
    }
    // Checks the reverse direction: every setting of the form except frequency settings must have
    // a bound control.
    for (const SettingInfo& info : SettingsOfDialog(program.app.State().ModelIndex(), form)) {
        if (info.kind == SettingKind::Frequency) {
            continue;
        }
        QVERIFY2(std::count(bound.begin(), bound.end(), info.controlId) > 0, info.name.c_str());
    }
}

// Reuses the same model and form rows.
void TestSettingsViews::controlEditsMatchTheCore_data() {
    everyControlIsBound_data();
}

// Each bound control, changed through the widget, writes exactly what the core setter
// writes; the change is one undo step named after the caption, and undo restores the bytes.
void TestSettingsViews::controlEditsMatchTheCore() {
    QFETCH(QString, disp);
    QFETCH(int, form);
    Program program(disp.toStdString());
    QVERIFY(program.started);
    CEditorView* view = program.Open(KindOfForm(form));
    CSettingBinder& binder = BinderOf(view);
    QUndoStack& stack = program.app.Editor().UndoStack();
    int walked = 0;
    for (const SettingInfo& info : SettingsOfDialog(binder.ModelIndex(), form)) {
        // Settings without a control, or whose control is greyed, cannot be changed by a user and
        // are skipped.
        CSettingControl* control = binder.AdapterOf(info.name);
        if (control == nullptr || !control->Widget()->isEnabled()) {
            continue;
        }
        // The image and the undo depth are captured before the change so the undo and redo checks
        // can compare against them.
        const Image before = program.ImageRef();
        const int depth = stack.count();
        std::function<bool(Image&)> apply;
        // Controls that offer no other value are skipped and do not count towards walked.
        if (!ChangeThroughControl(*control, binder, apply)) {
            continue;
        }
        ++walked;
        Image expected = before;
        // The core setter runs on a copy of the old image; the image the widget produced must
        // match it byte for byte.
        QVERIFY2(apply(expected), info.name.c_str());
        QVERIFY2(program.ImageRef() == expected, info.name.c_str());
        // A change that leaves the bytes as they were adds no undo step, so the undo checks stop
        // here.
        if (expected == before) {
            continue;
        }
        // Exactly one undo step is added, named with the binder's caption; undo must restore the
        // old bytes and redo the new ones.
        QCOMPARE(stack.count(), depth + 1);
        QCOMPARE(stack.undoText(), binder.Caption(info));
        stack.undo();
        QVERIFY2(program.ImageRef() == before, info.name.c_str());
        stack.redo();
        QVERIFY2(program.ImageRef() == expected, info.name.c_str());
    }
    // Ensures at least one control was exercised, and that no message box appeared on the way.
    QVERIFY(walked > 0);
    QVERIFY(program.watcher.boxes.empty());
}

// Each case writes a byte straight into the image and refreshes the view; a value with no matching
// list item must show no selection (-1). For example, vox 0x09 shows item 8 while 0x00 shows none.
void TestSettingsViews::storedValuesOutsideAListShowNoSelection() {
    struct Case {
        const char* disp;
        ViewKind kind;
        int offset;
        std::uint8_t value;
        const char* list;
        int shown;
    } cases[] = {
        {"Q5PLUS", ViewKind::OptionalView, 0x3C1, 0x0A, "squelchLevelBox", -1},
        {"Q5PLUS", ViewKind::OptionalView, 0x3C7, 0x00, "voxSensitivityBox", -1},
        {"Q5PLUS", ViewKind::OptionalView, 0x3C7, 0x09, "voxSensitivityBox", 8},
        {"Q7PLUS", ViewKind::OptQ7View, 0x1882, 0x01, "voiceBroadcastBox", -1},
        {"Q7PLUS", ViewKind::OptQ7View, 0x1882, 0x03, "voiceBroadcastBox", 1},
        {"Q7PLUS", ViewKind::OptQ7View, 0x1887, 0x08, "vfoStepBox", -1},
        {"Q5PLUS", ViewKind::KeyView, 0x3C5, 0xFF, "key2PressBox", -1},
    };
    for (const Case& c : cases) {
        // Each case starts its own program, so a byte written for one case cannot leak into the
        // next.
        Program program(c.disp);
        QVERIFY(program.started);
        CEditorView* view = program.Open(c.kind);
        program.ImageRef()[static_cast<std::size_t>(c.offset)] = c.value;
        view->Refresh();
        auto* list = view->findChild<QComboBox*>(QString::fromLatin1(c.list));
        QVERIFY(list != nullptr);
        QCOMPARE(list->currentIndex(), c.shown);
    }
}

// stored and startStored are the low nibble of the time-out byte; on 1 KB each unit is 30 seconds
// and 0 is off: 1 shows 30, 6 shows 180, 8 shows 240 and 10 shows 300.
void TestSettingsViews::timeOutSpinAndPassword_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<bool>("open");      // frequency level open before
    QTest::addColumn<QString>("typed");  // password typed into the prompt; empty = Cancel
    QTest::addColumn<QString>("action"); // "up", "down" or a typed value
    QTest::addColumn<int>("startStored");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("prompts");
    // 1 KB: 30..300; 210..300 and off behind the password.
    QTest::newRow("typed 0 is the minimum") << "Q5PLUS" << true << ""
                                            << "0" << 2 << 1 << "30" << 0;
    // 45 is 1.5 units and is stored as 1, which shows as 30.
    QTest::newRow("typed 45 rounds down") << "Q5PLUS" << true << ""
                                          << "45" << 2 << 1 << "30" << 0;
    QTest::newRow("typed 999 is the maximum") << "Q5PLUS" << true << ""
                                              << "999" << 2 << 10 << "300" << 0;
    QTest::newRow("empty means off") << "Q5PLUS" << true << ""
                                     << "" << 2 << 0 << "Off" << 0;
    // 240 is behind the closed level: the prompt appears once and is cancelled, so the stored 2
    // (60) stays.
    QTest::newRow("240 without the level: Cancel") << "Q5PLUS" << false << ""
                                                   << "240" << 2 << 2 << "60" << 1;
    QTest::newRow("240 with the right password")
        << "Q5PLUS" << false << QString::fromStdString(kDefaultPassword) << "240" << 2 << 8 << "240"
        << 1;
    QTest::newRow("180 needs no password") << "Q5PLUS" << false << ""
                                           << "180" << 2 << 6 << "180" << 0;
    // With the level open, stepping up from 10 (300) wraps to 0 (off) without a prompt.
    QTest::newRow("up from 300 wraps to off") << "Q5PLUS" << true << ""
                                              << "up" << 10 << 0 << "Off" << 0;
    QTest::newRow("down from off wraps to 300") << "Q5PLUS" << true << ""
                                                << "down" << 0 << 10 << "300" << 0;
    // 8 KB: 30..180; only off is behind the password.
    QTest::newRow("8 KB up from 180 wraps to off: Cancel") << "Q7PLUS" << false << ""
                                                           << "up" << 6 << 6 << "180" << 1;
    QTest::newRow("8 KB up from off gives 30") << "Q7PLUS" << true << ""
                                               << "up" << 0 << 1 << "30" << 0;
    QTest::newRow("8 KB typed 999 is 180") << "Q7PLUS" << true << ""
                                           << "999" << 2 << 6 << "180" << 0;
}

void TestSettingsViews::timeOutSpinAndPassword() {
    QFETCH(QString, disp);
    QFETCH(bool, open);
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(int, startStored);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, prompts);
    Program program(disp.toStdString(), open);
    QVERIFY(program.started);
    const bool large = disp == QStringLiteral("Q7PLUS");
    // On 8 KB the time-out shares its byte with a high nibble that must survive the edit; on 1 KB
    // the whole byte is set to startStored, so its high nibble reads 0.
    const int offset = large ? 0x1884 : 0x3C3;
    Image& image = program.ImageRef();
    // For example, an 8 KB byte of 0xA3 with startStored 6 becomes 0xA6, and high is then 0xA0.
    image[offset] = static_cast<std::uint8_t>((large ? (image[offset] & 0xF0) : 0) | startStored);
    const std::uint8_t high = image[offset] & 0xF0;
    CEditorView* view = program.Open(large ? ViewKind::OptQ7View : ViewKind::OptionalView);
    // Cancels the prompt when no password is given, otherwise types it and presses OK; the queued
    // calls run from the event loop after this callback returns rather than inside it.
    program.watcher.onDialog = [&](QDialog* dialog) {
        if (typed.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(typed);
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  "click", Qt::QueuedConnection);
    };
    auto* edit = view->findChild<CSpanEdit*>(QStringLiteral("totEdit"));
    auto* spin = view->findChild<CSpinButtons*>(QStringLiteral("totSpin"));
    QVERIFY(edit != nullptr && spin != nullptr);
    // up and down press the spin buttons; any other action is typed into the edit and committed.
    if (action == QStringLiteral("up")) {
        spin->UpButton()->click();
    } else if (action == QStringLiteral("down")) {
        spin->DownButton()->click();
    } else {
        edit->setText(action);
        emit edit->editingFinished();
    }
    // dialogsSeen counts password prompts, since no other dialog is expected here.
    QCOMPARE(program.watcher.dialogsSeen, prompts);
    QCOMPARE(int(image[offset] & 0x0F), stored);
    QCOMPARE(int(image[offset] & 0xF0), int(large ? high : 0));
    QCOMPARE(edit->text(), shown);
}

// firstDigitDelay shows the stored byte times 50, so 130 is 2.6 units and is stored as 2, which
// shows 100; for the other two spans, stored 0 shows 25 and 255 shows 6400.
void TestSettingsViews::dtmfSpans_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("130 rounds down to 100") << "firstDigitDelayEdit"
                                            << "130" << 0x3C9 << 4 << "100" << 2;
    QTest::newRow("10 is raised to 25") << "digitIntervalEdit"
                                        << "10" << 0x3CA << 7 << "25" << 0;
    QTest::newRow("9999 is 6400") << "digitDelayTimeEdit"
                                  << "9999" << 0x3CB << 7 << "6400" << 255;
    QTest::newRow("up from 4480 wraps to 50") << "firstDigitDelayEdit"
                                              << "up" << 0x3C9 << 0 << "50" << 1;
    QTest::newRow("down from 25 wraps to 6400") << "digitIntervalEdit"
                                                << "down" << 0x3CA << 0 << "6400" << 255;
}

void TestSettingsViews::dtmfSpans() {
    QFETCH(QString, edit);
    QFETCH(QString, action);
    QFETCH(int, offset);
    QFETCH(int, start);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Program program("Q5PLUS");
    QVERIFY(program.started);
    // The start value is written before the view opens, so the view's first display shows it.
    program.ImageRef()[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(start);
    CEditorView* view = program.Open(ViewKind::DtmfView);
    // Stored values show as they are, off the span or not: 0 at 0x3C9 shows 0.
    QCOMPARE(view->findChild<CSpanEdit*>(QStringLiteral("firstDigitDelayEdit"))->text(),
             QString::number(program.ImageRef()[0x3C9] * 50));
    auto* field = view->findChild<CSpanEdit*>(edit);
    if (action == QStringLiteral("up") || action == QStringLiteral("down")) {
        // Puts the first-digit delay off its step grid first, so the up key starts from 4480.
        if (edit == QStringLiteral("firstDigitDelayEdit")) {
            field->setText(QStringLiteral("4480")); // off the step grid
        }
        // The span edit handles the arrow keys itself, stepping and wrapping the value.
        QTest::keyClick(field, action == QStringLiteral("up") ? Qt::Key_Up : Qt::Key_Down);
    } else {
        field->setText(action);
        emit field->editingFinished();
    }
    QCOMPARE(field->text(), shown);
    QCOMPARE(int(program.ImageRef()[static_cast<std::size_t>(offset)]), stored);
}

void TestSettingsViews::dependentControls() {
    // The power-on message follows the message mode; model index 4 greys the menu items while
    // "MENU" is clear (model index 3 has no "MENU" and never greys them).
    Program large("Q7PLUS");
    QVERIFY(large.started);
    CEditorView* common = large.Open(ViewKind::OptQ7View);
    auto* mode = common->findChild<QComboBox*>(QStringLiteral("msgModeBox"));
    auto* message = common->findChild<QLineEdit*>(QStringLiteral("powerOnMsgEdit"));
    auto* messageLabel = common->findChild<QLabel*>(QStringLiteral("powerOnMsgLabel"));
    // Walks the modes in the order 0, 2, 1, so the last step moves from enabled back to greyed;
    // only item 2 enables the message and its label.
    for (int item : {0, 2, 1}) {
        mode->setCurrentIndex(item);
        emit mode->activated(item);
        QCOMPARE(message->isEnabled(), item == 2);
        QCOMPARE(messageLabel->isEnabled(), item == 2);
    }
    CEditorView* menu = large.Open(ViewKind::OptMenuView);
    // On Q7PLUS the "MENU" box is hidden and the offset item stays enabled.
    QVERIFY(!menu->findChild<QCheckBox*>(QStringLiteral("menuCheck"))->isVisibleTo(menu));
    QVERIFY(menu->findChild<QCheckBox*>(QStringLiteral("offsetFreqCheck"))->isEnabled());

    Program pro("Q7PRO");
    QVERIFY(pro.started);
    CEditorView* proMenu = pro.Open(ViewKind::OptMenuView);
    auto* menuBox = proMenu->findChild<QCheckBox*>(QStringLiteral("menuCheck"));
    auto* offsetBox = proMenu->findChild<QCheckBox*>(QStringLiteral("offsetFreqCheck"));
    QVERIFY(menuBox->isVisibleTo(proMenu));
    // Sets "MENU" off and then on, clicking only when the state differs; the click must leave the
    // high nibble of 0x1885 untouched while bit 0 of 0x188E and the offset item follow the box.
    for (bool on : {false, true}) {
        if (menuBox->isChecked() != on) {
            const std::uint8_t items = pro.ImageRef()[0x1885] & 0xF0;
            menuBox->click();
            QCOMPARE(int(pro.ImageRef()[0x1885] & 0xF0), int(items)); // bits unchanged
        }
        QCOMPARE(int(pro.ImageRef()[0x188E] & 1), on ? 1 : 0);
        QCOMPARE(offsetBox->isEnabled(), on);
    }
}

void TestSettingsViews::pttIdTypeSwitchesTheCodeEdits() {
    Program program("Q7PLUS");
    QVERIFY(program.started);
    CEditorView* view = program.Open(ViewKind::OptQ7View);
    auto* type = view->findChild<QComboBox*>(QStringLiteral("pttIdTypeBox"));
    auto* bot = view->findChild<CRadioEdit*>(QStringLiteral("botEdit"));
    auto* eot = view->findChild<CRadioEdit*>(QStringLiteral("eotEdit"));
    // The code edit takes its accessible name from the text of its check box.
    QCOMPARE(bot->accessibleName(),
             view->findChild<QCheckBox*>(QStringLiteral("botCheck"))->text());
    // Text codes that look like hex digits are cleared all the same.
    type->setCurrentIndex(0);
    emit type->activated(0);
    bot->setText(QStringLiteral("12AB"));
    emit bot->editingFinished();
    // Type 0 allows 6 characters; switching to type 1 clears both codes, allows 8, switches the
    // edit to mode 2 and zeroes 0x18A7 and 0x18AF.
    QCOMPARE(bot->maxLength(), 6);
    type->setCurrentIndex(1);
    emit type->activated(1);
    QCOMPARE(bot->text(), QString());
    QCOMPARE(eot->text(), QString());
    QCOMPARE(bot->maxLength(), 8);
    QCOMPARE(bot->Mode(), 2);
    QCOMPARE(int(program.ImageRef()[0x18A7]), 0);
    QCOMPARE(int(program.ImageRef()[0x18AF]), 0);
    bot->setText(QStringLiteral("12AB"));
    emit bot->editingFinished();
    // "12AB" is stored as the two bytes 0x12 and 0xAB, and 0x18A7 reads 4 for the four digits.
    QCOMPARE(int(program.ImageRef()[0x18A0]), 0x12);
    QCOMPARE(int(program.ImageRef()[0x18A1]), 0xAB);
    QCOMPARE(int(program.ImageRef()[0x18A7]), 4);
    QCOMPARE(bot->text(), QStringLiteral("12AB"));
    type->setCurrentIndex(0);
    emit type->activated(0);
    // Switching back to type 0 sets all 16 bytes from 0x18A0 to 0x18AF to 0xFF.
    for (int i = 0x18A0; i < 0x18B0; ++i) {
        QCOMPARE(int(program.ImageRef()[static_cast<std::size_t>(i)]), 0xFF);
    }
    QCOMPARE(bot->maxLength(), 6);
    QCOMPARE(bot->Mode(), 5);
}

void TestSettingsViews::badTextIsRefusedAndRestored() {
    // The edits filter what is typed; text that arrives otherwise (pasted, set) is refused with
    // the core's reason and the stored value comes back.
    Program program("Q5PLUS");
    QVERIFY(program.started);
    CEditorView* view = program.Open(ViewKind::OptionalView);
    auto* id = view->findChild<QLineEdit*>(QStringLiteral("radioIdEdit"));
    const Image before = program.ImageRef();
    const QString shown = id->text();
    id->setText(QStringLiteral("XYZ"));
    emit id->editingFinished();
    // A refused text shows one message naming the setting, restores the shown text, leaves the
    // image unchanged and records no undo step.
    QCOMPARE(program.watcher.boxes.size(), 1u);
    QVERIFY(program.watcher.boxes[0].text.contains(QStringLiteral("radio_id")));
    QCOMPARE(id->text(), shown);
    QVERIFY(program.ImageRef() == before);
    QCOMPARE(program.app.Editor().UndoStack().count(), 0);
    // A short ID is padded with 0xFF; lower-case letters are kept as typed.
    id->setText(QStringLiteral("ab"));
    emit id->editingFinished();
    // "ab" fills the field from 0x3B0, and the rest of the field, up to 0x3B7, is padded with
    // 0xFF.
    QCOMPARE(int(program.ImageRef()[0x3B0]), int('a'));
    QCOMPARE(int(program.ImageRef()[0x3B2]), 0xFF);
    QCOMPARE(int(program.ImageRef()[0x3B7]), 0xFF);
}

void TestSettingsViews::channelListsFollowTheChannels() {
    // 1 KB: the priority list offers channels that have a record; a stale reference moves to the
    // first of them at the refresh, outside the undo history.
    Program small("Q5PLUS");
    QVERIFY(small.started);
    Image& image = small.ImageRef();
    image[0x10] = 0xFF; // channel 1 empty
    image[0x20] = 0x46; // channel 2 holds a frequency
    // Stored 0 refers to channel 1, which is empty, so the refresh moves it to 1 (channel 2), the
    // first channel offered.
    image[0x3C4] = 0;   // priority channel 1
    CEditorView* view = small.Open(ViewKind::OptionalView);
    auto* priority = view->findChild<QComboBox*>(QStringLiteral("priorityChannelBox"));
    QVERIFY(priority->count() > 0);
    QCOMPARE(priority->itemText(0), QStringLiteral("2"));
    QCOMPARE(int(image[0x3C4]), 1);
    QCOMPARE(small.app.Editor().UndoStack().count(), 0);

    // 8 KB: "DW1" offers none and the channels in use; refilled when dropped down.
    Program large("Q7PLUS");
    QVERIFY(large.started);
    Image& big = large.ImageRef();
    // Clears the 32-byte in-use bitmap, then 0x05 sets bits 0 and 2, which are channels 1 and 3;
    // 0x18B0 holds 2, meaning channel 3.
    std::fill(big.begin() + 0x1820, big.begin() + 0x1840, 0);
    big[0x1820] = 0x05; // channels 1 and 3
    big[0x18B0] = 2;    // channel 3
    CEditorView* common = large.Open(ViewKind::OptQ7View);
    auto* dw = common->findChild<QComboBox*>(QStringLiteral("dualWatchBox"));
    // The items are none, channel 1 and channel 3, so the current index is 2.
    QCOMPARE(dw->count(), 3);
    QCOMPARE(dw->currentIndex(), 2);
    big[0x1820] = 0x01; // channel 3 no longer in use
    // Dropping the list down refills it; channel 3 is gone, so the selection falls to none (index
    // 0) and the byte becomes 0xFF.
    dw->showPopup();
    dw->hidePopup();
    QCOMPARE(dw->count(), 2);
    QCOMPARE(dw->currentIndex(), 0);
    QCOMPARE(int(big[0x18B0]), 0xFF);
}

void TestSettingsViews::stunDialogWritesOnlyOnOk_data() {
    QTest::addColumn<QString>("disp");
    QTest::addColumn<bool>("ok");
    QTest::newRow("8 KB OK") << "Q7PLUS" << true;
    QTest::newRow("8 KB Cancel") << "Q7PLUS" << false;
    QTest::newRow("1 KB OK") << "Q5PLUS" << true;
}

void TestSettingsViews::stunDialogWritesOnlyOnOk() {
    QFETCH(QString, disp);
    QFETCH(bool, ok);
    Program program(disp.toStdString());
    QVERIFY(program.started);
    // 0xC5 has bits 6 and 7 set for both stuns plus other bits; the same byte is used for every
    // row.
    program.ImageRef()[0x1882] = 0xC5; // both stunned, other bits mixed
    const Image before = program.ImageRef();
    program.watcher.onDialog = [&](QDialog* dialog) {
        QCOMPARE(dialog->property("dialogId").toInt(), CDlgDisStun::kDialogId);
        auto* tx = dialog->findChild<QCheckBox*>(QStringLiteral("txStunCheck"));
        auto* rx = dialog->findChild<QCheckBox*>(QStringLiteral("rxStunCheck"));
        QVERIFY(tx->isChecked() && rx->isChecked());
        tx->click();
        rx->click();
        // The check boxes change only the dialog; the image may change only when OK is pressed.
        QVERIFY(program.ImageRef() == before); // nothing written before OK
        const char* button = ok ? "okButton" : "cancelButton";
        QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                                  "click", Qt::QueuedConnection);
    };
    // Opening the dialog runs the watcher callback, whose queued click then closes it.
    program.app.Frame()->RunCommand(cmd::kDisStun);
    QCOMPARE(program.watcher.dialogsSeen, 1);
    Image expected = before;
    if (ok) {
        // OK clears bits 6 and 7 and keeps the rest, 0xC5 to 0x05, as one undo step; Cancel leaves
        // the image and the undo stack untouched.
        expected[0x1882] = 0x05;
    }
    QVERIFY(program.ImageRef() == expected);
    QCOMPARE(program.app.Editor().UndoStack().count(), ok ? 1 : 0);
}

void TestSettingsViews::fmPresetGrid() {
    Program program("Q7PLUS");
    QVERIFY(program.started);
    Image& image = program.ImageRef();
    // 0x13 holds the step in bit 4 and the band in bits 1 and 2: choosing step 0 clears bit 4
    // (0x03), then band 0 clears bits 1 and 2 (0x01).
    image[0x1901] = 0x13; // step "50k", band item 1
    auto* view = qobject_cast<CRadioView*>(program.Open(ViewKind::RadioView));
    QVERIFY(view != nullptr);
    CFmPresetModel& presets = view->Presets();
    // Six presets, each with a read-only first column and an editable frequency column.
    QCOMPARE(presets.rowCount(), 6);
    QCOMPARE(presets.columnCount(), 2);
    QVERIFY(!(presets.flags(presets.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(presets.flags(presets.index(0, 1)) & Qt::ItemIsEditable);
    auto* step = view->findChild<QComboBox*>(QStringLiteral("stepBox"));
    auto* band = view->findChild<QComboBox*>(QStringLiteral("bandBox"));
    QCOMPARE(step->currentIndex(), 1);
    QCOMPARE(band->currentIndex(), 1);
    step->setCurrentIndex(0);
    emit step->activated(0);
    QCOMPARE(int(image[0x1901]), 0x03);
    band->setCurrentIndex(0); // 87.5..108 MHz in the shipped file
    emit band->activated(0);
    QCOMPARE(int(image[0x1901]), 0x01);
    QCOMPARE(program.app.Doc()->Limits().fmLower, 8750000);

    // Each preset takes 4 bytes from 0x1908; text outside the band or between steps is stored
    // adjusted, so "120" becomes 10 80 00 00 and 87.52 and 87.53 are stored differently, while
    // empty text stores four 0xFF bytes.
    struct Case {
        const char* typed;
        std::array<std::uint8_t, 4> bytes;
    } cases[] = {
        {"120", {0x10, 0x80, 0x00, 0x00}},
        {"87.52", {0x08, 0x75, 0x00, 0x00}},
        {"87.53", {0x08, 0x75, 0x50, 0x00}},
        {"", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        QVERIFY(presets.setData(presets.index(0, 1), QString::fromLatin1(c.typed), Qt::EditRole));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(int(image[0x1908 + i]), int(c.bytes[static_cast<std::size_t>(i)]));
        }
    }
    // Through the grid's own editor: the last preset row, a frequency with a point.
    const std::uint8_t lastBefore = image[0x191C];
    QTableView* grid = view->Grid();
    grid->setCurrentIndex(presets.index(5, 1));
    grid->edit(presets.index(5, 1));
    auto* editor = grid->findChild<CRadioEdit*>();
    QVERIFY(editor != nullptr);
    // The grid's editor allows 6 characters, and "100.1" is shown as "100.10" and stored starting
    // 0x10 0x01.
    QCOMPARE(editor->maxLength(), 6);
    editor->setText(QStringLiteral("100.1"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits after the key press has been handled.
    QTRY_COMPARE(presets.data(presets.index(5, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("100.10"));
    QCOMPARE(int(image[0x191C]), 0x10);
    QCOMPARE(int(image[0x191D]), 0x01);
    // One undo restores the row's first byte, which shows that the grid edit went through the
    // editor.
    program.app.Editor().UndoStack().undo();
    QCOMPARE(image[0x191C], lastBefore);
}

void TestSettingsViews::missingListItemsGiveEmptyLists() {
    // The items are renamed away (the file stays well formed).
    Program program("Q5PLUS", true, [](std::string text) {
        // Inserts "x" before each occurrence of every key; the next search starts at at + size +
        // 1, past the shifted copy. For example, a match at 10 moves to 11, and the search resumes
        // at 17.
        for (const char* key : {"voice_", "ste_", "KEYP>"}) {
            const std::string from = key;
            for (auto at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + from.size() + 1)) {
                text.insert(at, "x");
            }
        }
        return text;
    });
    QVERIFY(program.started);
    CEditorView* common = program.Open(ViewKind::OptionalView);
    QCOMPARE(common->findChild<QComboBox*>(QStringLiteral("voiceBroadcastBox"))->count(), 0);
    QCOMPARE(common->findChild<QComboBox*>(QStringLiteral("steBox"))->count(), 0);
    CEditorView* keys = program.Open(ViewKind::KeyView);
    QCOMPARE(keys->findChild<QComboBox*>(QStringLiteral("key2PressBox"))->count(), 0);
    // Only the lists whose items were renamed become empty; the hold list is still filled.
    QVERIFY(keys->findChild<QComboBox*>(QStringLiteral("key2HoldBox"))->count() > 0);
}

void TestSettingsViews::keyCodesOfSeveralDigits() {
    // A language file may give a key function two digits: they fill the key's nibble and the
    // next one (1 KB key 2 hold: low nibble of 0x3C5, then the high nibble of 0x3C6).
    Program program("Q5PLUS", true, [](std::string text) {
        // The new item is inserted right after the first <KEYH>, so it becomes item 0 of the hold
        // list.
        const std::string from = "<KEYH>";
        const auto at = text.find(from);
        text.insert(at + from.size(), "<item data=\"12\">Twelve</item>");
        return text;
    });
    QVERIFY(program.started);
    Image& image = program.ImageRef();
    image[0x3C5] = 0x2F;
    image[0x3C6] = 0x9F;
    CEditorView* keys = program.Open(ViewKind::KeyView);
    auto* hold = keys->findChild<QComboBox*>(QStringLiteral("key2HoldBox"));
    QCOMPARE(hold->itemText(0), QStringLiteral("Twelve"));
    hold->setCurrentIndex(0);
    emit hold->activated(0);
    // Digits 1 and 2 go to the low nibble of 0x3C5 and the high nibble of 0x3C6, keeping 0x3C5's
    // high 2 and 0x3C6's low F: 0x2F to 0x21 and 0x9F to 0x2F.
    QCOMPARE(int(image[0x3C5]), 0x21);
    QCOMPARE(int(image[0x3C6]), 0x2F);
}

QTEST_MAIN(TestSettingsViews)
#include "settings_views.moc"
