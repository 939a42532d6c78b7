// Checks the shipped language files and settings file against what the program reads from
// them: a missing key is a blank button, a wrong code is a wrong byte in a radio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "text/language_discovery.h"
#include "text/language_keys.h"
#include "text/text_catalogue.h"
#include "xml/xml_document.h"

namespace torvak {
namespace {

namespace fs = std::filesystem;

// Language files and the settings file are read from the source tree, the generated model images
// from the application directory.
const fs::path kDataDir = fs::path(TORVAK_SOURCE_DIR) / "data";
const fs::path kAppDir = fs::path(TORVAK_APP_DIR);
const fs::path kFormsDir = fs::path(TORVAK_SOURCE_DIR) / "src" / "gui" / "resources" / "forms";

// Limits that follow from the image layout.
constexpr int kRecordSize = 16;
constexpr int kFirstRecord1K = 0x010;   // channel 1 of the 1 KB layout
constexpr int kAlignmentArea1K = 0x300; // first byte after the channel records
// (0x300 - 0x010) / 16 = 752 / 16 = 47 records fit before the alignment area.
constexpr int kMaxChannels1K = (kAlignmentArea1K - kFirstRecord1K) / kRecordSize;
constexpr int kChannelArea8K = 0x1000; // records 0x0000..0x0FFF
constexpr int kMaxChannels8K = kChannelArea8K / kRecordSize;
constexpr int kFirstBroadcast8K = 0x1908; // broadcast channel 1
constexpr int kProgramDate8K = 0x1920;    // first byte after the broadcast channels
// (0x1920 - 0x1908) / 4 = 24 / 4 = 6 broadcast channels of four bytes each.
constexpr int kMaxBroadcast8K = (kProgramDate8K - kFirstBroadcast8K) / 4;
// A data file is a 48-byte header followed by the 8192-byte image, so an image offset x is at file
// offset 48 + x.
constexpr int kFileHeaderSize = 48;
constexpr int kImageSize = 8192;
constexpr int kRangeCodeOffset = 0x1881;
// Fixes the worked values, so a change to any layout constant that alters a limit fails at compile
// time.
static_assert(kMaxChannels1K == 47 && kMaxChannels8K == 256 && kMaxBroadcast8K == 6);

// What the program knows of each display model.
struct ModelFacts {
    std::string disp;
    int model;
    int viewCount;              // template list length
    int channels1K;             // channels the profile clears (1 KB family), 0 for 8 KB
    std::string identification; // identification block a new 1 KB image carries
    // Key codes of a new image: key 1, key 2 press, key 2 hold, key 3 press, key 3 hold.
    std::string key1, key2Press, key2Hold, key3Press, key3Hold;
};

// Built once on first use; ordered by model index, though FindModel looks entries up by display
// name.
const std::vector<ModelFacts>& Models() {
    static const std::vector<ModelFacts> models = {
        {"Q5", 0, 5, 16, "FFFF0000FFFFFF00", "1", "1", "7", "4", "2"},
        {"Q5PLUS", 1, 5, 32, "313503FF9001E001", "0", "1", "7", "9", "2"},
        {"Q5PRO", 2, 5, 32, "323503FF9001E001", "0", "1", "7", "9", "2"},
        {"Q7PLUS", 3, 6, 0, "", "0", "4", "0", "0", "5"},
        {"Q7PRO", 4, 6, 0, "", "0", "4", "0", "0", "5"},
    };
    return models;
}

// Linear search by display name; returns null for a name not listed, which SetUp turns into a
// failed assertion.
const ModelFacts* FindModel(const std::string& disp) {
    for (const ModelFacts& m : Models()) {
        if (m.disp == disp) {
            return &m;
        }
    }
    return nullptr;
}

bool Is8K(int model) {
    return LanguageFamilyOfModel(model) == kFamily8K;
}

// Only regular files directly in the data directory named lang_*.xml; sorting fixes the parameter
// order, since the order of directory_iterator is unspecified.
std::vector<std::string> ShippedLanguageFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("lang_") && name.ends_with(".xml")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode, without newline translation; a file that cannot be
    // opened gives an empty string, which the size checks below catch.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three; any other lead, such as a stray 10xxxxxx, is refused.
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        // Also refuses a sequence cut short by the end: a two-byte lead as the last byte has i + 1
        // == size.
        if (extra < 0 || i + extra >= s.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

size_t CodePoints(const std::string& utf8) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so valid UTF-8 counts
    // characters: "é" is two bytes and counts once.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool IsUpperHex(const std::string& s, size_t length) {
    // The length must match exactly and only upper-case hex digits pass, so "0a" is refused.
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
           });
}

// A decimal MHz text as the program turns it into 10 Hz units (double, truncated), and the
// exact value of the decimal text; they differ when the text cannot be represented exactly.
struct MhzValue {
    bool valid = false;
    int64_t asProgram = 0;
    int64_t exact = 0;
};

// Accepts digits with an optional fraction of at most five digits; a sign, a missing whole part
// such as ".5" or a sixth fraction digit makes the value invalid.
MhzValue ParseMhz(const std::string& text) {
    MhzValue v;
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(fraction) || fraction.size() > 5) {
        return v;
    }
    // Pads the fraction to five digits so it counts 10 Hz units: "446.5" gives 446 * 100000 +
    // 50000 = 44650000.
    fraction.resize(5, '0');
    v.valid = true;
    v.exact = std::stoll(whole) * 100000 + std::stoll(fraction);
    // Truncating a double loses one unit whenever the product lands just below the exact value,
    // which ExpectBand reports as lost precision.
    v.asProgram = static_cast<int64_t>(std::trunc(std::stod(text) * 100000.0));
    return v;
}

