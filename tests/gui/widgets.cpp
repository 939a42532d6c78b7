// The filtered input controls driven with real key events.

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "widgets/radio_edit.h"
#include "widgets/span_edit.h"

using namespace torvak;

namespace {

// One spanStep row's range settings, grouped so Configure can apply them in one call.
struct SpanSetup {
    int minimum;
    int maximum;
    int step;
    bool special;
};

// OFF stands for the special value 0, as the time-out fields use it.
const QString kOff = QStringLiteral("OFF");

// Applies the range with the row's step, registers 0 as the special value shown as OFF, then sets
// a starting value. Every spanStep row replaces the text with setText afterwards, so only the
// range, the special value and the flag passed to SetValue matter to the result.
void Configure(CSpanEdit& edit, const SpanSetup& s) {
    edit.SetRange(s.minimum, s.maximum, 6, s.step);
    edit.SetSpecial(0, kOff);
    edit.SetValue(s.special, s.minimum);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void spanStep_data();
    void spanStep();
    void spanKeepsOnlyDigits();
    void radioEditFilter_data();
    void radioEditFilter();
    void radioEditLimitAndUpperCase();
    void enterAndEscStayInTheEdit();
};

// direction is +1 or -1 for a step and 0 for a plain check that only normalises the text. expected
// is both the shown text and, except for OFF, the number Step returns.
void TestWidgets::spanStep_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("special");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("expected");

    // Time-out style: 30..180 by 30 with OFF as the special value.
    QTest::newRow("up from OFF") << 30 << 180 << 30 << true << kOff << 1 << "30";
    // With the special value enabled, OFF sits between the maximum and the minimum in the cycle:
    // 180 up gives OFF, and OFF up gives 30.
    QTest::newRow("up from max wraps to OFF") << 30 << 180 << 30 << true << "180" << 1 << kOff;
    QTest::newRow("down from min wraps to OFF") << 30 << 180 << 30 << true << "30" << -1 << kOff;
    // OFF stepped down lands on the maximum, closing the cycle from the other side.
    QTest::newRow("down from OFF") << 30 << 180 << 30 << true << kOff << -1 << "180";
    // 100 is not on the 30-step grid, and a check brings it down to 90 rather than up to 120.
    QTest::newRow("check rounds down") << 30 << 180 << 30 << true << "100" << 0 << "90";
    // Out-of-range numbers are clamped to the nearer end, not wrapped: 20 becomes 30 here and 500
    // becomes 180 in the next row.
    QTest::newRow("check below min") << 30 << 180 << 30 << true << "20" << 0 << "30";
    QTest::newRow("check above max") << 30 << 180 << 30 << true << "500" << 0 << "180";
    // Empty text reads as the special value when one is enabled. The counter rows show that
    // without it, empty text reads as the minimum.
    QTest::newRow("check empty is OFF") << 30 << 180 << 30 << true << "" << 0 << kOff;
    // Stepping up from the off-grid 100 lands on the grid point 120, not on 130.
    QTest::newRow("up snaps to grid") << 30 << 180 << 30 << true << "100" << 1 << "120";
    // The end test uses v + step, not the rounded value.
    QTest::newRow("v+step beyond max wraps") << 30 << 300 << 30 << false << "290" << 1 << "30";
    // Plain counter 1..128.
    QTest::newRow("counter up wraps") << 1 << 128 << 1 << false << "128" << 1 << "1";
    // Without the special value the cycle has no OFF, so 1 stepped down wraps straight to 128.
    QTest::newRow("counter down wraps") << 1 << 128 << 1 << false << "1" << -1 << "128";
    QTest::newRow("counter check empty") << 1 << 128 << 1 << false << "" << 0 << "1";
    // This row sets an ordinary one-step increase beside the wrap rows.
    QTest::newRow("counter up") << 1 << 128 << 1 << false << "7" << 1 << "8";
    // Without the special value the word is just unreadable text.
    QTest::newRow("word without special") << 1 << 128 << 1 << false << "abc" << 0 << "1";
    // Huge typed numbers must clamp, not overflow.
    QTest::newRow("huge value") << 0 << 100 << 5 << false << "99999999999999999999" << 0 << "100";
    // A step of 0 would divide by zero; it counts as 1.
    QTest::newRow("zero step") << 0 << 10 << 0 << false << "4" << 1 << "5";
}

// Step must update the shown text and the saved text together, and return the number, which is 0
// for OFF because OFF stands for 0. SpecialInUse must still match the flag given to SetValue after
// the step. For example, "up from OFF" ends on 30 with it still true.
void TestWidgets::spanStep() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(bool, special);
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, expected);

    CSpanEdit edit;
    Configure(edit, {minimum, maximum, step, special});
    edit.setText(text);
    const int result = edit.Step(direction);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.SavedText(), expected);
    QCOMPARE(result, expected == kOff ? 0 : expected.toInt());
    QCOMPARE(edit.SpecialInUse(), special);
}

