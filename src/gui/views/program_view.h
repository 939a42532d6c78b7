#pragma once
// CProgramView: the radio information view (model, frequency range, last program date).

#include <memory>

#include "views/editor_view.h"

namespace Ui {
class FormProgramView;
}

namespace torvak {

class CProgramApp;

class CProgramView : public CEditorView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 101;

    explicit CProgramView(CProgramApp& app);
    ~CProgramView() override;

    void Refresh() override;
    void FirstShow() override;

private:
    void FillModelList();
    void OnModelChosen(int index);

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormProgramView> m_ui;
    bool m_filling = false;
};

} // namespace torvak