// One key of a walked sequence as the program sees it (text and attributes).
struct SeqItem {
    std::string text;
    std::map<std::string, std::string> attrs;
};

// Walks like-named keys the way the views do: LoadText, then LoadNextText until a text is empty.
std::vector<SeqItem> WalkSequence(XmlDocument& doc, const std::string& section,
                                  const std::string& tag,
                                  const std::vector<std::string>& attributes) {
    // Reads each key's attributes right after LoadText or LoadNextText has found it, so they
    // belong to that key; the walk ends at the first empty text, exactly as the views stop.
    std::vector<SeqItem> items;
    std::string text = LoadText(doc, section, tag, "");
    while (!text.empty()) {
        SeqItem item{text, {}};
        for (const std::string& a : attributes) {
            item.attrs[a] = doc.ChildAttribute(a);
        }
        items.push_back(item);
        text = LoadNextText(doc, tag, "");
    }
    return items;
}

// Each file is opened twice: through XmlDocument, as the program reads it, and through pugixml,
// for the raw structure the program's lookups cannot show.
class LanguageFileTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_path = kDataDir / GetParam();
        ASSERT_TRUE(m_doc.OpenAtRoot(m_path.string())) << m_path;
        const pugi::xml_parse_result parsed =
            m_pugi.load_file(m_path.c_str(), pugi::parse_default | pugi::parse_declaration);
        ASSERT_TRUE(parsed) << m_path << ": " << parsed.description() << " at byte "
                            << parsed.offset;
        m_root = m_pugi.document_element();
        m_disp = LoadText(m_doc, "CONFIG", "disp", "");
        m_lang = LoadText(m_doc, "CONFIG", "lang", "");
        // A missing model key reads as -1, which then cannot match the model of any ModelFacts
        // entry.
        m_model = LoadInt(m_doc, "CONFIG", "model", -1);
        m_facts = FindModel(m_disp);
        ASSERT_NE(m_facts, nullptr) << "unknown display model '" << m_disp << "'";
    }

    bool Has(const std::string& section, const std::string& key) {
        // Callers read ChildAttribute right after Has, relying on the lookup to leave the found
        // key as the current one.
        return FindKeyText(m_doc, section, key).has_value();
    }

    // Raw number of like-named keys in a section, whatever their texts.
    int RawCount(const std::string& section, const std::string& tag) const {
        const pugi::xml_node s = m_root.child(section.c_str());
        return static_cast<int>(
            std::distance(s.children(tag.c_str()).begin(), s.children(tag.c_str()).end()));
    }

    fs::path m_path;
    XmlDocument m_doc;
    pugi::xml_document m_pugi;
    pugi::xml_node m_root;
    std::string m_disp, m_lang;
    int m_model = -1;
    const ModelFacts* m_facts = nullptr;
};

