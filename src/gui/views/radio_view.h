#pragma once
// CRadioView: the FM radio view of the 8 KB family (form 343): the six broadcast
// presets in a grid, and the band and step lists, which the settings binder
// serves like any other list.

#include <memory>

#include "views/editor_view.h"

class QTableView;

namespace torvak {

class CFmPresetModel;
class CProgramApp;
class CSettingBinder;

class CRadioView : public CEditorView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 343;

    explicit CRadioView(CProgramApp& app);
    ~CRadioView() override;

    void Refresh() override;

    CSettingBinder& Binder() { return *m_binder; }
    CFmPresetModel& Presets() { return *m_model; }
    QTableView* Grid() const { return m_grid; }

private:
    CProgramApp& m_app;
    QTableView* m_grid = nullptr;
    CFmPresetModel* m_model = nullptr;
    std::unique_ptr<CSettingBinder> m_binder;
};

} // namespace torvak
