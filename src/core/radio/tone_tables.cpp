/*
 * Holds the CTCSS tone and DCS code lists as text and picks one by its size. The 38-tone and
 * 83-code lists come from the full lists with named entries removed, and the 105-code list from
 * the 104-code list with one code added. ToneListTexts turns the sizes the language document gives
 * into the items of a tone list. An unknown size yields an empty list rather than an error.
 */
#include "radio/tone_tables.h"

#include <algorithm>

#include "text/text_catalogue.h"

namespace torvak {

namespace {

const std::vector<std::string> kCtcss50 = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// The tones the 38-tone table leaves out of the 50-tone table.
const std::vector<std::string> kCtcssNotIn38 = {"69.3",  "159.8", "165.5", "171.3",
                                                "177.3", "183.5", "189.9", "196.6",
                                                "199.5", "206.5", "229.1", "254.1"};

const std::vector<std::string> kDcs104 = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071",
    "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145",
    "152", "155", "156", "162", "165", "172", "174", "205", "212", "223", "225", "226", "243",
    "244", "245", "246", "251", "252", "255", "261", "263", "265", "266", "271", "274", "306",
    "311", "315", "325", "331", "332", "343", "346", "351", "356", "364", "365", "371", "411",
    "412", "413", "423", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465",
    "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624", "627",
    "631", "632", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// The codes the 83-code table leaves out of the 104-code table.
const std::vector<std::string> kDcsNotIn83 = {"036", "053", "122", "145", "212", "225", "246",
                                              "252", "255", "266", "274", "325", "332", "356",
                                              "446", "452", "454", "455", "462", "523", "526"};

// Keeps the order of `table`; 50 tones less the 12 listed give 38, and 104 codes less the 21
// listed give 83.
std::vector<std::string> Without(const std::vector<std::string>& table,
                                 const std::vector<std::string>& left) {
    std::vector<std::string> result;
    for (const auto& item : table) {
        if (std::find(left.begin(), left.end(), item) == left.end())
            result.push_back(item);
    }
    return result;
}

// Placing "645" right before "654" keeps the codes in ascending order.
std::vector<std::string> Dcs105() {
    std::vector<std::string> result = kDcs104;
    result.insert(std::find(result.begin(), result.end(), "654"), "645");
    return result;
}

const std::vector<std::string> kEmpty;

} // namespace

// The derived list is built once, on the first call, and every returned reference stays valid for
// the whole run.
const std::vector<std::string>& CtcssTable(int size) {
    static const std::vector<std::string> ctcss38 = Without(kCtcss50, kCtcssNotIn38);
    if (size == 50)
        return kCtcss50;
    if (size == 38)
        return ctcss38;
    return kEmpty;
}

const std::vector<std::string>& DcsTable(int size) {
    static const std::vector<std::string> dcs83 = Without(kDcs104, kDcsNotIn83);
    static const std::vector<std::string> dcs105 = Dcs105();
    if (size == 83)
        return dcs83;
    if (size == 104)
        return kDcs104;
    if (size == 105)
        return dcs105;
    return kEmpty;
}

// Items are the "none" text, the CTCSS tones, then every DCS code with "N" followed by every code
// again with "I", e.g. "D023N" through "D754N", then "D023I". With ctc 38 and dcs 83 that is 1 +
// 38 + 2 × 83 = 205 items. When neither key is present both sizes fall to 0, leaving only the
// "none" item.
std::vector<std::string> ToneListTexts(XmlDocument& language) {
    std::vector<std::string> items;
    items.push_back(LoadText(language, "DLGS", "s_none", ""));
    for (const auto& tone : CtcssTable(LoadInt(language, "CONFIG", "ctc", 0)))
        items.push_back(tone);
    const auto& dcs = DcsTable(LoadInt(language, "CONFIG", "dcs", 0));
    for (const char* suffix : {"N", "I"}) {
        for (const auto& code : dcs)
            items.push_back("D" + code + suffix);
    }
    return items;
}

} // namespace torvak