TEST_P(LanguageFileTest, IsWellFormedUtf8WithDeclaration) {
    const std::string bytes = ReadBytes(m_path);
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_TRUE(bytes.starts_with("<?xml")) << "no XML declaration at the start";
    // Only the text before the first "?>" is searched, so the encoding must be named in the
    // declaration itself.
    EXPECT_NE(bytes.substr(0, bytes.find("?>")).find("encoding=\"UTF-8\""), std::string::npos);

    pugi::xml_document strict;
    const pugi::xml_parse_result result =
        strict.load_buffer(bytes.data(), bytes.size(),
                           pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    EXPECT_TRUE(result) << result.description() << " at byte " << result.offset;
    XmlDocument tolerant;
    ASSERT_TRUE(tolerant.Load(m_path.string()));
    EXPECT_FALSE(tolerant.IsMalformed());

    // Lookups find the first section and the first key of a name; a second one would be dead.
    const std::set<std::string> sequences = {"item", "eng", "local", "col"};
    std::set<std::string> sections;
    for (const pugi::xml_node section : m_root.children()) {
        if (section.type() != pugi::node_element) {
            continue;
        }
        // insert returns false for a name already seen, which marks the second section of that
        // name.
        EXPECT_TRUE(sections.insert(section.name()).second) << "section twice: " << section.name();
        std::set<std::string> keys;
        for (const pugi::xml_node key : section.children()) {
            if (key.type() == pugi::node_element && !sequences.contains(key.name())) {
                EXPECT_TRUE(keys.insert(key.name()).second)
                    << section.name() << "/" << key.name() << " twice";
            }
        }
    }
}

TEST_P(LanguageFileTest, NameAndModelMatchTheContents) {
    // For example, disp Q5PLUS and lang de must come from the file lang_Q5PLUS_de.xml.
    EXPECT_EQ(GetParam(), "lang_" + m_disp + "_" + m_lang + ".xml");
    EXPECT_EQ(m_model, m_facts->model) << m_disp;
}

TEST_P(LanguageFileTest, HoldsEveryKeyItsFamilyReads) {
    for (const LanguageKey& key : LanguageKeysForModel(m_model)) {
        const std::optional<std::string> text = FindKeyText(m_doc, key.section, key.key);
        if (!text) {
            ADD_FAILURE() << key.section << "/" << key.key << " missing";
            continue;
        }
        // FindKeyText has just found the key, so ChildAttribute reads that key's display
        // attribute.
        const std::string display = m_doc.ChildAttribute("display");
        if (key.hidden) {
            EXPECT_EQ(display, "hide") << key.section << "/" << key.key << " must be hidden";
        } else {
            EXPECT_NE(display, "hide") << key.section << "/" << key.key << " must not be hidden";
        }
        // Menu entries are hidden only when they have a text; a shown control needs one.
        if (!key.hidden || std::string(key.section) == "SUBMENU") {
            EXPECT_FALSE(text->empty()) << key.section << "/" << key.key << " is empty";
        }
    }
}

TEST_P(LanguageFileTest, ControlTextsNeedNoEscapes) {
    // Dialog and form texts are applied literally: a backslash-n would show as two characters.
    // Menu entries and tips go through the unescaping lookup and may use them.
    for (const pugi::xml_node section : m_root.children()) {
        const std::string name = section.name();
        if (name == "SUBMENU" || name == "TIPTEXT") {
            continue;
        }
        for (const pugi::xml_node key : section.children()) {
            const std::string tag = key.name();
            // Only control keys, whose tags start with "id_", are checked in these sections.
            if (tag.starts_with("id_")) {
                EXPECT_EQ(std::string(key.text().get()).find('\\'), std::string::npos)
                    << name << "/" << tag;
            }
        }
    }
}

TEST_P(LanguageFileTest, SequencesEndOnlyAtTheirLastKey) {
    // The program stops a walk at the first empty text; an empty key in the middle would hide
    // everything after it.
    const std::vector<std::pair<std::string, std::string>> walked = {
        {"MAINMENU", "item"}, {"TREEVIEW", "item"}, {"KEY1", "item"},      {"KEYP", "item"},
        {"KEYH", "item"},     {"CHINFO", "item"},   {"FREQRANGE", "item"}, {"MODEL2", "item"},
        {"CHRADIO", "item"},  {"TESTMODE", "col"},  {"TESTMODE", "item"},  {"LANG", "eng"},
    };
    for (const auto& [section, tag] : walked) {
        // Equal counts mean no key in the middle is empty: five items with the third one empty
        // would walk 2 against a raw count of 5.
        EXPECT_EQ(static_cast<int>(WalkSequence(m_doc, section, tag, {}).size()),
                  RawCount(section, tag))
            << section << "/" << tag;
    }
}

TEST_P(LanguageFileTest, TreeHasOneItemPerViewAndMenuShowsOnlyExistingViews) {
    // The tree holds one item per view: five on the Q5 models, six on the Q7 models.
    EXPECT_EQ(static_cast<int>(WalkSequence(m_doc, "TREEVIEW", "item", {}).size()),
              m_facts->viewCount);
    EXPECT_EQ(WalkSequence(m_doc, "MAINMENU", "item", {}).size(), 7u);

    // View commands: command id, view index, view kind present on this family.
    struct ViewCommand {
        int command;
        int viewIndex;
        unsigned families;
    };
    // View index 4 is a different view in each family, so it has a separate command for each;
    // index 5 exists only in the 8 KB family.
    const ViewCommand commands[] = {
        {32775, 0, kFamilyBoth}, {32776, 1, kFamilyBoth}, {32777, 2, kFamilyBoth},
        {32778, 3, kFamilyBoth}, {32779, 4, kFamily1K},   {32789, 4, kFamily8K},
        {32790, 5, kFamily8K},
    };
    for (const ViewCommand& c : commands) {
        // For example, model 3 has six views and is 8 KB, so 32779 (index 4, 1 KB only) must be
        // hidden and 32790 (index 5) shown; on model 0 with five views, 32790 must be hidden.
        const bool exists =
            c.viewIndex < m_facts->viewCount && (c.families & LanguageFamilyOfModel(m_model));
        // Has also makes this SUBMENU key current, so the display attribute read next is its own.
        ASSERT_TRUE(Has("SUBMENU", "id_" + std::to_string(c.command)));
        const bool hidden = m_doc.ChildAttribute("display") == "hide";
        EXPECT_EQ(hidden, !exists) << "menu entry " << c.command;
    }
}

// The character after the first single "&" (lower case for ASCII), or "" when there is none.
std::string Mnemonic(const std::string& text) {
    // "&&" stands for a literal ampersand and is skipped; a single "&" as the last character has
    // no key after it, so "" is returned.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            size_t end = i + 2;
            // Takes the lead byte and its continuation bytes, so a key that is not ASCII is kept
            // as one whole character.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                ++end;
            }
            std::string m = text.substr(i + 1, end - i - 1);
            // Only single-byte keys are lowered, so "&File" and "&file" give the same key, "f";
            // "Save && &Exit" gives "e".
            if (m.size() == 1) {
                m[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(m[0])));
            }
            return m;
        }
    }
    return "";
}

