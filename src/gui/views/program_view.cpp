#include "views/program_view.h"

#include "app/program_app.h"
#include "text/dialog_texts.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "ui_form_101_program_view.h"

namespace torvak {

CProgramView::CProgramView(CProgramApp& app)
    : m_app(app), m_ui(std::make_unique<Ui::FormProgramView>()) {
    m_ui->setupUi(this);
    connect(m_ui->list_1012, &QComboBox::activated, this, &CProgramView::OnModelChosen);
}

CProgramView::~CProgramView() = default;

void CProgramView::Refresh() {
    ApplyDialogTexts(m_app.Language(), "VIEW_MODEL", this, kDialogId);
}

void CProgramView::FirstShow() {
    Refresh();
    FillModelList();
}

void CProgramView::FillModelList() {
    const QString current = Q(m_app.State().DisplayModel());
    m_filling = true;
    m_ui->list_1012->clear();
    for (const std::string& path : ListLanguageFiles(m_app.State().ProgramDir())) {
        XmlDocument doc;
        doc.OpenAtRoot(path);
        const QString name = Q(LoadText(doc, "CONFIG", "disp", ""));
        if (m_ui->list_1012->findText(name, Qt::MatchFixedString) >= 0) {
            continue; // listed already (names compare without regard to case)
        }
        m_ui->list_1012->addItem(name);
        if (name == current) {
            m_ui->list_1012->setCurrentIndex(m_ui->list_1012->count() - 1);
        }
    }
    m_filling = false;
}

void CProgramView::OnModelChosen(int index) {
    if (m_filling || index < 0) {
        return;
    }
    const std::string chosen = S(m_ui->list_1012->itemText(index));
    if (chosen == m_app.State().DisplayModel()) {
        return;
    }
    for (const std::string& path : ListLanguageFiles(m_app.State().ProgramDir())) {
        XmlDocument doc;
        doc.OpenAtRoot(path);
        if (LoadText(doc, "CONFIG", "disp", "") == chosen) {
            m_app.RestartWithModel(chosen);
            return;
        }
    }
}

} // namespace torvak
