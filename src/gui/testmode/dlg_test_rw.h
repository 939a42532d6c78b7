#pragma once
// CDlgTestRW: the test mode dialog, the factory's alignment bench in the window.
// The grid shows the document's test-mode block; Read, Write, Online, the files and
// the calibration procedures run in CAlignmentBench, which asks the operator through
// CGuiAlignmentOperator. The test link runs on this thread one short transaction at a
// time and the window repaints between transactions.
//
// Before the first write of alignment values to a radio the dialog saves that radio's
// values, as read when it went on line (or read just before the write), to a backup
// file that is never overwritten.

#include <QDialog>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "radio/image.h"
#include "testmode/gui_alignment_operator.h"
#include "testmode/test_grid_layout.h"
#include "testmode/test_link.h"

namespace Ui {
class FormDlgTestRW;
}

class QCheckBox;
class QModelIndex;
class QTableView;

namespace torvak {

class CAlignmentBench;
class CProgramApp;
class CTestCellDelegate;
class CTestGridModel;

class CDlgTestRW : public QDialog {
    Q_OBJECT
public:
    CDlgTestRW(CProgramApp& app, QWidget* parent);
    ~CDlgTestRW() override;

    /// The buttons and the Online box (the tests call these directly).
    void Read();
    void Write();
    void SetOnline(bool on);
    /// Load and Save without their file dialogs. False when refused (a message was shown).
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    /// A click on a grid cell: off line edits the cell, on line runs the row's procedure.
    void CellClicked(const QModelIndex& index);

    CAlignmentBench& Bench() { return *m_bench; }
    CTestGridModel& Model() { return *m_model; }
    QTableView* Grid() const;
    QCheckBox* OnlineBox() const;
    QString InfoText() const;
    QString SerialText() const;
    int TestChannel() const;
    /// The backup file saved in this dialog, empty before the first.
    QString BackupPath() const { return m_backupPath; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLoadClicked();
    void OnSaveClicked();
    /// A user action starts or ends: controls off and on, the document's views told, the
    /// port the link found kept.
    void BeginAction();
    void EndAction();
    void ShowInfo(const std::string& infoText);
    void RefreshSerial();
    /// The bench read the radio: its values as read are kept for the backup.
    void NoteRadioRead(const std::string& infoText, const Image& image);
    /// Reads the radio's alignment values and information into a scratch image (the document
    /// stays as it is). False (the error shown) when the radio does not answer.
    bool FetchRadioValues();
    /// Saves the backup of the current radio unless it has one already. False (a message
    /// shown) when it could not be saved: then nothing may be written.
    bool EnsureBackup();
    /// Asks before values loaded from another radio's file go to this one.
    bool ConfirmValuesForRadio();
    void ShowError(const QString& text);
    /// A message of the window's own from the language file, else the built-in English one.
    QString Text(const char* key, const char* english) const;
    /// Puts back the image and block of before a step that failed half-way.
    void RestoreDocument(const Image& image, const TestModeBlock& block);

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormDlgTestRW> m_ui;
    CTestGridLayout m_layout;
    TestLinkContext m_link;
    CGuiAlignmentOperator m_operator;
    std::unique_ptr<CAlignmentBench> m_bench;
    std::unique_ptr<CTestGridModel> m_model;
    CTestCellDelegate* m_delegate = nullptr;
    bool m_busy = false;

    /// Each radio's values as first read in this dialog, by RadioIdentity.
    std::map<std::string, TestModeBlock> m_firstReads;
    std::set<std::string> m_backedUp;
    std::string m_currentRadio; ///< the radio last read
    std::string m_valuesFrom;   ///< the radio the block's values belong to, when known
    bool m_valuesFromFile = false;
    QString m_backupPath;
};

} // namespace torvak