TEST_P(LanguageFileTest, MenuAccessKeysAreUniqueWithinEachMenu) {
    const std::vector<std::vector<int>> menus = {
        {57600, 57601, 57603, 57604, 57616, 57665},
        {32775, 32776, 32777, 32778, 32779, 32789, 32790, 32787},
        {32780, 32781, 32792, 32793},
        {32782, 32786, 32791},
        {59392, 59393, 32783},
        {57650, 57651},
        {57664},
    };
    std::set<std::string> top;
    // Every top-level menu needs an access key, and no two may share one.
    for (const SeqItem& item : WalkSequence(m_doc, "MAINMENU", "item", {})) {
        const std::string m = Mnemonic(item.text);
        EXPECT_FALSE(m.empty()) << "menu " << item.text << " has no access key";
        EXPECT_TRUE(top.insert(m).second) << "menu " << item.text << ": access key taken";
    }
    for (const std::vector<int>& menu : menus) {
        std::set<std::string> keys;
        for (int command : menu) {
            const std::string text = LoadIndexedText(m_doc, "SUBMENU", "id", command);
            // A hidden entry is never shown, so its key cannot clash with anything; an entry
            // without a key is allowed in a submenu.
            if (m_doc.ChildAttribute("display") == "hide") {
                continue;
            }
            const std::string m = Mnemonic(text);
            if (!m.empty()) {
                EXPECT_TRUE(keys.insert(m).second)
                    << command << " " << text << ": access key taken";
            }
        }
    }
}

TEST_P(LanguageFileTest, ChannelCountsFitTheImage) {
    if (!Is8K(m_model)) {
        const int chnum = LoadInt(m_doc, "CHINFO", "chnum", 0);
        EXPECT_GE(chnum, 1);
        EXPECT_LE(chnum, kMaxChannels1K);
        // The 1 KB family has one channel count, and it must equal the number of channels the
        // new-image profile clears: 16 for the Q5, 32 for the Q5PLUS and Q5PRO.
        EXPECT_EQ(chnum, m_facts->channels1K) << "the new-image profile clears this many";
        return;
    }
    // The 8 KB family has a channel count per range code, in a key chnum_<code>, each at most the
    // 256 records of the channel area.
    for (int code : FrequencyRangeCodes8K()) {
        ASSERT_TRUE(Has("CHINFO", "chnum_" + std::to_string(code))) << code;
        const int chnum = LoadIndexedInt(m_doc, "CHINFO", "chnum", code);
        EXPECT_GE(chnum, 1) << "code " << code;
        EXPECT_LE(chnum, kMaxChannels8K) << "code " << code;
    }
    const int broadcast = LoadInt(m_doc, "CHRADIO", "chnum", 0);
    EXPECT_GE(broadcast, 1);
    EXPECT_LE(broadcast, kMaxBroadcast8K);
}

TEST_P(LanguageFileTest, ChannelTableColumnsAreKnownToTheFamily) {
    const int colnum = LoadInt(m_doc, "CHINFO", "colnum", 0);
    const std::vector<SeqItem> columns = WalkSequence(m_doc, "CHINFO", "item", {"width", "data"});
    ASSERT_EQ(static_cast<int>(columns.size()), colnum);
    ASSERT_GE(colnum, 2);
    EXPECT_EQ(columns[0].attrs.at("data"), "0") << "column 0 holds the row labels";

    std::set<int> known;
    // The 8 KB family knows data ids 1 to 14; the 1 KB family knows 1 to 8 and 13.
    for (int id = 1; id <= 14; ++id) {
        if (Is8K(m_model) || id <= 8 || id == 13) {
            known.insert(id);
        }
    }
    std::set<int> seen;
    for (size_t c = 1; c < columns.size(); ++c) {
        const std::string& data = columns[c].attrs.at("data");
        const int id = DecimalTextToInt(data);
        // The parsed id printed back must give the same text, so only the plain decimal form
        // passes.
        EXPECT_EQ(std::to_string(id), data) << "column " << c;
        EXPECT_TRUE(known.contains(id)) << "column " << c << " data id " << id;
        EXPECT_TRUE(seen.insert(id).second) << "data id " << id << " twice";
        EXPECT_GE(DecimalTextToInt(columns[c].attrs.at("width")), 1) << "column " << c;
    }
    EXPECT_TRUE(seen.contains(1)) << "without an RX column no channel can be created";

    if (Is8K(m_model)) {
        // The broadcast table has exactly two columns, and its walked items must match that count.
        const int radioColumns = LoadInt(m_doc, "CHRADIO", "colnum", 0);
        EXPECT_EQ(radioColumns, 2);
        EXPECT_EQ(static_cast<int>(WalkSequence(m_doc, "CHRADIO", "item", {}).size()),
                  radioColumns);
    }
}

// Band limits as the radio information and FM views read them.
void ExpectBand(const std::string& what, const std::string& lower, const std::string& upper) {
    const MhzValue lo = ParseMhz(lower);
    const MhzValue hi = ParseMhz(upper);
    ASSERT_TRUE(lo.valid && hi.valid) << what << ": '" << lower << "', '" << upper << "'";
    EXPECT_EQ(lo.asProgram, lo.exact) << what << ": " << lower << " loses precision";
    EXPECT_EQ(hi.asProgram, hi.exact) << what << ": " << upper << " loses precision";
    EXPECT_LT(lo.exact, hi.exact) << what;
}

