// Language texts on forms, the About box, the password change and the language
// dialog applied to the whole main window.

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/about_dlg.h"
#include "app/new_password.h"
#include "app/password.h"
#include "app/program_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "gui_test_support.h"
#include "text/dialog_texts.h"
#include "text/text_catalogue.h"
#include "xml/xml_document.h"

using namespace torvak;
using namespace torvak::test;

namespace {

// Leaves the parsed document entered into its first element, the <lang> root in each caller, which
// is the position the callers pass it on in.
void Parse(XmlDocument& doc, const std::string& text) {
    doc.LoadFromString(text);
    doc.RewindAll();
    doc.FindElement();
    doc.EnterElement();
}

// The click is queued rather than made directly, so it runs from the event loop once the dialog is
// up and waiting, not inside the code that is showing it.
void Click(QDialog* dialog, const char* name) {
    QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QString::fromLatin1(name)), "click",
                              Qt::QueuedConnection);
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void applyDialogTexts();
    void aboutBox();
    void passwordChange_data();
    void passwordChange();
    void languageDialogRelabelsEverything();
};

// Points XDG_CONFIG_HOME at a static temporary folder that lasts the whole run, so settings the
// program writes stay out of the user's configuration.
void TestDialogs::initTestCase() {
    static CTempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.Path()));
}

// Keys are named id_ plus the number in a widget's ctrlId property, and the last argument picks
// the caption key: here 7 selects id_7 for the window title. display="hide" hides a control
// whether or not the key has text, but text is applied only when the key carries some.
void TestDialogs::applyDialogTexts() {
    XmlDocument doc;
    Parse(doc, "<lang><SEC><id_7>Caption</id_7><id_10>Two\\nlines</id_10>"
               "<id_11 display=\"hide\"/><id_12 display=\"hide\">Shown text</id_12>"
               "<id_13></id_13></SEC></lang>");
    QWidget form;
    QWidget inner(&form); // controls nested in a layout widget are found too
    QLabel a(QStringLiteral("a"), &inner);
    QLabel b(QStringLiteral("b"), &form);
    QPushButton c(QStringLiteral("c"), &form);
    QLabel d(QStringLiteral("d"), &form);
    QLabel e(QStringLiteral("e"), &form);
    a.setProperty("ctrlId", 10);
    b.setProperty("ctrlId", 11);
    c.setProperty("ctrlId", 12);
    d.setProperty("ctrlId", 13);
    e.setProperty("ctrlId", 14);
    form.setWindowTitle(QStringLiteral("Built in"));
    form.show();
    // The form's children are found through the nested layout widget as well as directly.
    ApplyDialogTexts(doc, "SEC", &form, 7);
    QCOMPARE(form.windowTitle(), QStringLiteral("Caption"));
    QCOMPARE(a.text(), QStringLiteral("Two\\nlines")); // taken literally
    QCOMPARE(b.text(), QStringLiteral("b"));           // hidden, built-in text kept
    QVERIFY(b.isHidden());
    QCOMPARE(c.text(), QStringLiteral("Shown text"));
    QVERIFY(c.isHidden());
    QCOMPARE(d.text(), QStringLiteral("d")); // empty key: built-in text
    QVERIFY(!d.isHidden());
    QCOMPARE(e.text(), QStringLiteral("e")); // no key at all
    // A section that is not in the document changes nothing, so the title stays "Caption" from the
    // first call rather than going back to "Built in".
    ApplyDialogTexts(doc, "MISSING", &form, 7);
    QCOMPARE(form.windowTitle(), QStringLiteral("Caption"));
}

// The version label joins the id_1024 text with the program's version, and the extra note label
// stays hidden although the section holds an id_1090 key.
void TestDialogs::aboutBox() {
    XmlDocument doc;
    Parse(doc, "<lang><DLG_ABOUT><id_100>About it</id_100><id_1024>Version</id_1024>"
               "<id_1090>Never</id_1090></DLG_ABOUT></lang>");
    CAboutDlg about(doc, nullptr);
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About it"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("versionLabel"))->text(),
             QStringLiteral("Version 1.1.23"));
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("extraNoteLabel"))->isHidden());
}

// An empty message means no box is expected; stored says whether setting.xml must gain the new
// scrambled password.
void TestDialogs::passwordChange_data() {
    QTest::addColumn<QString>("oldTyped");
    QTest::addColumn<QString>("newTyped");
    QTest::addColumn<QString>("confirmTyped");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<bool>("stored");

    // No pwd_freq in the settings: the default password is the old one.
    QTest::newRow("default password accepted") << "VQEDLNX3M8"
                                               << "new1"
                                               << "new1"
                                               << "" << true;
    QTest::newRow("confirmation differs")
        << "VQEDLNX3M8"
        << "new1"
        << "new2"
        << "The new password and its confirmation do not match." << false;
    // The old password here differs only in letter case, so the check is case-sensitive.
    QTest::newRow("wrong old password") << "vqedlnx3m8"
                                        << "new1"
                                        << "new1"
                                        << "The password is wrong." << false;
    // The edit keeps a new password within 14 characters.
    QTest::newRow("cut to 14") << "VQEDLNX3M8"
                               << "abcdefghijklmnopq"
                               << "abcdefghijklmnopq"
                               << "" << true;
}

