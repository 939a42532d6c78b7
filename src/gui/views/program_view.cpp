#include "views/program_view.h"

#include <QMessageBox>

#include <QComboBox>
#include <QKeyEvent>

#include <optional>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "radio/band_range.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"
#include "settings/document_limits.h"
#include "text/dialog_texts.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "ui_form_101_program_view.h"

namespace torvak {

namespace {

/// One item of a range list with its attributes.
struct RangeEntry {
    std::string data;
    std::string file;
};

/// The item at `position` of the "item" keys of `section`; nullopt when there is none.
std::optional<RangeEntry> RangeAt(XmlDocument& language, const char* section, int position) {
    int k = 0;
    for (std::string t = LoadText(language, section, "item", ""); !t.empty();
         t = LoadNextText(language, "item", ""), ++k) {
        if (k == position) {
            return RangeEntry{language.ChildAttribute("data"), language.ChildAttribute("file")};
        }
    }
    return std::nullopt;
}

/// Fills `list` with the "item" texts of `section` and selects the one whose text is the
/// image's range (none when the image's range is not listed).
void FillRangeList(QComboBox* list, XmlDocument& language, const char* section,
                   const std::optional<BandRange>& current) {
    list->clear();
    int selected = -1;
    int k = 0;
    for (std::string t = LoadText(language, section, "item", ""); !t.empty();
         t = LoadNextText(language, "item", ""), ++k) {
        list->addItem(Q(t));
        if (selected < 0 && current && current->label == t) {
            selected = k;
        }
    }
    list->setCurrentIndex(selected);
}

} // namespace

CProgramView::CProgramView(CProgramApp& app)
    : m_app(app), m_ui(std::make_unique<Ui::FormProgramView>()) {
    m_ui->setupUi(this);
    // A model change restarts the program: only a deliberate choice in the opened list may
    // start it, never a wheel turn or an arrow key passing over the closed list.
    m_ui->modelBox->installEventFilter(this);
    m_ui->modelBox->setFocusPolicy(Qt::StrongFocus);
    // activated: only a user's choice, never the selection a refresh makes.
    connect(m_ui->modelBox, &QComboBox::activated, this, &CProgramView::ChooseModel);
    connect(m_ui->frequencyRangeBox, &QComboBox::activated, this, &CProgramView::ChooseSmallRange);
    connect(m_ui->largeRangeBox, &QComboBox::activated, this, &CProgramView::ChooseLargeRange);
}

CProgramView::~CProgramView() = default;

void CProgramView::FirstShow() {
    Refresh();
    FillModelList();
}

void CProgramView::Refresh() {
    ApplyDialogTexts(m_app.Language(), "VIEW_MODEL", this, kDialogId);
    CProgramDoc* doc = m_app.Doc();
    if (doc == nullptr) {
        return;
    }
    const int model = doc->ModelIndex();
    m_ui->lastProgramDateEdit->setText(
        Q(FormatDate(doc->RadioImage(), ProgrammingDateOffset(model))));
    const std::optional<BandRange> range =
        ImageBandRange(doc->RadioImage(), model, m_app.Language());
    if (IsLargeModel(model)) {
        FillRangeList(m_ui->largeRangeBox, m_app.Language(), "MODEL2", range);
    } else {
        FillRangeList(m_ui->frequencyRangeBox, m_app.Language(), "FREQRANGE", range);
    }
}

bool CProgramView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->modelBox) {
        if (event->type() == QEvent::Wheel) {
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool opensList = key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                                   ((key->modifiers() & Qt::AltModifier) &&
                                    (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
            const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                               key->key() == Qt::Key_Escape;
            // Arrows, paging and type-ahead would pick another model without opening the list.
            if (!opensList && !moves) {
                return true;
            }
        }
    }
    return CEditorView::eventFilter(watched, event);
}

void CProgramView::ShowCurrentModel() {
    const int current =
        m_ui->modelBox->findText(Q(m_app.State().DisplayModel()), Qt::MatchFixedString);
    m_ui->modelBox->setCurrentIndex(current);
}

void CProgramView::FillModelList() {
    const QString current = Q(m_app.State().DisplayModel());
    m_ui->modelBox->clear();
    for (const std::string& path : ListLanguageFiles(m_app.State().ProgramDir())) {
        XmlDocument doc;
        doc.OpenAtRoot(path);
        const QString name = Q(LoadText(doc, "CONFIG", "disp", ""));
        if (m_ui->modelBox->findText(name, Qt::MatchFixedString) >= 0) {
            continue; // listed already (names compare without regard to case)
        }
        m_ui->modelBox->addItem(name);
        if (name == current) {
            m_ui->modelBox->setCurrentIndex(m_ui->modelBox->count() - 1);
        }
    }
}

void CProgramView::ChooseModel(int index) {
    if (index < 0) {
        return;
    }
    const std::string chosen = S(m_ui->modelBox->itemText(index));
    if (chosen == m_app.State().DisplayModel()) {
        return;
    }
    for (const std::string& path : ListLanguageFiles(m_app.State().ProgramDir())) {
        XmlDocument doc;
        doc.OpenAtRoot(path);
        if (LoadText(doc, "CONFIG", "disp", "") == chosen) {
            if (!m_app.RestartWithModel(chosen)) {
                ShowCurrentModel(); // cancelled: the list shows the model in use again
            }
            return;
        }
    }
}

bool CProgramView::Ask(const std::string& text, const std::string& caption, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, Q(caption), Q(text),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void CProgramView::ChooseSmallRange(int index) {
    CProgramDoc* doc = m_app.Doc();
    XmlDocument& language = m_app.Language();
    const auto entry = RangeAt(language, "FREQRANGE", index);
    const int model = doc != nullptr ? doc->ModelIndex() : 0;
    if (doc != nullptr && entry &&
        entry->data != FormatDigits(doc->RadioImage(), kSmallIdentOffset, 0, kSmallIdentDigits) &&
        Ask(LoadText(language, "VIEW_MODEL", "bandnew", ""),
            LoadText(language, "CONFIG", "disp", ""), false)) {
        const std::string digits = entry->data;
        m_app.Editor().Edit(m_ui->frequencyRangeLabel->text(), [&](Image& image, std::string*) {
            ParseDigits(digits, image, kSmallIdentOffset, 0);
            // The channels start again inside the new band.
            ModelLimits limits = ComputeImageLimits(image, model, language).limits;
            ApplyModelProfile(kProfileChannels | kProfileFirstChannel, model, image, limits,
                              language);
            return true;
        });
    }
    Refresh(); // also after Cancel: the list shows the stored range again
}

void CProgramView::ChooseLargeRange(int index) {
    CProgramDoc* doc = m_app.Doc();
    XmlDocument& language = m_app.Language();
    if (doc != nullptr && Ask(LoadText(language, "VIEW_MODEL", "dataini", ""),
                              LoadText(language, "VIEW_MODEL", "s_warn", ""), true)) {
        if (const auto entry = RangeAt(language, "MODEL2", index)) {
            const Image before = doc->RadioImage();
            // Failures are silent: a missing variant file loads nothing.
            if (doc->LoadVariantImage(entry->file).loaded) {
                m_app.Editor().Replaced(m_ui->frequencyRangeLabel->text(), before);
            }
        }
    }
    Refresh();
}

} // namespace torvak