TEST_P(LanguageFileTest, FrequencyRangesMatchTheImage) {
    if (!Is8K(m_model)) {
        const auto ranges = WalkSequence(m_doc, "FREQRANGE", "item", {"data", "lower", "upper"});
        ASSERT_FALSE(ranges.empty());
        std::set<std::string> datas;
        for (const SeqItem& r : ranges) {
            const std::string& data = r.attrs.at("data");
            // The data of a 1 KB range is 16 hex digits, eight bytes, compared against the
            // identification block of an image.
            EXPECT_TRUE(IsUpperHex(data, 16)) << r.text << ": '" << data << "'";
            EXPECT_EQ(data.substr(0, 2), m_facts->identification.substr(0, 2))
                << r.text << ": the model byte is written before every clone";
            // Everything after the first byte must be unique, so one identification never matches
            // two ranges.
            EXPECT_TRUE(datas.insert(data.substr(2)).second) << r.text << ": ambiguous range";
            ExpectBand(r.text, r.attrs.at("lower"), r.attrs.at("upper"));
        }
        // The identification a new image carries, without its first byte, must be among the listed
        // ranges.
        EXPECT_TRUE(datas.contains(m_facts->identification.substr(2)))
            << "a new image would show no frequency range";
        return;
    }
    const auto ranges = WalkSequence(m_doc, "MODEL2", "item", {"data", "lower", "upper", "file"});
    ASSERT_FALSE(ranges.empty());
    std::set<std::string> codes;
    std::set<std::string> files;
    for (const SeqItem& r : ranges) {
        const std::string& data = r.attrs.at("data");
        ASSERT_TRUE(IsUpperHex(data, 2)) << r.text << ": '" << data << "'";
        // The two hex digits of the data are the range code and must be one of the known 8 KB
        // codes.
        const int code = std::stoi(data, nullptr, 16);
        const auto& known = FrequencyRangeCodes8K();
        EXPECT_NE(std::find(known.begin(), known.end(), code), known.end()) << r.text;
        EXPECT_TRUE(codes.insert(data).second) << r.text << ": code twice";
        const std::string& file = r.attrs.at("file");
        EXPECT_FALSE(file.empty()) << r.text;
        // Each range names its own image file, in lower case letters, digits and underscores only.
        EXPECT_TRUE(files.insert(file).second)
            << r.text << ": image file shared with another range";
        EXPECT_TRUE(std::all_of(
            file.begin(), file.end(),
            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
            << r.text << ": file name '" << file << "'";
        ExpectBand(r.text, r.attrs.at("lower"), r.attrs.at("upper"));
    }
    // A new image without default image file: 0x1881 = (0xFF AND 0xC8) OR 0x11.
    const int fresh = (0xFF & 0xC8) | 0x11;
    // Worked through: 0xFF & 0xC8 = 0xC8, | 0x11 = 0xD9; its 0x80 bit is set, so the code is 0xD9
    // & 0x88 = 0x88, which must be listed as "88".
    const int freshCode = (fresh & 0x80) ? (fresh & 0x88) : (fresh & 0xC8);
    char freshText[3];
    std::snprintf(freshText, sizeof freshText, "%02X", freshCode);
    EXPECT_TRUE(codes.contains(freshText)) << "a new image would show no frequency range";

    // Broadcast bands 0 to 3 each need a text and valid band limits.
    for (int band = 0; band <= 3; ++band) {
        const std::string key = "band_" + std::to_string(band);
        ASSERT_TRUE(Has("CHRADIO", key));
        EXPECT_FALSE(LoadText(m_doc, "CHRADIO", key).empty());
        ExpectBand(key, m_doc.ChildAttribute("lower"), m_doc.ChildAttribute("upper"));
    }
}

int RangeCodeOf(const std::string& dataFile) {
    // Reads the range byte of a whole data file, header included; the callers check the file size
    // first. If the 0x80 bit is set, only bits 0x88 count, otherwise bits 0xC8: 0x91 gives 0x80.
    const int v = static_cast<unsigned char>(dataFile[kFileHeaderSize + kRangeCodeOffset]);
    return (v & 0x80) ? (v & 0x88) : (v & 0xC8);
}

TEST_P(LanguageFileTest, ModelImagesExistAndShowARange) {
    // The build generates the images before the tests (the test depends on it).
    if (!fs::exists(kAppDir / "m3")) {
        FAIL() << "the model images have not been generated in " << kAppDir;
    }
    const fs::path folder = kAppDir / ("m" + std::to_string(m_model));
    const std::string defaultImage = ReadBytes(folder / "default.dat");
    ASSERT_EQ(defaultImage.size(), static_cast<size_t>(kFileHeaderSize + kImageSize)) << folder;
    // Byte 31 lies inside the 48-byte header and must hold the model index.
    EXPECT_EQ(static_cast<unsigned char>(defaultImage[31]), m_model);

    if (!Is8K(m_model)) {
        // A new document must show one of the listed frequency ranges.
        std::string identification;
        // Builds the 16-digit hex text of the eight identification bytes at image offset 0x3D0, in
        // the same form as the FREQRANGE data.
        for (int i = 0; i < 8; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X",
                          static_cast<unsigned char>(defaultImage[kFileHeaderSize + 0x3D0 + i]));
            identification += pair;
        }
        std::set<std::string> listed;
        for (const SeqItem& r : WalkSequence(m_doc, "FREQRANGE", "item", {"data"})) {
            listed.insert(r.attrs.at("data").substr(2));
        }
        EXPECT_TRUE(listed.contains(identification.substr(2))) << identification;
        return;
    }
    std::set<int> codes;
    // Every 8 KB range must have its image file at the full data file size, with the model byte
    // and a range byte that matches its code.
    for (const SeqItem& r : WalkSequence(m_doc, "MODEL2", "item", {"data", "file"})) {
        const int code = std::stoi(r.attrs.at("data"), nullptr, 16);
        codes.insert(code);
        const fs::path image = folder / (r.attrs.at("file") + ".dat");
        const std::string bytes = ReadBytes(image);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kFileHeaderSize + kImageSize)) << image;
        EXPECT_EQ(static_cast<unsigned char>(bytes[31]), m_model) << image;
        EXPECT_EQ(RangeCodeOf(bytes), code) << image;
    }
    EXPECT_TRUE(codes.contains(RangeCodeOf(defaultImage))) << "default.dat shows no listed range";
}

