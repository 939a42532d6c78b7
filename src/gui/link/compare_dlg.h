#pragma once
// CCompareDlg: Program/Compare with Radio...: reads the radio (the document stays as it
// is) and lists, field by field, where the radio differs from the open document, so the
// user sees what a write would change before making it. Write to Radio... goes on to the
// write from there.

#include <QDialog>

#include <vector>

#include "exchange/image_diff.h"

class QLabel;
class QStandardItemModel;
class QTableView;

namespace torvak {

class CProgramApp;
class XmlDocument;

class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    /// The dialog's result when the user chose to write next.
    static constexpr int kWriteNext = 3;

    /// Runs the command from the main window.
    static void Run(CProgramApp& app);

    /// Shows `differences` (before: the radio, after: the document) read on `port`.
    CCompareDlg(XmlDocument& language, const std::vector<FieldDifference>& differences,
                const QString& port, QWidget* parent);

    /// The listed rows: place, the radio's text, the document's text.
    int RowCount() const;
    QString Cell(int row, int column) const;
    QString Summary() const;

private:
    QLabel* m_summary = nullptr;
    QStandardItemModel* m_rows = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace torvak
