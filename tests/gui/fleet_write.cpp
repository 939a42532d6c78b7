// Program/Write to Several Radios… against simulated radios: every ticked radio is backed up,
// written and verified at once, one silent radio fails alone, and each result is shown; the
// backup choice carries over to the next batch and the single write.

#include <QCheckBox>
#include <QFileInfo>
#include <QtTest>

#include "gui_test_support.h"
#include "link/fleet_dlg.h"
#include "link/transfer_job.h"
#include "link/wr_dlg.h"
#include "port_dir.h"
#include "sim_process.h"

using namespace torvak;
using namespace torvak::test;

class TestFleetWrite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesEveryRadioAndReportsEach();
};

void TestFleetWrite::initTestCase() {
    static CTempDir config;
    static CTempDir data;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
}

void TestFleetWrite::writesEveryRadioAndReportsEach() {
    CPortDir ports;
    CSimProcess first({"--model", "1", "--port-dir", ports.Path(), "--com", "3"});
    CSimProcess second({"--model", "1", "--port-dir", ports.Path(), "--com", "4"});
    CSimProcess silent(
        {"--model", "1", "--fault", "silence", "--port-dir", ports.Path(), "--com", "5"});
    QVERIFY(first.Started() && second.Started() && silent.Started());
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);

    CFleetDlg dialog(program.app, program.app.Frame());
    dialog.show();
    for (int port : {3, 4, 5}) {
        QVERIFY(dialog.TickPort(port));
    }
    QVERIFY(dialog.StartWrite());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), 60000);
    QCOMPARE(dialog.ResultText(0), QStringLiteral("verified"));
    QCOMPARE(dialog.ResultText(1), QStringLiteral("verified"));
    QVERIFY2(dialog.ResultText(2).startsWith(QStringLiteral("failed")),
             qPrintable(dialog.ResultText(2)));
    // Each written radio was backed up first, into its own file.
    QVERIFY(QFileInfo::exists(dialog.BackupPath(0)));
    QVERIFY(QFileInfo::exists(dialog.BackupPath(1)));
    QVERIFY(dialog.BackupPath(0) != dialog.BackupPath(1));
    QVERIFY(dialog.BackupPath(2).isEmpty());

    // The backup choice is remembered for the next batch and for the single write.
    CFleetDlg next(program.app, program.app.Frame());
    next.SetBackup(false);
    QVERIFY(next.TickPort(3));
    QVERIFY(next.StartWrite());
    QTRY_VERIFY_WITH_TIMEOUT(!next.Running(), 60000);
    QCOMPARE(next.ResultText(0), QStringLiteral("verified"));
    QVERIFY(next.BackupPath(0).isEmpty());
    CFleetDlg again(program.app, program.app.Frame());
    QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("fleetBackup"))->isChecked());
    QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("fleetVerify"))->isChecked());
    CWRDlg single(program.app, kDirectionWrite, program.app.Frame());
    QVERIFY(!single.findChild<QCheckBox*>(QStringLiteral("backupFirst"))->isChecked());
}

QTEST_MAIN(TestFleetWrite)
#include "fleet_write.moc"
