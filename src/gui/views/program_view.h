#pragma once
// CProgramView: the radio information view. It shows the radio family (choosing
// another restarts the program), the frequency range of the image (choosing another
// rewrites the image) and the date of the last write to a radio.

#include <memory>
#include <string>

#include "views/editor_view.h"

namespace Ui {
class FormProgramView;
}

namespace torvak {

class CProgramApp;
class CProgramDoc;

class CProgramView : public CEditorView {
    Q_OBJECT
public:
    static constexpr int kDialogId = 101;

    explicit CProgramView(CProgramApp& app);
    ~CProgramView() override;

    void Refresh() override;
    void FirstShow() override;

    /// A user's choice in the model list (1012), the 1 KB range list (1017) or the
    /// 8 KB range list (1049).
    void ChooseModel(int index);
    void ChooseSmallRange(int index);
    void ChooseLargeRange(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillModelList();
    void ShowCurrentModel();
    bool Ask(const std::string& text, const std::string& caption, bool warning);

    CProgramApp& m_app;
    std::unique_ptr<Ui::FormProgramView> m_ui;
};

} // namespace torvak
