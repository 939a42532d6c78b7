#pragma once
// CSettingsView: the form views of the radio-wide settings — common settings of
// both families (forms 312 and 344), keys (313), DTMF (314) and the optional menu
// items (346). The form decides the layout; the settings table decides what each
// control stores, through a CSettingBinder.

#include <memory>
#include <string>
#include <vector>

#include "views/editor_view.h"

namespace torvak {

class CProgramApp;
class CSettingBinder;

class CSettingsView : public CEditorView {
    Q_OBJECT
public:
    static constexpr int kCommonSmallForm = 312;
    static constexpr int kCommonLargeForm = 344;
    static constexpr int kKeyForm = 313;
    static constexpr int kDtmfForm = 314;
    static constexpr int kMenuForm = 346;

    /// A view of one of the forms above.
    CSettingsView(CProgramApp& app, int dialogId);
    ~CSettingsView() override;

    void Refresh() override;

    int DialogId() const { return m_dialogId; }
    CSettingBinder& Binder() { return *m_binder; }

    /// Controls of a form that no setting binds, on purpose: spin buttons (they step their
    /// edit) and the controls the form keeps hidden.
    static std::vector<int> UnboundControlIds(int dialogId);

private:
    CProgramApp& m_app;
    int m_dialogId;
    std::string m_section; ///< language section of the captions; empty = the form's own
    std::unique_ptr<CSettingBinder> m_binder;
};

} // namespace torvak
