// Program/Detect Radio… against a simulated radio: the model that answered is named, and a
// radio of another model brings the offer to switch to it, which the user may decline.

#include <QLabel>
#include <QtTest>

#include "gui_test_support.h"
#include "link/detect_dlg.h"
#include "port_dir.h"
#include "sim_process.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// The port number the simulator is started under and the program is set to use; each detection is
// expected to report this same number back in its result.
constexpr int kCom = 6;

} // namespace

class TestDetectRadio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namesTheRadioAndOffersTheSwitch_data();
    void namesTheRadioAndOffersTheSwitch();
    void silentPortSaysSo();
};

// A static temporary folder outlives every test function, so the XDG_CONFIG_HOME it is pointed at
// stays valid for the whole run and settings the program writes there stay out of the user's own
// configuration.
void TestDetectRadio::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

// Each row pairs the simulator's --model number with the name the label must show; answer is the
// button pressed on a message box and only matters in rows where a box is offered.
void TestDetectRadio::namesTheRadioAndOffersTheSwitch_data() {
    QTest::addColumn<int>("radioModel");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("same model: no offer")
        << 1 << int(QMessageBox::Yes) << "Q5PLUS" << false << false;
    QTest::newRow("other model, declined")
        << 3 << int(QMessageBox::No) << "Q7PLUS" << true << false;
    QTest::newRow("other model, accepted")
        << 3 << int(QMessageBox::Yes) << "Q7PLUS" << true << true;
}

void TestDetectRadio::namesTheRadioAndOffersTheSwitch() {
    QFETCH(int, radioModel);
    QFETCH(int, answer);
    QFETCH(QString, named);
    QFETCH(bool, offered);
    QFETCH(bool, restarts);
    CPortDir ports;
    CSimProcess sim({"--model", std::to_string(radioModel), "--port-dir", ports.Path(), "--com",
                     std::to_string(kCom)});
    QVERIFY(sim.Started());
    CStartedProgram program("Q5PLUS", {"Q7PLUS"});
    QVERIFY(program.started);
    // /bin/true exits at once, so accepting the switch leaves the Restarting() flag as the thing
    // to check.
    program.app.SetRestartProgram(QStringLiteral("/bin/true"));
    program.app.State().SetAutoPort(0);
    program.app.State().SetPort(kCom);
    program.watcher.SetBoxButton(static_cast<QMessageBox::StandardButton>(answer));

    CDetectDlg dialog(program.app, program.app.Frame());
    dialog.show();
    dialog.Start();
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("detectText"));
    // Detection runs while the event loop turns, so the label is polled for up to 20 seconds until
    // it starts with "A ", meaning a radio answered.
    QTRY_VERIFY_WITH_TIMEOUT(text->text().startsWith(QStringLiteral("A ")), 20000);
    QVERIFY2(text->text().contains(named + QStringLiteral(" (model")), qPrintable(text->text()));
    QCOMPARE(dialog.Result().portNumber, kCom);
    // Exactly one box is expected when the answering model differs from the started Q5PLUS, none
    // when it matches.
    QCOMPARE(program.watcher.boxes.size(), offered ? 1u : 0u);
    if (offered) {
        QVERIFY(program.watcher.boxes[0].text.contains(QStringLiteral("Switch to Q7PLUS?")));
    }
    QCOMPARE(program.app.Restarting(), restarts);
}

// With the silence fault the simulator never answers, so the label must end on "No radio answered"
// and no switch is offered.
void TestDetectRadio::silentPortSaysSo() {
    CPortDir ports;
    CSimProcess sim({"--model", "0", "--fault", "silence", "--port-dir", ports.Path(), "--com",
                     std::to_string(kCom)});
    QVERIFY(sim.Started());
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    program.app.State().SetAutoPort(0);
    program.app.State().SetPort(kCom);
    CDetectDlg dialog(program.app, program.app.Frame());
    dialog.show();
    dialog.Start();
    auto* text = dialog.findChild<QLabel*>(QStringLiteral("detectText"));
    QTRY_VERIFY_WITH_TIMEOUT(text->text().startsWith(QStringLiteral("No radio answered")), 20000);
    QVERIFY(program.watcher.boxes.empty());
}

QTEST_MAIN(TestDetectRadio)
#include "detect_radio.moc"