TEST_P(LanguageFileTest, KeyFunctionsOfferTheNewImageCodes) {
    const auto key1 = WalkSequence(m_doc, "KEY1", "item", {"data"});
    std::set<std::string> key1Codes;
    for (const SeqItem& item : key1) {
        key1Codes.insert(item.attrs.at("data"));
    }
    // KEY1 must offer exactly the codes "0" and "1".
    EXPECT_EQ(key1Codes, (std::set<std::string>{"0", "1"}));

    for (const std::string section : {"KEYP", "KEYH"}) {
        std::set<std::string> codes;
        for (const SeqItem& item : WalkSequence(m_doc, section, "item", {"data"})) {
            const std::string& data = item.attrs.at("data");
            // KEYP and KEYH codes are single upper-case hex digits, each offered once, and they
            // must include the codes a new image stores for keys 2 and 3.
            EXPECT_TRUE(IsUpperHex(data, 1)) << section << " " << item.text << ": '" << data << "'";
            EXPECT_TRUE(codes.insert(data).second) << section << ": code " << data << " twice";
        }
        const std::vector<std::string> defaults =
            section == "KEYP" ? std::vector<std::string>{m_facts->key2Press, m_facts->key3Press}
                              : std::vector<std::string>{m_facts->key2Hold, m_facts->key3Hold};
        for (const std::string& code : defaults) {
            EXPECT_TRUE(codes.contains(code)) << section << " lacks the new-image code " << code;
        }
    }
    EXPECT_TRUE(key1Codes.contains(m_facts->key1));
}

TEST_P(LanguageFileTest, ToneSettingsSelectWholeTables) {
    // The count is read from the ctc key, and its lower and upper attributes are read from that
    // same key right after.
    const int ctc = LoadInt(m_doc, "CONFIG", "ctc", 0);
    ASSERT_TRUE(ctc == 38 || ctc == 50) << ctc;
    const std::string lower = m_doc.ChildAttribute("lower");
    const std::string upper = m_doc.ChildAttribute("upper");
    // Tones outside the limits are clamped, so the limits must cover the whole table.
    const int highestTone = ctc == 50 ? 2541 : 2503;
    // A missing limit counts as 670 or 2503, so a 50-entry table with no upper limit fails, since
    // 2503 is below 2541.
    EXPECT_LE(lower.empty() ? 670 : DecimalTextToInt(lower), 670);
    EXPECT_GE(upper.empty() ? 2503 : DecimalTextToInt(upper), highestTone);
    const int dcs = LoadInt(m_doc, "CONFIG", "dcs", 0);
    EXPECT_TRUE(dcs == 83 || dcs == 104 || dcs == 105) << dcs;

    // The "none" item is stored through the tone parser: a leading digit or D makes it a tone.
    const std::string none = LoadText(m_doc, "DLGS", "s_none", "");
    ASSERT_FALSE(none.empty());
    EXPECT_FALSE((none[0] >= '0' && none[0] <= '9') || none[0] == 'D' || none[0] == 'd') << none;
}

TEST_P(LanguageFileTest, ToolTipsFitTheTipWindow) {
    // The limit counts characters through CodePoints, so a translated tip is not penalised for
    // multi-byte characters.
    for (const int command : {57600, 57601, 57603, 32780, 32781, 57664}) {
        const std::string tip = LoadIndexedText(m_doc, "TIPTEXT", "id", command);
        EXPECT_LE(CodePoints(tip), 19u) << command << ": " << tip;
    }
}

TEST_P(LanguageFileTest, TestModeGridMatchesItsCounts) {
    const int rownum = LoadInt(m_doc, "TESTMODE", "rownum", 0);
    const int colnum = LoadInt(m_doc, "TESTMODE", "colnum", 0);
    EXPECT_EQ(static_cast<int>(WalkSequence(m_doc, "TESTMODE", "col", {}).size()), colnum);
    const auto rows = WalkSequence(m_doc, "TESTMODE", "item", {"data"});
    EXPECT_EQ(static_cast<int>(rows.size()), rownum);
    EXPECT_GE(colnum, 2) << "the 1 KB point fill needs at least one point column";
    EXPECT_LE(colnum - 1, 16) << "there are 16 alignment points";
    for (const SeqItem& row : rows) {
        // Each test mode row must carry a type from 1 to 7.
        const int type = DecimalTextToInt(row.attrs.at("data"));
        EXPECT_TRUE(type >= 1 && type <= 7) << row.text << ": row type " << type;
    }
}

TEST_P(LanguageFileTest, LanguageDialogNamesEveryLanguageOfTheModel) {
    // A choice whose name equals its code is one the LANG section names no language for; a
    // selected index of -1 would mean the current language is not in the list.
    const LanguageList list = BuildLanguageList(kDataDir.string(), m_disp, m_doc, m_lang);
    ASSERT_FALSE(list.items.empty());
    for (const LanguageChoice& choice : list.items) {
        EXPECT_NE(choice.name, choice.code) << "LANG names no language for code " << choice.code;
    }
    EXPECT_GE(list.selected, 0);
}

