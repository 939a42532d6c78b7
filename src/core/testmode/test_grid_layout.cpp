#include "testmode/test_grid_layout.h"

#include "testmode/number_text.h"
#include "text/text_catalogue.h"
#include "xml/xml_document.h"

namespace torvak {

namespace {

constexpr const char* kSection = "TESTMODE";
// Cannot occur in an XML text, so it tells a missing key from an empty one.
const std::string kAbsent("\x01");
// Grids larger than this are a broken language file, not a layout.
constexpr int kMaxCount = 1000;

int ClampCount(int value) {
    return value < 0 ? 0 : (value > kMaxCount ? kMaxCount : value);
}

/// Walks like-named keys of the section: text and one attribute of each, in document order.
template <typename Store>
void WalkKeys(XmlDocument& lang, const char* key, const char* attribute, int count, Store store) {
    bool more = true;
    for (int i = 0; i < count; ++i) {
        std::string text;
        std::string attr;
        if (more) {
            text =
                i == 0 ? LoadText(lang, kSection, key, kAbsent) : LoadNextText(lang, key, kAbsent);
            more = text != kAbsent;
            if (more)
                attr = lang.ChildAttribute(attribute);
            else
                text.clear();
        }
        store(i, text, attr, more);
    }
}

} // namespace

void CTestGridLayout::Load(XmlDocument& lang) {
    m_columns.clear();
    m_rows.clear();
    const int rownum = ClampCount(LoadInt(lang, kSection, "rownum", 0));
    m_colnum = LoadInt(lang, kSection, "colnum", 0);
    const int colnum = ClampCount(m_colnum);

    m_columns.resize(static_cast<std::size_t>(colnum));
    WalkKeys(lang, "col", "width", colnum,
             [this](int i, const std::string& text, const std::string& width, bool found) {
                 TestGridColumn& column = m_columns[static_cast<std::size_t>(i)];
                 column.title = text;
                 column.width =
                     found && !width.empty() ? static_cast<int>(ParseLeadingInt(width)) : -1;
             });
    m_rows.resize(static_cast<std::size_t>(rownum));
    WalkKeys(lang, "item", "data", rownum,
             [this](int i, const std::string& text, const std::string& data, bool) {
                 TestGridRow& row = m_rows[static_cast<std::size_t>(i)];
                 row.label = text;
                 row.type = static_cast<int>(ParseLeadingInt(data));
             });
}

int CTestGridLayout::RowType(int row) const {
    if (row < 1 || row > RowCount())
        return 0;
    return m_rows[static_cast<std::size_t>(row - 1)].type;
}

} // namespace torvak
