#pragma once
// CChannelView: the memory channels of the radio as a table (form 310), one row per
// channel, one column per setting as the language file's CHINFO items say. Cells are
// edited in place; whole rows are copied and pasted as generic CSV text, cut,
// emptied, inserted and moved, each one undo step. The priority channel selector and
// the "Channel Edit" button sit below the grid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "radio/image.h"

#include "views/editor_view.h"

class QAction;

namespace Ui {
class FormChannelView;
}

namespace torvak {

class CChannelGrid;
class CChannelTableModel;
class CProgramApp;

class CChannelView : public CEditorView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 310;

    explicit CChannelView(CProgramApp& app);
    ~CChannelView() override;

    void Refresh() override;
    void FirstShow() override;

    CChannelGrid* Grid() const;
    CChannelTableModel* Model() const { return m_model; }

    /// Channel numbers of the rows that hold a selected cell (the current row when none is
    /// selected), ascending.
    std::vector<int> SelectedChannels() const;

    // Row commands (context menu and shortcuts of the grid).
    void CopyRows();
    void CutRows();
    void PasteRows();
    void ClearRows();
    void InsertRow();
    void MoveRows(int delta);
    /// Opens the channel edit dialog on the current row's channel (channel 1 without one).
    void OpenChannelEdit();
    /// Shows only the rows whose label or any cell contains `text` (case ignored).
    void SetFilter(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateActions();
    void RelabelActions();
    void FillPriorityList();
    void ChoosePriority(int index);
    void ApplyColumnWidths();
    /// The grid's column widths into the language document's CHINFO items.
    void SaveColumnWidths();
    void ApplyFilter();
    /// Runs a row command through the document editor after the frequency password.
    bool EditRows(const QString& label, const std::function<bool(Image&, std::string*)>& change);
    void ShowRefusal(const QString& text);
    QString Text(const char* key) const;
    void SelectChannels(int first, int last);

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormChannelView> m_ui;
    CChannelTableModel* m_model = nullptr;
    int m_shapeRows = -1;
    int m_shapeColumns = -1;
    QString m_filter;
    bool m_filtered = false; ///< some rows may be hidden
    QAction* m_copy = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_clear = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_moveUp = nullptr;
    QAction* m_moveDown = nullptr;
};

} // namespace torvak