// Forms that show the texts of a section, by dialog number (1 KB / 8 KB where they differ).
struct SectionForms {
    const char* section;
    std::vector<int> forms1K;
    std::vector<int> forms8K;
};

// Maps each form's dialog number to the ctrlId values found anywhere inside it; a missing
// directory, an unparsable file or a form with no dialogId adds nothing.
std::map<int, std::set<int>> ReadFormControls() {
    std::map<int, std::set<int>> forms;
    if (!fs::exists(kFormsDir)) {
        return forms;
    }
    for (const auto& entry : fs::directory_iterator(kFormsDir)) {
        if (entry.path().extension() != ".ui") {
            continue;
        }
        pugi::xml_document ui;
        if (!ui.load_file(entry.path().c_str())) {
            continue;
        }
        int dialogId = -1;
        std::set<int> controls;
        // The walk is depth-first; the first dialogId met is kept, and every ctrlId at any depth
        // is collected.
        std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
            for (pugi::xml_node child : node.children()) {
                if (std::string(child.name()) == "property") {
                    const std::string name = child.attribute("name").value();
                    // A property without a number child reads as -1.
                    const int value = child.child("number").text().as_int(-1);
                    if (name == "dialogId" && dialogId < 0) {
                        dialogId = value;
                    } else if (name == "ctrlId") {
                        controls.insert(value);
                    }
                }
                walk(child);
            }
        };
        walk(ui);
        if (dialogId > 0) {
            forms[dialogId] = controls;
        }
    }
    return forms;
}

TEST_P(LanguageFileTest, ControlKeysNameControlsOfTheForms) {
    // An empty list means the section is not shown on that family and is not checked there.
    const std::vector<SectionForms> sections = {
        {"VIEW_MODEL", {101}, {101}},
        {"DLG_ABOUT", {100}, {100}},
        {"DLG_LANG", {319}, {319}},
        {"DLG_NEWPWD", {330}, {330}},
        {"DLG_PWD", {331, 349}, {331, 349}},
        {"VIEW_COMM", {312}, {344}},
        {"VIEW_KEY", {313}, {313}},
        {"VIEW_DTMF", {314}, {}},
        {"CHINFO", {310}, {310}},
        {"CHRADIO", {}, {343}},
        {"DLG_CHEDIT", {}, {350}},
    };
    const std::map<int, std::set<int>> forms = ReadFormControls();
    int checked = 0;
    for (const SectionForms& s : sections) {
        const std::vector<int>& ids = Is8K(m_model) ? s.forms8K : s.forms1K;
        const pugi::xml_node section = m_root.child(s.section);
        if (ids.empty() || !section) {
            continue;
        }
        std::set<int> controls;
        bool complete = true;
        // If any form of a section is missing, the whole section is skipped rather than failed,
        // since its controls cannot be known.
        for (int id : ids) {
            const auto form = forms.find(id);
            if (form == forms.end()) {
                complete = false;
                break;
            }
            // The dialog number itself also counts as a control id a key may name.
            controls.insert(id);
            controls.insert(form->second.begin(), form->second.end());
        }
        if (!complete) {
            continue;
        }
        ++checked;
        for (const pugi::xml_node key : section.children()) {
            const std::string tag = key.name();
            if (tag.starts_with("id_")) {
                // Strips "id_" so the rest of the tag is compared as a control id.
                const int id = DecimalTextToInt(tag.substr(3));
                EXPECT_TRUE(controls.contains(id))
                    << s.section << "/" << tag << ": no form of this section has control " << id;
            }
        }
    }
    // If no section could be checked at all, the result is reported as skipped rather than passed.
    if (checked == 0) {
        GTEST_SKIP() << "no form of these sections exists yet";
    }
}

std::string FileTestName(const ::testing::TestParamInfo<std::string>& info) {
    // "lang_Q5PLUS_en.xml" becomes "lang_Q5PLUS_en"; any other character that is not a letter or
    // digit becomes "_", since test names allow only letters, digits and underscores.
    std::string name = info.param.substr(0, info.param.size() - 4); // without ".xml"
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(ShippedLanguageFiles()),
                         FileTestName);

TEST(LanguageKeyList, NamesEachKeyOncePerFamily) {
    std::set<std::string> seen;
    for (const LanguageKey& key : LanguageKeys()) {
        // A key listed for both families is counted once for each, so it appears only as a
        // duplicate when it is listed twice within one family.
        for (const unsigned family : {kFamily1K, kFamily8K}) {
            if (key.families & family) {
                const std::string id = std::to_string(family) + ":" + key.section + "/" + key.key;
                EXPECT_TRUE(seen.insert(id).second) << key.section << "/" << key.key << " twice";
            }
        }
    }
}

// English must ship for every model; German only for the two models named here.
TEST(LanguageFiles, EveryModelShipsInEnglishAndTheAdvertisedTranslations) {
    std::set<std::string> files;
    for (const std::string& name : ShippedLanguageFiles()) {
        files.insert(name);
    }
    for (const ModelFacts& m : Models()) {
        EXPECT_TRUE(files.contains("lang_" + m.disp + "_en.xml")) << m.disp;
    }
    EXPECT_TRUE(files.contains("lang_Q5PLUS_de.xml"));
    EXPECT_TRUE(files.contains("lang_Q7PLUS_de.xml"));
}