void TestDialogs::passwordChange() {
    QFETCH(QString, oldTyped);
    QFETCH(QString, newTyped);
    QFETCH(QString, confirmTyped);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    // The settings hold no pwd_freq entry, and the program starts at password state 0.
    CAppFolder folder("<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>Q5PLUS</disp>"
                      "<lang>en</lang></CONFIG></setting>\n");
    folder.CopyData("lang_Q5PLUS_en.xml");
    CModalWatcher watcher;
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    QCOMPARE(app.PasswordState(), 0);

    // The dialog is shown non-modally, so typing and the OK click run directly; only the message
    // boxes it raises reach the watcher.
    CNewPassword dialog(app.State(), app.Frame());
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("oldPasswordEdit")), oldTyped);
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("overwritePasswordEdit")),
                     newTyped);
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("confirmationEdit")),
                     confirmTyped);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    // The box may appear only after events are processed, so the count is polled.
    QTRY_COMPARE(int(watcher.boxes.size()), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(watcher.boxes[0].text, message);
    }
    // A mismatch or a wrong old password keeps the dialog open (nothing typed is lost); a
    // stored password closes it.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
    const std::string settings = folder.Read("setting.xml");
    // Only the first 14 characters typed are expected in storage: in the "cut to 14" row, 17
    // letters are typed and the scramble of "abcdefghijklmn" must follow "<pwd_freq>". A search
    // for this prefix is used instead of comparing the whole file.
    const std::string expected = "<pwd_freq>" + ScramblePassword(newTyped.left(14).toStdString());
    QCOMPARE(settings.find(expected) != std::string::npos, stored);
    // The running program keeps the password it started with.
    QCOMPARE(app.State().FrequencyPassword(), std::string(kDefaultPassword));
}

// onDialog runs when the language dialog opens: it records every offered name, selects Deutsch and
// queues the OK click, so RunCommand returns with the new language in place.
void TestDialogs::languageDialogRelabelsEverything() {
    CAppFolder folder("<?xml version=\"1.0\"?>\n<setting><CONFIG><disp>Q5PLUS</disp>"
                      "<lang>en</lang></CONFIG></setting>\n");
    folder.CopyData("lang_Q5PLUS_en.xml");
    folder.CopyData("lang_Q5PLUS_de.xml");
    folder.CopyData("lang_Q7PLUS_en.xml"); // another family: not offered
    CModalWatcher watcher;
    QStringList offered;
    watcher.onDialog = [&](QDialog* dialog) {
        auto* names = dialog->findChild<QComboBox*>(QStringLiteral("languageBox"));
        for (int i = 0; i < names->count(); ++i) {
            offered << names->itemText(i);
        }
        names->setCurrentIndex(names->findText(QStringLiteral("Deutsch")));
        Click(dialog, "okButton");
    };
    CProgramApp app;
    QVERIFY(app.Start({QStringLiteral("--app-dir"), folder.QPath()}, "torvak-cps"));
    CMainFrame* frame = app.Frame();
    // The English text is checked first, so the German comparison below shows a real change.
    QCOMPARE(frame->MenuAction(cmd::kNew)->text(), QStringLiteral("&New\tCtrl+N"));
    frame->RunCommand(cmd::kLanguage);
    QCOMPARE(offered, QStringList({QStringLiteral("Deutsch"), QStringLiteral("English")}));
    QCOMPARE(frame->MenuAction(cmd::kNew)->text(), QStringLiteral("&Neu\tStrg+N"));
    // The program's own commands follow the language too.
    QCOMPARE(frame->MenuAction(cmd::kCompareWithRadio)->text(),
             QStringLiteral("Mit Funkgerät &vergleichen..."));
    QCOMPARE(frame->UndoAction()->text(), QStringLiteral("&Rückgängig"));
    QCOMPARE(frame->StatusText(), QStringLiteral("Bereit"));
    QCOMPARE(frame->findChild<QDockWidget*>()->windowTitle(), QStringLiteral("Navigationsleiste"));
    QCOMPARE(app.State().LanguageCode(), std::string("de"));
    // setting.xml is read after Exit, and the chosen language code is expected there at that
    // point.
    app.Exit();
    QVERIFY(folder.Read("setting.xml").find("<lang>de</lang>") != std::string::npos);
}

QTEST_MAIN(TestDialogs)
#include "dialogs.moc"
