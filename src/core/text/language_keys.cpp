#include "text/language_keys.h"

namespace torvak {

namespace {

constexpr unsigned k1K = kFamily1K;
constexpr unsigned k8K = kFamily8K;
constexpr unsigned kAll = kFamilyBoth;
constexpr bool kHide = true;

// Grouped by section in the order the shipped files use. Add a key here when code starts to
// read it; the language file test then demands it from every file of its family.
const std::vector<LanguageKey> kKeys = {
    // Start-up, model index, tone tables, window title.
    {"CONFIG", "disp", kAll},
    {"CONFIG", "lang", kAll},
    {"CONFIG", "model", kAll},
    {"CONFIG", "title", kAll},
    {"CONFIG", "ctc", kAll},
    {"CONFIG", "dcs", kAll},

    // Language dialog: eng/local pairs.
    {"LANG", "eng", kAll},
    {"LANG", "local", kAll},

    // Radio information view (form 101) and the document's messages.
    {"VIEW_MODEL", "id_101", kAll},
    {"VIEW_MODEL", "id_1011", kAll},
    {"VIEW_MODEL", "id_1015", kAll},
    {"VIEW_MODEL", "id_1014", k1K},
    {"VIEW_MODEL", "id_1095", k1K, kHide},
    {"VIEW_MODEL", "id_1049", k1K, kHide},
    {"VIEW_MODEL", "id_1014", k8K, kHide},
    {"VIEW_MODEL", "id_1095", k8K},
    {"VIEW_MODEL", "id_1017", k8K, kHide},
    {"VIEW_MODEL", "filenew", kAll},
    {"VIEW_MODEL", "fileerr", kAll},
    {"VIEW_MODEL", "modelerr", kAll},
    {"VIEW_MODEL", "bandnew", k1K},
    {"VIEW_MODEL", "dataini", k8K},
    {"VIEW_MODEL", "s_warn", k8K},
    {"VIEW_MODEL", "banderr2", kAll},

    // Shared messages and choice lists.
    {"DLGS", "s_none", kAll},
    {"DLGS", "s_err", kAll},
    {"DLGS", "s_pwderr", kAll},
    {"DLGS", "s_confirmerr", kAll},
    {"DLGS", "on_0", kAll},
    {"DLGS", "on_1", kAll},
    {"DLGS", "txpower_0", kAll},
    {"DLGS", "txpower_1", kAll},
    {"DLGS", "wide_0", kAll},
    {"DLGS", "wide_1", kAll},
    {"DLGS", "bcl_0", kAll},
    {"DLGS", "bcl_1", kAll},
    {"DLGS", "bcl_2", kAll},
    {"DLGS", "scanadd_0", kAll},
    {"DLGS", "scanadd_1", kAll},
    {"DLGS", "pttid_0", k1K},
    {"DLGS", "pttid_1", k1K},
    {"DLGS", "pttid_2", k1K},
    {"DLGS", "pttid_3", k1K},
    {"DLGS", "ptttype_0", k8K},
    {"DLGS", "ptttype_1", k8K},

    // About box (dialog 100); label 1090 is never shown.
    {"DLG_ABOUT", "id_100", kAll},
    {"DLG_ABOUT", "id_1024", kAll},
    {"DLG_ABOUT", "id_1025", kAll},
    {"DLG_ABOUT", "id_1100", kAll},
    {"DLG_ABOUT", "id_1090", kAll, kHide},

    // Language dialog (319); list 1029 holds the codes and stays hidden.
    {"DLG_LANG", "id_319", kAll},
    {"DLG_LANG", "id_1027", kAll},
    {"DLG_LANG", "id_1029", kAll, kHide},
    {"DLG_LANG", "id_1", kAll},
    {"DLG_LANG", "id_2", kAll},

    // Password prompt (331) and, on the 8 KB radios, the stun dialog (349).
    {"DLG_PWD", "id_331", kAll},
    {"DLG_PWD", "id_1116", kAll},
    {"DLG_PWD", "id_1", kAll},
    {"DLG_PWD", "id_2", kAll},
    {"DLG_PWD", "id_349", kAll},
    {"DLG_PWD", "id_1131", kAll},
    {"DLG_PWD", "id_1132", kAll},

    // Data password dialog (330).
    {"DLG_NEWPWD", "id_330", kAll},
    {"DLG_NEWPWD", "id_1110", kAll},
    {"DLG_NEWPWD", "id_1112", kAll},
    {"DLG_NEWPWD", "id_1114", kAll},
    {"DLG_NEWPWD", "id_1", kAll},
    {"DLG_NEWPWD", "id_2", kAll},

    // Port dialog; id_1098 is also the status bar text of the automatic search.
    {"DLG_PORT", "id_1098", kAll},
    {"DLG_PORT", "id_1023", kAll},
    {"DLG_PORT", "id_1", kAll},
    {"DLG_PORT", "id_2", kAll},

    // Transfer dialog, power dialog and the link messages.
    {"DLG_WR", "read", kAll},
    {"DLG_WR", "write", kAll},
    {"DLG_WR", "id_1020", kAll},
    {"DLG_WR", "id_1019", kAll},
    {"DLG_WR", "id_1170", kAll},
    {"DLG_WR", "id_2", kAll},
    {"DLG_WR", "s_err", kAll},
    {"DLG_WR", "s_porterr", kAll},
    {"DLG_WR", "s_commerr", kAll},
    {"DLG_WR", "s_readsucc", kAll},
    {"DLG_WR", "s_writesucc", kAll},
    {"DLG_WR", "s_hipower", kAll},
    {"DLG_WR", "s_lopower", kAll},

    // Channel edit dialog (350), reached from the 8 KB channel table.
    {"DLG_CHEDIT", "id_350", k8K},
    {"DLG_CHEDIT", "id_1140", k8K},
    {"DLG_CHEDIT", "id_1143", k8K},
    {"DLG_CHEDIT", "id_1144", k8K},
    {"DLG_CHEDIT", "id_1100", k8K},
    {"DLG_CHEDIT", "id_1146", k8K},
    {"DLG_CHEDIT", "id_1147", k8K},
    {"DLG_CHEDIT", "id_1148", k8K},
    {"DLG_CHEDIT", "id_1055", k8K},
    {"DLG_CHEDIT", "id_1149", k8K},
    {"DLG_CHEDIT", "id_1150", k8K},
    {"DLG_CHEDIT", "id_1151", k8K},
    {"DLG_CHEDIT", "id_1145", k8K},
    {"DLG_CHEDIT", "id_1154", k8K},
    {"DLG_CHEDIT", "id_1169", k8K},
    {"DLG_CHEDIT", "id_1171", k8K},
    {"DLG_CHEDIT", "id_1", k8K},
    {"DLG_CHEDIT", "id_2", k8K},

    // Menu bar: top-level items, then one entry per command id.
    {"MAINMENU", "item", kAll},
    {"SUBMENU", "id_57600", kAll},
    {"SUBMENU", "id_57601", kAll},
    {"SUBMENU", "id_57603", kAll},
    {"SUBMENU", "id_57604", kAll},
    {"SUBMENU", "id_57616", kAll},
    {"SUBMENU", "id_57665", kAll},
    {"SUBMENU", "id_32775", kAll},
    {"SUBMENU", "id_32776", kAll},
    {"SUBMENU", "id_32777", kAll},
    {"SUBMENU", "id_32778", kAll},
    {"SUBMENU", "id_32779", k1K},
    {"SUBMENU", "id_32779", k8K, kHide},
    {"SUBMENU", "id_32789", k1K, kHide},
    {"SUBMENU", "id_32789", k8K},
    {"SUBMENU", "id_32790", k1K, kHide},
    {"SUBMENU", "id_32790", k8K},
    {"SUBMENU", "id_32787", k1K, kHide},
    {"SUBMENU", "id_32787", k8K},
    {"SUBMENU", "id_32780", kAll},
    {"SUBMENU", "id_32781", kAll},
    {"SUBMENU", "id_32792", kAll},
    {"SUBMENU", "id_32793", kAll},
    {"SUBMENU", "id_32782", kAll},
    {"SUBMENU", "id_32786", kAll},
    {"SUBMENU", "id_32791", kAll},
    {"SUBMENU", "id_59392", kAll},
    {"SUBMENU", "id_59393", kAll},
    {"SUBMENU", "id_32783", kAll},
    {"SUBMENU", "id_57650", kAll},
    {"SUBMENU", "id_57651", kAll},
    {"SUBMENU", "id_57664", kAll},

    // Tool-bar tips, by the command id of each button.
    {"TIPTEXT", "id_57600", kAll},
    {"TIPTEXT", "id_57601", kAll},
    {"TIPTEXT", "id_57603", kAll},
    {"TIPTEXT", "id_32780", kAll},
    {"TIPTEXT", "id_32781", kAll},
    {"TIPTEXT", "id_57664", kAll},

    // Tree and view window titles: one item per view index.
    {"TREEVIEW", "item", kAll},

    // Common settings, 1 KB (form 312).
    {"VIEW_COMM", "id_312", k1K},
    {"VIEW_COMM", "id_1051", kAll},
    {"VIEW_COMM", "id_1067", k1K},
    {"VIEW_COMM", "id_1056", k1K},
    {"VIEW_COMM", "id_1057", k1K},
    {"VIEW_COMM", "id_1044", kAll},
    {"VIEW_COMM", "id_1064", kAll},
    {"VIEW_COMM", "id_1074", kAll},
    {"VIEW_COMM", "id_1079", kAll},
    {"VIEW_COMM", "id_1059", k1K},
    {"VIEW_COMM", "id_1060", kAll},
    {"VIEW_COMM", "id_1076", kAll},
    {"VIEW_COMM", "id_1134", k1K},
    {"VIEW_COMM", "id_1052", kAll},
    {"VIEW_COMM", "id_1054", kAll},
    {"VIEW_COMM", "id_1077", k1K},
    {"VIEW_COMM", "id_1061", k1K, kHide},
    {"VIEW_COMM", "id_1062", k1K, kHide},
    {"VIEW_COMM", "id_1071", k1K, kHide},
    {"VIEW_COMM", "id_1072", k1K, kHide},
    {"VIEW_COMM", "voice_0", kAll},
    {"VIEW_COMM", "voice_1", kAll},
    {"VIEW_COMM", "voice_2", k1K},
    {"VIEW_COMM", "ste_0", kAll},
    {"VIEW_COMM", "ste_1", kAll},
    {"VIEW_COMM", "ste_2", kAll},
    {"VIEW_COMM", "ste_3", kAll},
    // Common settings, 8 KB (form 344).
    {"VIEW_COMM", "id_344", k8K},
    {"VIEW_COMM", "id_1118", k8K},
    {"VIEW_COMM", "id_1045", k8K},
    {"VIEW_COMM", "id_1046", k8K},
    {"VIEW_COMM", "id_1047", k8K},
    {"VIEW_COMM", "id_1048", k8K},
    {"VIEW_COMM", "id_1136", k8K},
    {"VIEW_COMM", "id_1089", k8K},
    {"VIEW_COMM", "id_1137", k8K},
    {"VIEW_COMM", "id_1087", k8K},
    {"VIEW_COMM", "id_1088", k8K},
    {"VIEW_COMM", "id_1039", k8K},
    {"VIEW_COMM", "id_1069", k8K},
    {"VIEW_COMM", "id_1070", k8K},
    {"VIEW_COMM", "id_1135", k8K},
    {"VIEW_COMM", "scnm_0", k8K},
    {"VIEW_COMM", "scnm_1", k8K},
    {"VIEW_COMM", "scnm_2", k8K},
    {"VIEW_COMM", "bk_0", k8K},
    {"VIEW_COMM", "bk_1", k8K},
    {"VIEW_COMM", "bk_2", k8K},
    {"VIEW_COMM", "msg_0", k8K},
    {"VIEW_COMM", "msg_1", k8K},
    {"VIEW_COMM", "msg_2", k8K},

    // DTMF view (form 314), 1 KB only.
    {"VIEW_DTMF", "id_314", k1K},
    {"VIEW_DTMF", "id_1030", k1K},
    {"VIEW_DTMF", "id_1033", k1K},
    {"VIEW_DTMF", "id_1036", k1K},
    {"VIEW_DTMF", "id_1039", k1K},

    // Programmable keys view (form 313) and the function lists with their codes.
    {"VIEW_KEY", "id_313", kAll},
    {"VIEW_KEY", "id_1080", kAll},
    {"VIEW_KEY", "id_1003", kAll},
    {"VIEW_KEY", "id_1007", kAll},
    {"VIEW_KEY", "id_1008", kAll},
    {"VIEW_KEY", "id_1004", kAll},
    {"VIEW_KEY", "id_1006", kAll},
    {"VIEW_KEY", "id_1009", kAll},
    {"KEY1", "item", kAll},
    {"KEYP", "item", kAll},
    {"KEYH", "item", kAll},

    // Channel table (form 310): columns, counts; the 1 KB radios hide the 8 KB-only controls.
    {"CHINFO", "id_310", kAll},
    {"CHINFO", "id_1016", k1K, kHide},
    {"CHINFO", "id_1041", k1K, kHide},
    {"CHINFO", "id_1057", k1K, kHide},
    {"CHINFO", "id_1016", k8K},
    {"CHINFO", "id_1041", k8K},
    {"CHINFO", "colnum", kAll},
    {"CHINFO", "chnum", k1K},
    {"CHINFO", "chnum_0", k8K},
    {"CHINFO", "chnum_8", k8K},
    {"CHINFO", "chnum_64", k8K},
    {"CHINFO", "chnum_72", k8K},
    {"CHINFO", "chnum_128", k8K},
    {"CHINFO", "chnum_136", k8K},
    {"CHINFO", "item", kAll},
    {"CHINFO", "id_1210", kAll},
    {"CHINFO", "s_copy", kAll},
    {"CHINFO", "s_cut", kAll},
    {"CHINFO", "s_paste", kAll},
    {"CHINFO", "s_delete", kAll},
    {"CHINFO", "s_insert", kAll},
    {"CHINFO", "s_moveup", kAll},
    {"CHINFO", "s_movedown", kAll},
    {"CHINFO", "s_pasted", kAll},
    {"CHINFO", "s_lost", kAll},

    // Frequency ranges: identification digits (1 KB) or range codes and variant images (8 KB).
    {"FREQRANGE", "item", k1K},

    // FM radio view (form 343).
    {"CHRADIO", "id_343", k8K},
    {"CHRADIO", "id_1032", k8K},
    {"CHRADIO", "id_1133", k8K},
    {"CHRADIO", "id_1034", k8K},
    {"CHRADIO", "chnum", k8K},
    {"CHRADIO", "colnum", k8K},
    {"CHRADIO", "item", k8K},
    {"CHRADIO", "band_0", k8K},
    {"CHRADIO", "band_1", k8K},
    {"CHRADIO", "band_2", k8K},
    {"CHRADIO", "band_3", k8K},
    {"MODEL2", "item", k8K},

    // Test mode dialog, its grid and the calibration dialogs.
    {"TESTMODE", "id_1180", kAll},
    {"TESTMODE", "id_1182", kAll},
    {"TESTMODE", "id_1140", kAll},
    {"TESTMODE", "id_1120", kAll},
    {"TESTMODE", "id_1155", kAll},
    {"TESTMODE", "id_1156", kAll},
    {"TESTMODE", "id_1157", kAll},
    {"TESTMODE", "id_1158", kAll},
    {"TESTMODE", "id_1", kAll},
    {"TESTMODE", "id_2", kAll},
    {"TESTMODE", "id_1143", kAll},
    {"TESTMODE", "id_1144", kAll},
    {"TESTMODE", "id_1194", kAll},
    {"TESTMODE", "s_tx", kAll},
    {"TESTMODE", "s_rx", kAll},
    {"TESTMODE", "rownum", kAll},
    {"TESTMODE", "colnum", kAll},
    {"TESTMODE", "col", kAll},
    {"TESTMODE", "item", kAll},
};

const std::vector<int> kRangeCodes8K = {0x00, 0x08, 0x40, 0x48, 0x80, 0x88};

} // namespace

const std::vector<LanguageKey>& LanguageKeys() {
    return kKeys;
}

LanguageFamily LanguageFamilyOfModel(int modelIndex) {
    return modelIndex == 3 || modelIndex == 4 ? kFamily8K : kFamily1K;
}

std::vector<LanguageKey> LanguageKeysForModel(int modelIndex) {
    const unsigned family = LanguageFamilyOfModel(modelIndex);
    std::vector<LanguageKey> keys;
    for (const LanguageKey& key : kKeys) {
        if (key.families & family) {
            keys.push_back(key);
        }
    }
    return keys;
}

const std::vector<int>& FrequencyRangeCodes8K() {
    return kRangeCodes8K;
}

} // namespace torvak