// Collects (section, key tag, occurrence) → attributes and text for a structural comparison.
struct KeyEntry {
    std::map<std::string, std::string> attrs;
    std::string text;
};

// The map key is "SECTION/tag#n", where n counts earlier keys of the same tag, so repeated keys
// are matched by position: "TREEVIEW/item#2" is the third tree item.
std::map<std::string, KeyEntry> KeyEntries(const pugi::xml_node root) {
    std::map<std::string, KeyEntry> entries;
    for (const pugi::xml_node section : root.children()) {
        if (section.type() != pugi::node_element) {
            continue;
        }
        std::map<std::string, int> occurrences;
        for (const pugi::xml_node key : section.children()) {
            if (key.type() != pugi::node_element) {
                continue;
            }
            const int n = occurrences[key.name()]++;
            KeyEntry entry;
            for (const pugi::xml_attribute a : key.attributes()) {
                entry.attrs[a.name()] = a.value();
            }
            entry.text = key.text().get();
            entries[std::string(section.name()) + "/" + key.name() + "#" + std::to_string(n)] =
                entry;
        }
    }
    return entries;
}

TEST(LanguageFiles, TranslationsHoldEveryKeyOfTheirEnglishFile) {
    for (const std::string& name : ShippedLanguageFiles()) {
        if (name.ends_with("_en.xml")) {
            continue;
        }
        SCOPED_TRACE(name);
        // Cuts the name at its last underscore: lang_Q5PLUS_de.xml gives lang_Q5PLUS_en.xml.
        const std::string english = name.substr(0, name.rfind('_')) + "_en.xml";
        pugi::xml_document translated, reference;
        if (!translated.load_file((kDataDir / name).c_str()) ||
            !reference.load_file((kDataDir / english).c_str())) {
            ADD_FAILURE() << "cannot parse " << name << " or " << english;
            continue;
        }
        const auto theirs = KeyEntries(translated.document_element());
        const auto ours = KeyEntries(reference.document_element());
        // Each English key must be in the translation with identical attributes, and English text
        // that is not empty must not become empty.
        for (const auto& [key, entry] : ours) {
            const auto found = theirs.find(key);
            if (found == theirs.end()) {
                ADD_FAILURE() << key << " missing";
                continue;
            }
            // Codes, limits, widths and visibility are the same in every language.
            EXPECT_EQ(found->second.attrs, entry.attrs) << key;
            if (!entry.text.empty()) {
                EXPECT_FALSE(found->second.text.empty()) << key << " untranslated (empty)";
            }
        }
        // The other way round: the translation holds no key its English file lacks.
        for (const auto& [key, entry] : theirs) {
            EXPECT_TRUE(ours.contains(key)) << key << " not in " << english;
        }
        // Texts that are numbers or codes must not change with the language.
        for (const char* fixed : {"CONFIG/model#0", "CONFIG/ctc#0", "CONFIG/dcs#0", "CONFIG/disp#0",
                                  "CHINFO/colnum#0", "CHINFO/chnum#0", "CHRADIO/chnum#0",
                                  "CHRADIO/colnum#0", "TESTMODE/rownum#0", "TESTMODE/colnum#0"}) {
            // Compared only where both files hold the key; a missing key is already reported
            // above.
            if (ours.contains(fixed) && theirs.contains(fixed)) {
                EXPECT_EQ(theirs.at(fixed).text, ours.at(fixed).text) << fixed;
            }
        }
    }
}

TEST(SettingsFile, StartsAFreshInstallation) {
    const fs::path path = kDataDir / "setting.xml";
    const std::string bytes = ReadBytes(path);
    pugi::xml_document strict;
    // A plain pugixml parse of the bytes must succeed before the program's loader reads the
    // values.
    ASSERT_TRUE(strict.load_buffer(bytes.data(), bytes.size())) << path;

    XmlDocument settings;
    ASSERT_TRUE(settings.OpenAtRoot(path.string()));
    EXPECT_EQ(LoadInt(settings, "CONFIG", "autoport", -1), 1);
    EXPECT_EQ(LoadInt(settings, "CONFIG", "port", -1), 1);
    EXPECT_EQ(LoadText(settings, "CONFIG", "disp", ""), "Q5PLUS");
    EXPECT_EQ(LoadText(settings, "CONFIG", "lang", ""), "en");
    EXPECT_EQ(LoadInt(settings, "CONFIG", "factory", 0), 0);
    EXPECT_EQ(LoadInt(settings, "CONFIG", "vis_status", 0), 1);
    EXPECT_EQ(LoadInt(settings, "CONFIG", "vis_tool", 0), 1);
    EXPECT_EQ(LoadInt(settings, "TREEVIEW", "visiable", 0), 1);
    EXPECT_EQ(LoadInt(settings, "TREEVIEW", "width", 0), 200);
    // No stored passwords: both are the default password.
    EXPECT_FALSE(FindKeyText(settings, "CONFIG", "pwd_freq").has_value());
    EXPECT_FALSE(FindKeyText(settings, "CONFIG", "pwd_align").has_value());

    // The named model and language exist, so discovery does not fall back to the last file.
    const std::string chosen = DiscoverLanguageFile(kDataDir.string(), "Q5PLUS", "en", "");
    // A name other than lang_Q5PLUS_en.xml here would mean the named file was not chosen.
    EXPECT_EQ(fs::path(chosen).filename(), "lang_Q5PLUS_en.xml");
}

} // namespace
} // namespace torvak