// Real key events go through the input filter: letters, minus and dot are refused. The text also
// stops at three characters here, so the trailing 4 is dropped and "1a-2.3x4" gives "123".
// Backspace must still get through the filter.
void TestWidgets::spanKeepsOnlyDigits() {
    CSpanEdit edit;
    edit.SetRange(0, 999, 3, 1);
    QTest::keyClicks(&edit, QStringLiteral("1a-2.3x4"));
    QCOMPARE(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12"));
}

// Worked filters: mode 1 keeps digits, * and #, and A to D in either case but drops E. Mode 2
// drops G and z. Mode 3 drops F. Mode 4 accepts any number of dots. Mode 6 drops #. Mode 7 drops
// space and underscore. Modes 5 and 99 pass everything.
void TestWidgets::radioEditFilter_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0 digits") << 0 << "12a3.4"
                              << "1234";
    QTest::newRow("1 dtmf") << 1 << "1*#AdEe9"
                            << "1*#Ad9";
    QTest::newRow("2 hex") << 2 << "0fG1Az"
                           << "0f1A";
    QTest::newRow("3 hex to E") << 3 << "EeFf5"
                                << "Ee5";
    QTest::newRow("4 frequency") << 4 << "146.525A-"
                                 << "146.525";
    QTest::newRow("4 several dots") << 4 << "1..2"
                                    << "1..2";
    QTest::newRow("5 anything") << 5 << "a b-?"
                                << "a b-?";
    QTest::newRow("6 digits and star") << 6 << "1*#2"
                                       << "1*2";
    QTest::newRow("7 names") << 7 << "Ab +-*_z"
                             << "Ab+-*z";
    QTest::newRow("99 anything") << 99 << "x y"
                                 << "x y";
}

// The first SetMode argument is the length limit, and 20 leaves room for every typed row.
// Backspace is checked in every mode by chopping one character off expected.
void TestWidgets::radioEditFilter() {
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    CRadioEdit edit;
    edit.SetMode(20, mode, QString());
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    expected.chop(1);
    QCOMPARE(edit.text(), expected);
}

// The limit of 6 cuts "abc1234" after 3, and upper-case mode turns the typed letters into capitals
// as they arrive.
void TestWidgets::radioEditLimitAndUpperCase() {
    CRadioEdit edit;
    edit.SetMode(6, 7, QString());
    edit.SetUpperCase(true);
    QTest::keyClicks(&edit, QStringLiteral("abc1234"));
    QCOMPARE(edit.text(), QStringLiteral("ABC123"));

    // Ctrl+V arrives as a control character and is refused in a filtered mode.
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    // The edit is cleared first, so the empty result can only come from the refused paste.
    edit.clear();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString());
}

// Enter keeps the text, Esc restores the saved text; neither closes the dialog or
// presses its default button, and the focus goes to the owner.
void TestWidgets::enterAndEscStayInTheEdit() {
    // A real dialog with a default button, because Enter and Esc would normally reach the dialog
    // and press OK or close it.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* owner = new QPushButton(QStringLiteral("owner"), &dialog);
    auto* edit = new CRadioEdit(&dialog);
    auto* span = new CSpanEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(owner);
    layout->addWidget(edit);
    layout->addWidget(span);
    layout->addWidget(ok);
    ok->setDefault(true);
    // The spies count clicks on OK and dialog finishes over all four key presses below. Both
    // counts are checked only at the end.
    QSignalSpy pressed(ok, &QPushButton::clicked);
    QSignalSpy finished(&dialog, &QDialog::finished);
    edit->SetOwner(owner);
    span->SetOwner(owner);
    dialog.show();
    // Focus and key events only reach the widgets once the window is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Mode 4 with "145.000" as the third argument makes that the saved text that Esc returns to.
    edit->SetMode(10, 4, QStringLiteral("145.000"));
    edit->setFocus();
    // Selecting all makes the typed text replace the old text instead of inserting into it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("146.5"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("145.000"));
    QVERIFY(owner->hasFocus());

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("146.5"));
    // Return keeps the typed text as the new saved text and hands focus to the owner, as Esc does.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->SavedText(), QStringLiteral("146.5"));
    QVERIFY(owner->hasFocus());

    // The span edit gets the same checks: Esc drops the typed 42 and shows the saved 5 again.
    span->SetRange(0, 99, 2, 1);
    span->SetValue(false, 5);
    span->setFocus();
    span->selectAll();
    QTest::keyClicks(span, QStringLiteral("42"));
    QTest::keyClick(span, Qt::Key_Escape);
    QCOMPARE(span->text(), QStringLiteral("5"));
    span->setFocus();
    // Key_Enter, the keypad key, is sent here as well as Return on the radio edit, so both keys
    // are covered.
    QTest::keyClick(span, Qt::Key_Enter);

    QCOMPARE(pressed.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestWidgets)
#include "widgets.moc"
