// The radio information view: the range shown for an image, the limits it sets, and
// a range change rewriting the image (1 KB: identification, limits and channels;
// 8 KB: the whole image from the range's factory file, kept as the new default).

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "app/program_app.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "radio/field_codecs.h"
#include "radio/program_doc.h"
#include "util/file_io.h"
#include "views/program_view.h"

using namespace torvak;
using namespace torvak::test;

namespace {

/// A started program whose radio information view is open.
struct Program : CStartedProgram {
    using CStartedProgram::CStartedProgram;
    explicit Program(const std::string& disp, const std::string& other)
        : CStartedProgram(disp, {other}) {}
    CProgramView* View() const { return ViewAt<CProgramView>(0); }
    QComboBox* List(const char* name) const {
        return View()->findChild<QComboBox*>(QString::fromLatin1(name));
    }
};

} // namespace

class TestProgramView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void smallRangeChange_data();
    void smallRangeChange();
    void largeRangeChange_data();
    void largeRangeChange();
    void dateAndBroadcastLimits();
    void modelChoiceRestarts();
};

void TestProgramView::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestProgramView::smallRangeChange_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK rewrites the image") << true;
    QTest::newRow("Cancel changes nothing") << false;
}

void TestProgramView::smallRangeChange() {
    QFETCH(bool, confirm);
    Program program("Q5PLUS");
    QVERIFY(program.started);
    CProgramDoc* doc = program.app.Doc();
    QComboBox* list = program.List("frequencyRangeBox");
    // The installed default image carries the first range of the language file.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(doc->Limits().bandLower, 40000000);
    QCOMPARE(doc->Limits().bandUpper, 47000000);
    const Image before = doc->RadioImage();

    program.watcher.SetBoxButton(confirm ? QMessageBox::Ok : QMessageBox::Cancel);
    program.View()->ChooseSmallRange(1); // VHF 136-174 MHz
    QCOMPARE(program.watcher.boxes.size(), 1u);
    QVERIFY(program.watcher.boxes[0].text.startsWith(QStringLiteral("Changing the frequency")));
    QCOMPARE(program.watcher.boxes[0].caption, QStringLiteral("Q5PLUS"));
    if (!confirm) {
        QCOMPARE(doc->RadioImage(), before);
        QCOMPARE(list->currentIndex(), 0);
        return;
    }
    QCOMPARE(QString::fromStdString(FormatDigits(doc->RadioImage(), 0x3D0, 0, 16)),
             QStringLiteral("313501FF9001E001"));
    QCOMPARE(doc->Limits().bandLower, 13600000);
    QCOMPARE(doc->Limits().bandUpper, 17400000);
    QCOMPARE(list->currentIndex(), 1);
    // The channels were rewritten for the new band: channel 1 now lies in it.
    QVERIFY(!std::equal(before.begin() + 0x10, before.begin() + 0x300,
                        doc->RadioImage().begin() + 0x10));
    QVERIFY(doc->IsModified());

    // Choosing the range the image already has asks nothing.
    program.View()->ChooseSmallRange(1);
    QCOMPARE(program.watcher.boxes.size(), 1u);
}

void TestProgramView::largeRangeChange_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("OK loads the range's image") << true;
    QTest::newRow("Cancel changes nothing") << false;
}

