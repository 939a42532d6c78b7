// The port dialog against real pseudo-terminals mapped to port numbers.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include "gui_test_support.h"
#include "link/port_dlg.h"
#include "link/port_names.h"
#include "link/serial.h"
#include "port_dir.h"
#include "pty_pair.h"
#include "xml/xml_document.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// Builds the exact text the port list shows for a mapped port, "COM<port> — <device>", so that an
// item is compared with the pseudo-terminal's own device path rather than a hard-coded name.
QString Label(int port, const CPtyPair& pty) {
    return QStringLiteral("COM%1 — %2").arg(port).arg(QString::fromStdString(pty.Device()));
}

} // namespace

// Qt Test runs init before each test function and cleanup after it, so every test starts with two
// fresh pseudo-terminals and a fresh port map.
class TestPortDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsPortsThatOpenNow();
    void checkBoxAndSelection_data();
    void checkBoxAndSelection();

private:
    // The port map and both pseudo-terminals are owned here and released together in cleanup;
    // m_language is built once per test and handed to each dialog by reference.
    std::unique_ptr<CPortDir> m_ports;
    std::unique_ptr<CPtyPair> m_first;
    std::unique_ptr<CPtyPair> m_second;
    XmlDocument m_language;
};

void TestPortDialog::init() {
    m_ports = std::make_unique<CPortDir>();
    m_first = std::make_unique<CPtyPair>();
    m_second = std::make_unique<CPtyPair>();
    // Fails the test before any dialog is built when either pseudo-terminal could not be created,
    // since every later count depends on both of them.
    QVERIFY(m_first->Valid() && m_second->Valid());
    // Only our two ports exist; every other number leads nowhere.
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        // Every port number in the range is marked missing, so a dialog scanning the whole range
        // can find only the two ports mapped below; this is why each test expects exactly two list
        // items.
        m_ports->MapMissing(n);
    }
    m_ports->Map(5, m_first->Device());
    m_ports->Map(40, m_second->Device());
    // Supplies captions for control ids 1098 and 1023 of DLG_PORT; the check box text asserted in
    // listsPortsThatOpenNow comes from id 1098.
    m_language.LoadFromString("<lang><DLG_PORT><id_1098>Auto search port</id_1098>"
                              "<id_1023>Port:</id_1023></DLG_PORT></lang>");
    // These three calls run in this order on the freshly loaded document, before any dialog
    // receives it.
    m_language.RewindAll();
    m_language.FindElement();
    m_language.EnterElement();
}

// Releases the objects in the reverse order of init: the pseudo-terminals go before the port map
// that points at them.
void TestPortDialog::cleanup() {
    m_second.reset();
    m_first.reset();
    m_ports.reset();
}

void TestPortDialog::listsPortsThatOpenNow() {
    {
        // The dialog gets auto search off and port 5 configured, and it lives in its own block, so
        // it is destroyed before the holder below opens port 5.
        PortDlg dialog(m_language, false, 5, nullptr);
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("portBox"));
        // Items come in ascending port order, 5 before 40, whatever the order in which they were
        // mapped.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), Label(5, *m_first));
        QCOMPARE(list->itemText(1), Label(40, *m_second));
        QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("autoSearchPortCheck"))->text(),
                 QStringLiteral("Auto search port"));
    }
    // A port another program holds is listed greyed, with the reason, and cannot be chosen.
    CSerial holder;
    // The holder keeps port 5 open for the rest of the test, so the second dialog sees port 5 as
    // busy.
    QVERIFY(holder.Open(5));
    PortDlg dialog(m_language, false, 5, nullptr);
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("portBox"));
    QCOMPARE(list->count(), 2);
    // A busy port keeps its place in the list, at index 0, and only gains the suffix.
    QCOMPARE(list->itemText(0),
             Label(5, *m_first) + QStringLiteral(" (in use by another program.)"));
    // Reads the enabled state through the item model; QComboBox uses a QStandardItemModel by
    // default, which the cast relies on.
    auto* items = qobject_cast<QStandardItemModel*>(list->model());
    QVERIFY(!items->item(0)->isEnabled());
    QCOMPARE(list->itemText(1), Label(40, *m_second));
    QVERIFY(items->item(1)->isEnabled());
}

// Each row gives the starting state, the clicks and the pick, then the selection expected before
// OK and the values the dialog reports after OK.
void TestPortDialog::checkBoxAndSelection_data() {
    QTest::addColumn<bool>("autoport");
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("toggles");    // clicks on the check box
    QTest::addColumn<int>("pick");       // list index chosen by the user, -1: none
    QTest::addColumn<int>("shownIndex"); // selection before OK
    QTest::addColumn<bool>("autoAfter");
    QTest::addColumn<int>("portAfter");

    QTest::newRow("auto on: list off, no selection") << true << 5 << 0 << -1 << -1 << true << 5;
    QTest::newRow("auto off: configured port selected") << false << 5 << 0 << -1 << 0 << false << 5;
    // Port 4 has no item of its own, so the dialog settles on the first item whose text continues
    // from COM4, which is COM40 at index 1, and OK reports port 40.
    QTest::newRow("prefix: port 4 selects COM40") << false << 4 << 0 << -1 << 1 << false << 40;
    // Port 7 matches no item and no prefix, so nothing is selected, and OK still reports the
    // configured 7.
    QTest::newRow("no match: no selection, port kept") << false << 7 << 0 << -1 << -1 << false << 7;
    QTest::newRow("user picks COM40") << false << 5 << 0 << 1 << 1 << false << 40;
    QTest::newRow("tick: auto on, port kept") << false << 5 << 1 << -1 << -1 << true << 5;
    // Auto search starts on with port 40; one click turns it off, enables the list and selects
    // COM40, at index 1.
    QTest::newRow("untick: configured port selected") << true << 40 << 1 << -1 << 1 << false << 40;
}

void TestPortDialog::checkBoxAndSelection() {
    QFETCH(bool, autoport);
    QFETCH(int, configured);
    QFETCH(int, toggles);
    QFETCH(int, pick);
    QFETCH(int, shownIndex);
    QFETCH(bool, autoAfter);
    QFETCH(int, portAfter);

    PortDlg dialog(m_language, autoport, configured, nullptr);
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("autoSearchPortCheck"));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("portBox"));
    // Shows the dialog so that the simulated mouse clicks reach real widgets.
    dialog.show();
    QCOMPARE(check->isChecked(), autoport);
    QCOMPARE(list->isEnabled(), !autoport);
    for (int i = 0; i < toggles; ++i) {
        // Clicks 6 pixels in from the left edge at half the height, which lands on the box's
        // indicator rather than on its text.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    // The list stays enabled exactly while auto search is off, whatever number of clicks came
    // before.
    QCOMPARE(list->isEnabled(), !check->isChecked());
    if (pick >= 0) {
        // Sets the index directly, as a user's choice would, before OK is pressed.
        list->setCurrentIndex(pick);
    }
    QCOMPARE(list->currentIndex(), shownIndex);
    // Pressing OK must accept the dialog; only then are AutoPort and Port read back.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.AutoPort(), autoAfter);
    QCOMPARE(dialog.Port(), portAfter);
}

QTEST_MAIN(TestPortDialog)
#include "port_dialog.moc"
