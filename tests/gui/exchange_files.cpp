// Channel lists and the YAML text form in the window: an import shows what fits, applies
// it as one undoable step and leaves out what the radio cannot hold; the text form saved
// from a document opens as the same bytes.

#include <QUndoStack>
#include <QtTest>

#include "app/exchange_files.h"
#include "gui_test_support.h"
#include "radio/program_doc.h"

using namespace torvak;
using namespace torvak::test;

namespace {

const char* const kHeader = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                            "DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,"
                            "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

std::string Row(int location, const char* frequency) {
    return std::to_string(location) + ",," + frequency +
           ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\n";
}

} // namespace

class TestExchangeFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void importTakesWhatFitsAsOneStep_data();
    void importTakesWhatFitsAsOneStep();
    void textFormRoundTrip();
};

void TestExchangeFiles::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

void TestExchangeFiles::importTakesWhatFitsAsOneStep_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("applied");
    QTest::newRow("Apply") << int(QMessageBox::Apply) << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
}

void TestExchangeFiles::importTakesWhatFitsAsOneStep() {
    QFETCH(int, answer);
    QFETCH(bool, applied);
    CStartedProgram program("Q5PLUS");
    QVERIFY(program.started);
    program.app.State().RaisePasswordState(kPasswordFrequency);
    CProgramDoc* doc = program.app.Doc();
    // Row 2 lies on 52 MHz, outside the image's band: it is left out, the others are taken.
    program.folder.Write("list.csv", std::string(kHeader) + Row(5, "440.125000") +
                                         Row(6, "52.525000") + Row(7, "441.250000"));
    const Image before = doc->RadioImage();
    program.watcher.SetBoxButton(static_cast<QMessageBox::StandardButton>(answer));
    const bool changed = CExchangeFiles::ImportCsvFile(
        program.app, program.folder.QPath() + QStringLiteral("/list.csv"));
    QCOMPARE(changed, applied);
    QCOMPARE(program.watcher.boxes.size(), 1u);
    QVERIFY(program.watcher.boxes[0].text.startsWith(QStringLiteral("2 of 3 rows")));
    QUndoStack& stack = program.app.Editor().UndoStack();
    QCOMPARE(stack.count(), applied ? 1 : 0);
    if (!applied) {
        QVERIFY(doc->RadioImage() == before);
        return;
    }
    const Image after = doc->RadioImage();
    QVERIFY(after != before);
    stack.undo();
    QVERIFY(doc->RadioImage() == before);
    stack.redo();
    QVERIFY(doc->RadioImage() == after);
}

void TestExchangeFiles::textFormRoundTrip() {
    CStartedProgram program("Q7PLUS");
    QVERIFY(program.started);
    program.app.Editor().Edit(QStringLiteral("Squelch"), [](Image& image, std::string*) {
        image[0x1883] = 0x03;
        return true;
    });
    const Image saved = program.app.Doc()->RadioImage();
    const QString path = program.folder.QPath() + QStringLiteral("/radio.yaml");
    QString error;
    QVERIFY2(CExchangeFiles::SaveTextForm(program.app, path, error), qPrintable(error));
    QVERIFY(program.app.Doc()->IsModified()); // the text is a copy; the document is unsaved

    program.watcher.SetBoxButton(QMessageBox::No); // discard at the save question
    QVERIFY(program.app.OpenDataFile(path));
    QVERIFY(program.app.Doc()->RadioImage() == saved);
    QCOMPARE(program.app.Doc()->Title(), std::string("radio"));
    QVERIFY(program.app.Doc()->Path().empty()); // Save asks where the data file goes

    // A text that is not YAML is refused and changes nothing.
    program.folder.Write("bad.yaml", "model: [unclosed\n");
    const Image open = program.app.Doc()->RadioImage();
    program.app.Doc()->TakeSnapshot();
    QVERIFY(!program.app.OpenDataFile(program.folder.QPath() + QStringLiteral("/bad.yaml")));
    QVERIFY(program.app.Doc()->RadioImage() == open);
}

QTEST_MAIN(TestExchangeFiles)
#include "exchange_files.moc"