void TestProgramView::largeRangeChange() {
    QFETCH(bool, confirm);
    Program program("Q7PLUS");
    QVERIFY(program.started);
    CProgramDoc* doc = program.app.Doc();
    QComboBox* list = program.List("largeRangeBox");
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->currentIndex(), 0); // code "88": UHF 400-470 MHz
    const Image before = doc->RadioImage();
    const std::string defaultPath = program.folder.Path() + "/m3/default.dat";
    const auto defaultBefore = ReadWholeFile(defaultPath);
    QVERIFY(defaultBefore.has_value());

    program.watcher.SetBoxButton(confirm ? QMessageBox::Ok : QMessageBox::Cancel);
    program.View()->ChooseLargeRange(2); // VHF 136-174 MHz, file vhf_136_174
    QCOMPARE(program.watcher.boxes.size(), 1u);
    QCOMPARE(program.watcher.boxes[0].caption, QStringLiteral("Warning"));
    if (!confirm) {
        QCOMPARE(doc->RadioImage(), before);
        QCOMPARE(ReadWholeFile(defaultPath), defaultBefore);
        return;
    }
    const auto variant = ReadWholeFile(program.folder.Path() + "/m3/vhf_136_174.dat");
    QVERIFY(variant.has_value() && variant->size() == kDataFileSize);
    QVERIFY(std::equal(doc->RadioImage().begin(), doc->RadioImage().end(),
                       variant->begin() + kHeaderSize));
    QCOMPARE(ReadWholeFile(defaultPath), variant); // the next New starts from this range
    QVERIFY(!doc->IsModified());
    QCOMPARE(list->currentIndex(), 2);
    QCOMPARE(doc->Limits().bandLower, 13600000);
    QCOMPARE(doc->Limits().bandUpper, 17400000);
}

void TestProgramView::dateAndBroadcastLimits() {
    Program program("Q7PLUS");
    QVERIFY(program.started);
    CProgramDoc* doc = program.app.Doc();
    auto* date = program.View()->findChild<QLineEdit*>(QStringLiteral("lastProgramDateEdit"));
    QCOMPARE(date->text(), QString()); // never written to a radio
    Image& image = doc->RadioImage();
    image[0x1920] = 0x26;
    image[0x1921] = 0x20;
    image[0x1922] = 0x12;
    image[0x1923] = 0x09;
    image[0x1901] = static_cast<std::uint8_t>((image[0x1901] & ~0x06) | (2 << 1)); // band 2
    program.app.Editor().NoteChanged();
    QCOMPARE(date->text(), QStringLiteral("2026-12-09"));
    QCOMPARE(doc->Limits().fmLower, 6500000);
    QCOMPARE(doc->Limits().fmUpper, 7600000);
    // A fractional limit is read in decimal, not rounded through a binary fraction.
    image[0x1881] = 0x00; // PMR446: 446 .. 446.2 MHz
    program.app.Editor().NoteChanged();
    QCOMPARE(doc->Limits().bandUpper, 44620000);
}

// Choosing another model stores it and starts the program anew (here the built
// program, which quits once its window is shown); the same model does nothing.
void TestProgramView::modelChoiceRestarts() {
    const QString program = QStringLiteral(TORVAK_APP_DIR "/torvak-cps");
    if (!QFileInfo::exists(program)) {
        QSKIP("torvak-cps is not built");
    }
    Program running("Q5PLUS", "Q7PLUS");
    QVERIFY(running.started);
    running.app.SetRestartProgram(program);
    const std::string report = running.folder.Path() + "/probe.txt";
    qputenv("TORVAK_STARTUP_PROBE", QByteArray::fromStdString(report));
    QComboBox* models = running.List("modelBox");
    QCOMPARE(models->count(), 2);
    QCOMPARE(models->currentText(), QStringLiteral("Q5PLUS"));

    running.View()->ChooseModel(models->findText(QStringLiteral("Q5PLUS")));
    QVERIFY(running.app.Frame()->isVisible());
    QVERIFY(!running.app.Restarting());

    running.View()->ChooseModel(models->findText(QStringLiteral("Q7PLUS")));
    QVERIFY(running.app.Restarting());
    QVERIFY(!running.app.Frame()->isVisible()); // no save question, no closing steps
    QVERIFY(running.folder.Read("setting.xml").find("<disp>Q7PLUS</disp>") != std::string::npos);
    // The new instance runs with the Q7PLUS language file.
    QTRY_VERIFY_WITH_TIMEOUT(
        running.folder.Read("probe.txt").find("TORVAK Q7PLUS") != std::string::npos, 20000);
    qunsetenv("TORVAK_STARTUP_PROBE");
}

QTEST_MAIN(TestProgramView)
#include "program_view.moc"
