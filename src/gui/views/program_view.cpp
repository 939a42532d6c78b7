#include "views/program_view.h"

#include <QMessageBox>

#include <cstdio>
#include <limits>
#include <optional>

#include "app/program_app.h"
#include "frame/main_frame.h"
#include "radio/bit_field.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "radio/program_doc.h"
#include "text/dialog_texts.h"
#include "text/language_discovery.h"
#include "text/text_catalogue.h"
#include "ui_form_101_program_view.h"

namespace torvak {

namespace {

// Image fields this view reads or writes.
constexpr int kSmallDate = 0x3A0;   ///< last program date, 1 KB family
constexpr int kLargeDate = 0x1920;  ///< last program date, 8 KB family
constexpr int kRangeDigits = 0x3D0; ///< frequency-range identification, 16 hex digits
constexpr int kRangeDigitCount = 16;
constexpr int kRangeCode = 0x1881;     ///< frequency-range code, 8 KB family
constexpr int kBroadcastBand = 0x1901; ///< bits 1..2: broadcast band selection
constexpr int kBroadcastBandShift = 1;
constexpr int kBroadcastBandWidth = 2;

/// The first two digits of a range identification are the model byte; the match
/// ignores them.
std::string WithoutModelByte(const std::string& digits) {
    return digits.size() >= 2 ? digits.substr(2) : std::string();
}

/// A MHz attribute as 10 Hz units, kept within the limits' integer type.
std::int32_t LimitValue(const std::string& megahertz) {
    const std::int64_t v = FrequencyTextValue(megahertz);
    if (v > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

/// Takes the lower and upper attributes of the current key, each only when present.
void TakeLimits(XmlDocument& language, std::int32_t& lower, std::int32_t& upper) {
    const std::string low = language.ChildAttribute("lower");
    const std::string high = language.ChildAttribute("upper");
    if (!low.empty()) {
        lower = LimitValue(low);
    }
    if (!high.empty()) {
        upper = LimitValue(high);
    }
}

/// One item of a range list with its attributes.
struct RangeEntry {
    std::string data;
    std::string lower;
    std::string upper;
    std::string file;
};

/// The item at `position` of the "item" keys of `section`; nullopt when there is none.
std::optional<RangeEntry> RangeAt(XmlDocument& language, const char* section, int position) {
    int k = 0;
    for (std::string t = LoadText(language, section, "item", ""); !t.empty();
         t = LoadNextText(language, "item", ""), ++k) {
        if (k == position) {
            return RangeEntry{language.ChildAttribute("data"), language.ChildAttribute("lower"),
                              language.ChildAttribute("upper"), language.ChildAttribute("file")};
        }
    }
    return std::nullopt;
}

} // namespace

CProgramView::CProgramView(CProgramApp& app)
    : m_app(app), m_ui(std::make_unique<Ui::FormProgramView>()) {
    m_ui->setupUi(this);
    // activated: only a user's choice, never the selection a refresh makes.
    connect(m_ui->list_1012, &QComboBox::activated, this, &CProgramView::ChooseModel);
    connect(m_ui->list_1017, &QComboBox::activated, this, &CProgramView::ChooseSmallRange);
    connect(m_ui->list_1049, &QComboBox::activated, this, &CProgramView::ChooseLargeRange);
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
    const bool large = IsLargeModel(doc->ModelIndex());
    m_ui->edit_1018->setText(Q(FormatDate(doc->RadioImage(), large ? kLargeDate : kSmallDate)));
    if (large) {
        RefreshLargeRange(*doc);
    } else {
        RefreshSmallRange(*doc);
    }
}

void CProgramView::RefreshSmallRange(CProgramDoc& doc) {
    XmlDocument& language = m_app.Language();
    m_ui->list_1017->clear();
    const std::string cur =
        WithoutModelByte(FormatDigits(doc.RadioImage(), kRangeDigits, 0, kRangeDigitCount));
    ModelLimits& limits = doc.Limits();
    int k = 0;
    int selected = -1;
    for (std::string t = LoadText(language, "FREQRANGE", "item", ""); !t.empty();
         t = LoadNextText(language, "item", ""), ++k) {
        m_ui->list_1017->addItem(Q(t));
        if (WithoutModelByte(language.ChildAttribute("data")) == cur) {
            selected = k;
            TakeLimits(language, limits.bandLower, limits.bandUpper);
        }
    }
    // No match: no selection, and the limits keep their earlier values.
    m_ui->list_1017->setCurrentIndex(selected);
}

void CProgramView::RefreshLargeRange(CProgramDoc& doc) {
    XmlDocument& language = m_app.Language();
    const Image& image = doc.RadioImage();
    ModelLimits& limits = doc.Limits();
    m_ui->list_1049->clear();
    const std::uint8_t v = image[kRangeCode];
    const int code = (v & 0x80) != 0 ? (v & 0x88) : (v & 0xC8);
    char codeText[3];
    std::snprintf(codeText, sizeof codeText, "%02X", code);
    int k = 0;
    int selected = -1;
    for (std::string t = LoadText(language, "MODEL2", "item", ""); !t.empty();
         t = LoadNextText(language, "item", ""), ++k) {
        m_ui->list_1049->addItem(Q(t));
        if (language.ChildAttribute("data") == codeText) {
            selected = k;
            TakeLimits(language, limits.bandLower, limits.bandUpper);
        }
    }
    m_ui->list_1049->setCurrentIndex(selected);

    const int band = GetBits(image, kBroadcastBand, kBroadcastBandShift, kBroadcastBandWidth);
    // Looked up directly: the attributes must come from that key or from none.
    language.Rewind();
    if (language.FindElement("CHRADIO") && language.FindChild("band_" + std::to_string(band))) {
        TakeLimits(language, limits.fmLower, limits.fmUpper);
    }
}

void CProgramView::FillModelList() {
    const QString current = Q(m_app.State().DisplayModel());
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
}

void CProgramView::ChooseModel(int index) {
    if (index < 0) {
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
    if (doc != nullptr && entry) {
        const std::string cur = FormatDigits(doc->RadioImage(), kRangeDigits, 0, kRangeDigitCount);
        if (entry->data != cur && Ask(LoadText(language, "VIEW_MODEL", "bandnew", ""),
                                      LoadText(language, "CONFIG", "disp", ""), false)) {
            ParseDigits(entry->data, doc->RadioImage(), kRangeDigits, 0);
            ModelLimits& limits = doc->Limits();
            if (!entry->lower.empty()) {
                limits.bandLower = LimitValue(entry->lower);
            }
            if (!entry->upper.empty()) {
                limits.bandUpper = LimitValue(entry->upper);
            }
            doc->ApplyModelProfile(kProfileChannels | kProfileFirstChannel);
        }
    }
    if (CMainFrame* frame = m_app.Frame()) {
        frame->RefreshAllViews(); // also after Cancel: the list shows the stored range again
    }
}

void CProgramView::ChooseLargeRange(int index) {
    CProgramDoc* doc = m_app.Doc();
    XmlDocument& language = m_app.Language();
    if (doc != nullptr && Ask(LoadText(language, "VIEW_MODEL", "dataini", ""),
                              LoadText(language, "VIEW_MODEL", "s_warn", ""), true)) {
        if (const auto entry = RangeAt(language, "MODEL2", index)) {
            // Failures are silent: a missing variant file loads nothing.
            doc->LoadVariantImage(entry->file);
        }
    }
    if (CMainFrame* frame = m_app.Frame()) {
        frame->RefreshAllViews();
    }
}

} // namespace torvak
