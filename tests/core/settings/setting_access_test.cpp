/*
 * Exercises the settings access layer from end to end. Each case builds an image with MakeImage
 * from a fill byte plus listed bytes, loads the fixture language, finds the setting through
 * FindSetting, writes it with SetSettingText, SetSettingIndex or SetSettingNumber, and reads it
 * back with the matching getter. Writes are checked byte by byte against the starting image, and a
 * refused write must leave the image untouched and explain itself in the error text. Further tests
 * cover channel-reference lists with FixChannelReference, password checks for time-out values,
 * stored-bit comparison, greyed controls and FM limits.
 */
#include "settings/setting_access.h"

#include <gtest/gtest.h>

#include "settings/setting_items.h"
#include "settings/settings_table.h"
#include "settings_fixture.h"

namespace torvak {
namespace {

using test::ByteList;
using test::MakeImage;
using test::SettingsLanguage;

// Looks up a setting by model and name. A missing one is recorded as a non-fatal failure and
// replaced by a default SettingInfo, so the loop goes on to the remaining cases instead of
// stopping on an empty optional.
SettingInfo Setting(int model, const std::string& name) {
    auto info = FindSetting(model, name);
    EXPECT_TRUE(info.has_value()) << "model " << model << " has no setting " << name;
    return info.value_or(SettingInfo{});
}

/// Every byte of `after` equals `before` except the listed ones, which hold the listed values.
void ExpectOnlyChanged(const Image& before, const Image& after, const ByteList& changed,
                       const std::string& what) {
    // Starts from `before` and lays each listed offset and value over it, so every byte not named
    // in `changed` must come out identical; a write that spills into a neighbouring bit or byte is
    // reported with its offset in hex.
    Image expected = before;
    for (const auto& [offset, value] : changed)
        expected[static_cast<std::size_t>(offset)] = value;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(after[i], expected[i]) << what << ": byte 0x" << std::hex << i << " is 0x"
                                         << int(after[i]) << ", expected 0x" << int(expected[i]);
    }
}

// One write case: the image is `fill` everywhere with `before` laid over it, the text `value` is
// written to the named setting of `model`, and the result may differ from the start only at
// `after`.
struct WriteCase {
    int model;
    const char* name;
    const char* value;
    // A 0xFF fill shows whether a write clears only its own bits, and a 0x00 fill whether it sets
    // only its own; for example vox Off on 0xFF leaves 0x3C0 at 0xBF, with only bit 6 cleared.
    std::uint8_t fill;
    // Offset and value pairs applied after the fill, giving a field a starting value such as an
    // existing key code.
    ByteList before;
    ByteList after;    // bytes that differ from `before` afterwards
    const char* shown; // GetSettingText afterwards; nullptr = the value as given
};

// Besides the touched bytes, each case fixes the encoding and the text that comes back, so a
// change to either shows up here.
TEST(SettingAccess, WritesOnlyTheFieldAndReadsBackWhatTheListShows) {
    // Worked encodings: tot 180 stores 0x06 and 300 stores 0x0A (value / 30); dtmf_interval 25
    // stores 0 and 6400 stores 0xFF (value / 25 - 1); dtmf_first_delay 100 stores 2 (value / 50).
    // On 8 KB models the time-out sits in the low nibble, so 180 on a 0xFF byte gives 0xF6. FM
    // presets are written as BCD digits, 87.55 becoming 08 75 50 00, and with 0x1901 zero 87.52 is
    // stored as 87.50 while 87.53 becomes 87.55. In hex mode pttid_code_2 packs two digits per
    // byte from 0x18A8 and keeps the digit count in 0x18AF.
    const WriteCase cases[] = {
        // 1 KB family
        {0, "squelch", "7", 0x00, {}, {{0x3C1, 0x07}}, nullptr},
        {0, "vox_level", "3", 0x00, {}, {{0x3C7, 0x03}}, nullptr},
        {0, "vox_delay", "1.5", 0x00, {}, {{0x3CC, 0x03}}, nullptr},
        {0, "pttid", "both", 0x00, {}, {{0x3C8, 0x03}}, "Both"},
        {0, "pttid", "#2", 0xFF, {{0x3C8, 0xFC}}, {{0x3C8, 0xFE}}, "EOT"},
        {0, "ste", "#3", 0x00, {}, {{0x3C0, 0x18}}, "240"},
        {0, "beep", "ON", 0x00, {}, {{0x3C0, 0x01}}, "On"},
        {0, "vox", "Off", 0xFF, {}, {{0x3C0, 0xBF}}, nullptr},
        {0, "noise_cancel", "On", 0x00, {}, {{0x3C8, 0x80}}, nullptr},
        {0, "roger", "On", 0x00, {}, {{0x3C8, 0x08}}, nullptr},
        {0, "tone_1750", "on", 0x00, {}, {{0x3C0, 0x04}}, nullptr},
        {0, "tone_1750", "0", 0xFF, {}, {{0x3C0, 0xFB}}, "off"},
        {0, "battery_save", "1:10", 0x00, {}, {{0x3C0, 0x02}, {0x3CD, 0x08}}, nullptr},
        {0, "battery_save", "off", 0x00, {{0x3C0, 0x02}, {0x3CD, 0x08}}, {{0x3C0, 0x00}}, "Off"},
        {0, "voice", "Chinese", 0x00, {}, {{0x3C0, 0xA0}}, nullptr},
        {0, "voice", "English", 0x00, {{0x3C0, 0xA0}}, {{0x3C0, 0x80}}, nullptr},
        {0, "voice", "Off", 0x00, {{0x3C0, 0xA0}}, {{0x3C0, 0x20}}, nullptr},
        {0, "tot", "180", 0x00, {}, {{0x3C3, 0x06}}, nullptr},
        {0, "tot", "300", 0x00, {}, {{0x3C3, 0x0A}}, nullptr},
        {0, "tot", "off", 0xFF, {}, {{0x3C3, 0x00}}, "Off"},
        {0, "tot", "", 0x00, {{0x3C3, 0x02}}, {{0x3C3, 0x00}}, "Off"}, // an emptied edit is off
        {0, "dtmf_first_delay", "100", 0x00, {}, {{0x3C9, 0x02}}, nullptr},
        {0, "dtmf_interval", "6400", 0x00, {}, {{0x3CA, 0xFF}}, nullptr},
        {0, "dtmf_interval", "25", 0xFF, {}, {{0x3CA, 0x00}}, nullptr},
        {0, "dtmf_tx_time", "200", 0x00, {}, {{0x3CB, 0x07}}, nullptr},
        {0, "dtmf_side_tone", "on", 0x00, {}, {{0x3C8, 0x04}}, nullptr},
        {0,
         "radio_id",
         "12ab",
         0x00,
         {},
         {{0x3B0, '1'},
          {0x3B1, '2'},
          {0x3B2, 'a'},
          {0x3B3, 'b'},
          {0x3B4, 0xFF},
          {0x3B5, 0xFF},
          {0x3B6, 0xFF},
          {0x3B7, 0xFF}},
         nullptr},
        {0,
         "radio_id",
         "",
         0x00,
         {},
         {{0x3B0, 0xFF},
          {0x3B1, 0xFF},
          {0x3B2, 0xFF},
          {0x3B3, 0xFF},
          {0x3B4, 0xFF},
          {0x3B5, 0xFF},
          {0x3B6, 0xFF},
          {0x3B7, 0xFF}},
         nullptr},
        {0, "key1", "Light", 0x00, {}, {{0x3CF, 0x01}}, nullptr},
        {1, "key2_long", "Monitor", 0x00, {{0x3C5, 0x2F}}, {{0x3C5, 0x27}}, nullptr},
        {2, "key2_short", "monitor", 0x00, {{0x3C5, 0x2F}}, {{0x3C5, 0x7F}}, "Monitor"},
        {0, "key3_long", "#1", 0x00, {}, {{0x3C6, 0x07}}, "Monitor"},
        // A lower-case code is stored, but never matches the upper-case code text again.
        {0, "key3_short", "Scan", 0x00, {}, {{0x3C6, 0xA0}}, ""},
        {0, "stun_tx", "on", 0x00, {}, {{0x1882, 0x40}}, nullptr},
        // 8 KB family
        {3, "squelch", "9", 0x00, {}, {{0x1883, 0x09}}, nullptr},
        {3, "tot", "180", 0xFF, {}, {{0x1884, 0xF6}}, nullptr},
        {3, "tot", "Off", 0xFF, {}, {{0x1884, 0xF0}}, nullptr},
        {3, "tot", " ", 0xFF, {}, {{0x1884, 0xF0}}, "Off"},
        {3, "ste", "#1", 0x00, {}, {{0x1884, 0x40}}, "120"},
        {3, "battery_save", "1:2", 0x00, {}, {{0x1882, 0x08}, {0x188A, 0x10}}, nullptr},
        {3, "battery_save", "1:3", 0xFF, {}, {{0x188A, 0xCF}}, nullptr},
        {3, "battery_save", "1:8", 0x00, {}, {{0x1882, 0x08}, {0x188A, 0x30}}, nullptr},
        {3, "battery_save", "Off", 0xFF, {}, {{0x1882, 0xF7}}, nullptr},
        {3, "scan_mode", "SE", 0x00, {}, {{0x1881, 0x02}}, nullptr},
        {3, "backlight", "auto", 0xFF, {}, {{0x1881, 0xDF}}, "Auto"},
        {3, "auto_lock", "On", 0x00, {}, {{0x1881, 0x04}}, nullptr},
        {3, "voice", "English", 0x00, {}, {{0x1882, 0x03}}, nullptr},
        {3, "voice", "Off", 0x00, {{0x1882, 0x01}}, {{0x1882, 0x00}}, nullptr},
        {3, "vox_level", "Off", 0xFF, {}, {{0x1885, 0xF0}}, nullptr},
        {3, "vox_level", "9", 0x00, {}, {{0x1885, 0x09}}, nullptr},
        {3, "vox_delay", "4", 0xFF, {}, {{0x1886, 0xF3}}, nullptr},
        {3, "vfo_step", "6.25K", 0x00, {}, {{0x1887, 0x02}}, "6.25k"},
        {3, "power_on_mode", "Message", 0x00, {}, {{0x1882, 0x20}}, nullptr},
        {3,
         "power_on_message",
         "HI+1",
         0x00,
         {},
         {{0x1898, 'H'},
          {0x1899, 'I'},
          {0x189A, '+'},
          {0x189B, '1'},
          {0x189C, 0xFF},
          {0x189D, 0xFF}},
         nullptr},
        {3, "pttid_bot", "on", 0x00, {}, {{0x1880, 0x10}}, nullptr},
        {3, "pttid_eot", "on", 0x00, {}, {{0x1880, 0x20}}, nullptr},
        {3, "roger", "on", 0x00, {}, {{0x1880, 0x08}}, nullptr},
        {3, "show_channel_name", "on", 0x00, {}, {{0x1880, 0x04}}, nullptr},
        {3, "channel_only", "on", 0x00, {}, {{0x1880, 0x80}}, nullptr},
        {3, "side_tone", "off", 0xFF, {}, {{0x188A, 0xF7}}, nullptr},
        {3, "noise_cancel", "On", 0x00, {}, {{0x188A, 0x02}}, nullptr},
        {3, "key1", "Light", 0x00, {}, {{0x188A, 0x40}}, nullptr},
        {3, "key2_short", "Monitor", 0x00, {{0x188B, 0x05}}, {{0x188B, 0x07}}, nullptr},
        {4, "key3_short", "Monitor", 0x00, {{0x188B, 0x05}}, {{0x188B, 0x75}}, nullptr},
        {3, "key2_long", "#1", 0x00, {}, {{0x188D, 0x07}}, "Monitor"},
        {4, "key3_long", "#1", 0x00, {}, {{0x188D, 0x70}}, "Monitor"},
        {3, "menu_offset", "on", 0x00, {}, {{0x1885, 0x10}}, nullptr},
        {3, "menu_duplex", "on", 0x00, {}, {{0x1885, 0x20}}, nullptr},
        {3, "menu_wn", "on", 0x00, {}, {{0x1885, 0x40}}, nullptr},
        {4, "menu_ani", "on", 0x00, {}, {{0x1885, 0x80}}, nullptr},
        {4, "menu", "off", 0xFF, {}, {{0x188E, 0xFE}}, nullptr},
        {3, "fm_band", "#3", 0x00, {{0x1901, 0x13}}, {{0x1901, 0x17}}, "Bare"},
        {3, "fm_step", "100K", 0x00, {{0x1901, 0x13}}, {{0x1901, 0x03}}, "100k"},
        {3,
         "fm_preset_1",
         "87.52",
         0x00,
         {},
         {{0x1908, 0x08}, {0x1909, 0x75}, {0x190A, 0x00}, {0x190B, 0x00}},
         "87.50"},
        {3,
         "fm_preset_6",
         "87.53",
         0x00,
         {},
         {{0x191C, 0x08}, {0x191D, 0x75}, {0x191E, 0x50}, {0x191F, 0x00}},
         "87.55"},
        {4,
         "fm_preset_2",
         "108",
         0x00,
         {},
         {{0x190C, 0x10}, {0x190D, 0x80}, {0x190E, 0x00}, {0x190F, 0x00}},
         "108.00"},
        {3,
         "fm_preset_3",
         "",
         0x00,
         {},
         {{0x1910, 0xFF}, {0x1911, 0xFF}, {0x1912, 0xFF}, {0x1913, 0xFF}},
         nullptr},
        // Band 1 (76..108 MHz) lets a Japanese broadcast frequency through.
        {3,
         "fm_preset_1",
         "76.5",
         0x00,
         {{0x1901, 0x02}},
         {{0x1908, 0x07}, {0x1909, 0x65}, {0x190A, 0x00}, {0x190B, 0x00}},
         "76.50"},
        {3,
         "pttid_code_1",
         "A1 b",
         0x00,
         {},
         {{0x18A0, 'A'},
          {0x18A1, '1'},
          {0x18A2, ' '},
          {0x18A3, 'b'},
          {0x18A4, 0xFF},
          {0x18A5, 0xFF},
          {0x18A6, 0xFF},
          {0x18A7, 0xFF}},
         nullptr},
        {3,
         "pttid_code_2",
         "12ab",
         0x00,
         {{0x188A, 0x01}},
         {{0x18A8, 0x12}, {0x18A9, 0xAB}, {0x18AF, 0x04}},
         "12AB"},
        {4, "stun_rx", "on", 0x00, {}, {{0x1882, 0x80}}, nullptr},
    };
    // Each case gets a fresh language and image, so no write leaks into the next case; `what`
    // labels every failure with model, name and value.
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.model) + " " + c.name + "=" + c.value;
        XmlDocument lang = SettingsLanguage();
        const SettingInfo info = Setting(c.model, c.name);
        // `before` stays untouched so the byte comparison below sees the starting state.
        const Image before = MakeImage(c.fill, c.before);
        Image image = before;
        std::string error;
        // ASSERT ends the test at the first refused write, since the byte and read-back checks
        // would say nothing after it.
        ASSERT_TRUE(SetSettingText(image, lang, c.model, info, c.value, &error)) << what << error;
        ExpectOnlyChanged(before, image, c.after, what);
        // A null `shown` means the text reads back exactly as written; otherwise it is the list's
        // own spelling, as pttid both reading Both, or the value after rounding, as 87.52 reading
        // 87.50.
        EXPECT_EQ(GetSettingText(image, lang, c.model, info), c.shown ? c.shown : c.value) << what;
    }
}

// One read case: the image is `fill` with `bytes` laid over it, and GetSettingText must return
// `shown`. An empty `shown` means the stored value matches no list item or lies outside the
// allowed values.
struct ReadCase {
    int model;
    const char* name;
    std::uint8_t fill;
    ByteList bytes;
    const char* shown;
};

TEST(SettingAccess, ShowsStoredValuesAsTheViewsDo) {
    // Worked reads: on model 3 battery_save keeps its switch in 0x1882 bit 3 and its ratio in bits
    // 4 and 5 of 0x188A, so ratio 0 reads 1:3 and ratio 2 reads 1:4. tot 0xC3 reads 90 because
    // only the low nibble 3 counts, 3 × 30. A hex pttid_code_1 takes its digit count from 0x18A7,
    // so count 3 over 12 AB shows 12A, while a count of 9 at 0x18AF leaves pttid_code_2 empty.
    const ReadCase cases[] = {
        {0, "voice", 0x00, {{0x3C0, 0x20}}, "Off"},
        {0, "voice", 0x00, {{0x3C0, 0x80}}, "English"},
        {0, "battery_save", 0x00, {{0x3CD, 0x05}}, "Off"},
        {0, "battery_save", 0x00, {{0x3C0, 0x02}, {0x3CD, 0x09}}, ""}, // ratio out of range
        {0, "vox_level", 0x00, {}, ""},                                // stored 0, items 1..9
        {0, "squelch", 0x00, {{0x3C1, 0x0A}}, ""},
        {0, "tot", 0x00, {}, "Off"},
        {0, "tot", 0x00, {{0x3C3, 0x0A}}, "300"},
        {0, "dtmf_first_delay", 0x00, {}, "0"}, // shown even though below the span
        {0, "dtmf_interval", 0x00, {{0x3CA, 0x07}}, "200"},
        {0, "key2_short", 0xFF, {}, ""}, // fresh image: no item carries "F"
        {0, "key1", 0x00, {}, "Alarm"},
        {0, "radio_id", 0xFF, {{0x3B0, 'A'}, {0x3B1, '7'}}, "A7"},
        {3, "voice", 0x00, {{0x1882, 0x01}}, ""},
        {3, "voice", 0x00, {{0x1882, 0x02}}, ""},
        {3, "battery_save", 0x00, {{0x1882, 0x08}}, "1:3"},
        {3, "battery_save", 0x00, {{0x1882, 0x08}, {0x188A, 0x20}}, "1:4"},
        {3, "tot", 0x00, {{0x1884, 0xC3}}, "90"},
        {3, "vox_level", 0xFF, {}, ""}, // 15 is beyond "9"
        {3, "fm_step", 0x00, {{0x1901, 0x20}}, ""},
        {3, "fm_preset_1", 0x00, {{0x1908, 0x10}, {0x1909, 0x80}}, "108.00"},
        {3, "fm_preset_1", 0xFF, {}, ""},
        {3, "pttid_code_1", 0xFF, {{0x188A, 0x00}, {0x18A0, 'X'}}, "X"},
        {3,
         "pttid_code_1",
         0x00,
         {{0x188A, 0x01}, {0x18A0, 0x12}, {0x18A1, 0xAB}, {0x18A7, 3}},
         "12A"},
        {3, "pttid_code_2", 0x00, {{0x188A, 0x01}, {0x18A8, 0x12}, {0x18AF, 9}}, ""},
        {3, "pttid_type", 0x00, {{0x188A, 0x01}}, "Hex"},
        {3, "power_on_message", 0xFF, {}, ""},
    };
    // The image is built once per case and only read, so a getter must not need any earlier write.
    for (const auto& c : cases) {
        XmlDocument lang = SettingsLanguage();
        const Image image = MakeImage(c.fill, c.bytes);
        EXPECT_EQ(GetSettingText(image, lang, c.model, Setting(c.model, c.name)), c.shown)
            << c.model << " " << c.name;
    }
}

// One refusal: the write must fail, leave the image exactly as MakeImage built it from `bytes`,
// and produce an error that contains every string in `inMessage`.
struct RefusalCase {
    int model;
    const char* name;
    const char* value;
    ByteList bytes;
    std::vector<std::string> inMessage;
};

TEST(SettingAccess, RefusesBadValuesNamingSettingAndAllowedValues) {
    // The fragments show the message form: the setting name, the rejected value in quotes, the
    // allowed items in quotes with a #first to #last index range, or for numbers the span and
    // step, such as 30 to 300 in steps of 30 for the 1 KB time-out against 30 to 180 for model 3.
    const RefusalCase cases[] = {
        {0, "squelch", "10", {}, {"squelch: \"10\"", "\"0\"", "\"9\"", "#0 to #9"}},
        {0, "pttid", "#4", {}, {"pttid", "\"Both\"", "#0 to #3"}},
        {0, "beep", "maybe", {}, {"beep", "\"Off\", \"On\""}},
        {0, "tone_1750", "2", {}, {"tone_1750", "\"off\", \"on\""}},
        {0, "key2_short", "Nope", {}, {"key2_short", "\"Monitor\"", "\"Scan\""}},
        {0, "key2_short", "Broken", {}, {"key2_short", "no usable code"}},
        {0, "tot", "45", {}, {"tot: \"45\"", "\"Off\" or 30 to 300 in steps of 30"}},
        {0, "tot", "0", {}, {"tot"}}, // the view would store 30: refused rather than guessed
        {0, "tot", "330", {}, {"tot"}},
        {0, "tot", "-30", {}, {"tot"}},
        {3, "tot", "210", {}, {"30 to 180"}},
        {0, "dtmf_first_delay", "130", {}, {"50 to 4500 in steps of 50"}},
        {0, "dtmf_first_delay", "", {}, {"dtmf_first_delay"}}, // no off value: empty is no number
        {0, "dtmf_interval", "6425", {}, {"25 to 6400 in steps of 25"}},
        {0, "dtmf_interval", "99999999999999999999", {}, {"dtmf_interval"}},
        {0, "radio_id", "123456789", {}, {"up to 8 hexadecimal digits"}},
        {0, "radio_id", "12G4", {}, {"radio_id"}},
        {3, "power_on_message", "HI!", {}, {"power_on_message", "up to 6 characters"}},
        {3, "power_on_message", "ABCDEFG", {}, {"power_on_message"}},
        {3, "pttid_code_1", "1234567", {}, {"up to 6 printable ASCII characters"}},
        {3, "pttid_code_1", "caf\xC3\xA9", {}, {"pttid_code_1"}},
        {3, "pttid_code_1", "12G", {{0x188A, 0x01}}, {"up to 8 hexadecimal digits"}},
        {3, "pttid_code_2", "123456789", {{0x188A, 0x01}}, {"pttid_code_2"}},
        {3, "fm_preset_1", "120", {}, {"fm_preset_1", "87.50 to 108.00 MHz"}},
        {3, "fm_preset_1", "87.4", {}, {"fm_preset_1"}},
        {3, "fm_preset_1", "8.7.5", {}, {"fm_preset_1"}},
        {3, "fm_preset_1", "abc", {}, {"fm_preset_1"}},
        {3, "vox_delay", "5", {}, {"vox_delay", "\"4\""}},
        {3, "dw1_channel", "3", {}, {"dw1_channel", "\"None\"", "#0 to #0"}},
    };
    for (const auto& c : cases) {
        XmlDocument lang = SettingsLanguage();
        const Image before = MakeImage(0x00, c.bytes);
        Image image = before;
        std::string error;
        EXPECT_FALSE(
            SetSettingText(image, lang, c.model, Setting(c.model, c.name), c.value, &error))
            << c.name << "=" << c.value;
        // A refusal must not leave a partly written field behind, so the whole image is compared
        // with its starting state.
        EXPECT_EQ(image, before) << c.name << "=" << c.value;
        // Each fragment is searched for on its own, so their order in the message is not checked.
        for (const auto& part : c.inMessage)
            EXPECT_NE(error.find(part), std::string::npos)
                << c.name << "=" << c.value << ": \"" << error << "\" lacks \"" << part << "\"";
    }
}

// Switching pttid_type rewrites both code fields, so that neither keeps bytes that the new
// encoding would misread.
TEST(SettingAccess, PttIdTypeChangeEmptiesBothCodesInTheNewEncoding) {
    XmlDocument lang = SettingsLanguage();
    const SettingInfo type = Setting(3, "pttid_type");
    const SettingInfo bot = Setting(3, "pttid_code_1");
    const SettingInfo eot = Setting(3, "pttid_code_2");
    std::string error;

    // Text codes that happen to look like hex digits still end up empty.
    Image image = MakeImage(0x00);
    ASSERT_TRUE(SetSettingText(image, lang, 3, bot, "1234", &error));
    ASSERT_TRUE(SetSettingText(image, lang, 3, eot, "ABCD", &error));
    Image before = image;
    ASSERT_TRUE(SetSettingText(image, lang, 3, type, "Hex", &error)) << error;
    // The switch to hex sets 0x188A bit 0 and zeroes the digit counts at 0x18A7 and 0x18AF. The
    // text bytes of 1234 and ABCD stay in place, but a count of 0 makes both codes read empty.
    ExpectOnlyChanged(before, image, {{0x188A, 0x01}, {0x18A7, 0x00}, {0x18AF, 0x00}}, "to hex");
    EXPECT_EQ(GetSettingText(image, lang, 3, bot), "");
    EXPECT_EQ(GetSettingText(image, lang, 3, eot), "");

    // Choosing the type already stored changes nothing.
    ASSERT_TRUE(SetSettingText(image, lang, 3, bot, "1A", &error));
    before = image;
    // Hex is already stored, so the fields are not emptied and the hex code 1A survives; letter
    // case of the type name does not matter.
    ASSERT_TRUE(SetSettingText(image, lang, 3, type, "hex", &error));
    EXPECT_EQ(image, before);
    EXPECT_EQ(GetSettingText(image, lang, 3, bot), "1A");

    // Back to text: both 8-byte fields become 0xFF.
    ASSERT_TRUE(SetSettingText(image, lang, 3, type, "#0", &error));
    // Returning to text through the index form #0 fills all 16 bytes from 0x18A0 (both 8-byte
    // codes) with 0xFF and clears bit 0 of 0x188A.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(0x18A0 + i)], 0xFF) << i;
    EXPECT_EQ(image[0x188A] & 0x01, 0);
    EXPECT_EQ(GetSettingText(image, lang, 3, bot), "");
}

// Two items of a key list may carry the same code; the view selects each match in turn, so the
// later item is the one shown.
TEST(SettingAccess, KeyListShowsTheLastItemCarryingTheStoredCode) {
    // A language holding only a key list in which code 3 appears twice. It is entered at its root
    // the way the fixture is, so the key settings can find KEYP.
    XmlDocument lang;
    lang.LoadFromString("<language><KEYP><item data=\"0\">Off</item>"
                        "<item data=\"3\">VOX</item><item data=\"3\">VOX again</item>"
                        "<item data=\"5\">Talk</item></KEYP></language>");
    lang.RewindAll();
    lang.FindElement();
    lang.EnterElement();
    // `index` is the expected position from GetSettingIndex, and -1 when no item carries the
    // stored code.
    struct Case {
        int model;
        const char* name;
        ByteList bytes;
        int index;
        const char* shown;
    } cases[] = {
        {0, "key2_short", {{0x3C5, 0x3F}}, 2, "VOX again"},
        {0, "key3_short", {{0x3C6, 0x0F}}, 0, "Off"},
        {0, "key2_short", {{0x3C5, 0x5F}}, 3, "Talk"},
        {0, "key2_short", {{0x3C5, 0x4F}}, -1, ""},
        {3, "key3_short", {{0x188B, 0x30}}, 2, "VOX again"},
        {4, "key2_short", {{0x188B, 0x03}}, 2, "VOX again"},
    };
    // Key codes sit in one nibble of a shared byte. Model 0 key2_short reads 0x3F as code 3 from
    // the high nibble, giving index 2; 0x4F carries code 4, which no item has, giving -1 and empty
    // text. Model 4 key2_short reads the low nibble of 0x188B.
    for (const auto& c : cases) {
        const Image image = MakeImage(0xFF, c.bytes);
        const SettingInfo info = Setting(c.model, c.name);
        EXPECT_EQ(GetSettingIndex(image, lang, c.model, info), c.index) << c.model << c.name;
        EXPECT_EQ(GetSettingText(image, lang, c.model, info), c.shown) << c.model << c.name;
    }
    // Choosing the first of the two stores its code, which then shows as the second.
    Image image = MakeImage(0xFF);
    std::string error;
    // Writing VOX (item 1) on a 0xFF image stores code 3 in the high nibble of 0x3C5 and leaves
    // the low nibble at F, giving 0x3F.
    ASSERT_TRUE(SetSettingText(image, lang, 0, Setting(0, "key2_short"), "VOX", &error)) << error;
    EXPECT_EQ(image[0x3C5], 0x3F);
    EXPECT_EQ(GetSettingText(image, lang, 0, Setting(0, "key2_short")), "VOX again");
}

// For model 0, channel n's record starts at n × 0x10 and the field stores the channel number minus
// one. Channel 1's record at 0x10 stays at the 0xFF fill here, so channel 1 is not offered.
TEST(SettingAccess, SmallPriorityChannelOffersChannelsWithRecords) {
    XmlDocument lang = SettingsLanguage();
    const SettingInfo info = Setting(0, "priority_channel");
    // Channels 2 and 5 hold frequencies; channel 1 is empty (record at 0x10).
    Image image = MakeImage(0xFF, {{0x20, 0x46}, {0x50, 0x14}, {0x3C4, 0x00}});
    std::vector<std::string> texts;
    for (const auto& item : SettingListItems(image, lang, 0, info))
        texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "5"}));

    // A stored channel 1 shows as the first offered channel, and the refresh stores it.
    EXPECT_EQ(GetSettingText(image, lang, 0, info), "2");
    // The stored 0, channel 1, is not offered, so the text falls back to the first offered channel
    // and FixChannelReference writes its index 1. A second call finds nothing to change and
    // returns false.
    EXPECT_TRUE(FixChannelReference(image, lang, 0, info));
    EXPECT_EQ(image[0x3C4], 1);
    EXPECT_FALSE(FixChannelReference(image, lang, 0, info));

    std::string error;
    // Channel 5 is stored as 4. Channel 3 has no record, so it is refused, and the message lists
    // the offered channels.
    ASSERT_TRUE(SetSettingText(image, lang, 0, info, "5", &error)) << error;
    EXPECT_EQ(image[0x3C4], 4);
    EXPECT_FALSE(SetSettingText(image, lang, 0, info, "3", &error));
    EXPECT_NE(error.find("\"2\", \"5\""), std::string::npos) << error;

    // Without a channel count the list is empty and the field becomes 0.
    XmlDocument noCount = SettingsLanguage("", "");
    // With the fixture built from two empty strings nothing is offered: the text is empty, the
    // index is -1, and FixChannelReference resets the field to 0.
    EXPECT_EQ(GetSettingText(image, noCount, 0, info), "");
    EXPECT_EQ(GetSettingIndex(image, noCount, 0, info), -1);
    EXPECT_TRUE(FixChannelReference(image, noCount, 0, info));
    EXPECT_EQ(image[0x3C4], 0);
}

// On model 3 the channel lists start with None, then list the channels whose bit is set in the
// bitmap at 0x1820, one bit per channel starting at bit 0 of the first byte.
TEST(SettingAccess, LargeChannelListsOfferNoneAndChannelsInUse) {
    XmlDocument lang = SettingsLanguage();
    for (const char* name : {"dw1_channel", "priority_channel"}) {
        const SettingInfo info = Setting(3, name);
        const int offset = info.field.offset;
        // Channels 1 and 10 in use, and channel 256, which is never offered; stored: channel 3.
        Image image =
            MakeImage(0x00, {{0x1820, 0x01}, {0x1821, 0x02}, {0x183F, 0x80}, {offset, 0x02}});
        // Worked bits: 0x1820 bit 0 is channel 1, 0x1821 bit 1 is channel 10 (8 + 2), and 0x183F
        // bit 7 is channel 256, the last bit of 32 bytes, which the list leaves out.
        std::vector<std::string> texts;
        for (const auto& item : SettingListItems(image, lang, 3, info))
            texts.push_back(item.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"None", "1", "10"})) << name;

        // The stored 2 names channel 3, which is not in use, so it shows as None and
        // FixChannelReference writes 0xFF, the None value.
        EXPECT_EQ(GetSettingText(image, lang, 3, info), "None") << name;
        EXPECT_TRUE(FixChannelReference(image, lang, 3, info)) << name;
        EXPECT_EQ(image[static_cast<std::size_t>(offset)], 0xFF) << name;

        std::string error;
        ASSERT_TRUE(SetSettingText(image, lang, 3, info, "10", &error)) << error;
        // Channel 10 is stored as 9, and None in any letter case stores 0xFF again.
        EXPECT_EQ(image[static_cast<std::size_t>(offset)], 9) << name;
        EXPECT_EQ(GetSettingText(image, lang, 3, info), "10") << name;
        EXPECT_FALSE(SetSettingText(image, lang, 3, info, "256", &error)) << name;
        ASSERT_TRUE(SetSettingText(image, lang, 3, info, "none", &error)) << error;
        EXPECT_EQ(image[static_cast<std::size_t>(offset)], 0xFF) << name;
    }
}

// battery_save on model 3 has five list positions, and each one written by index reads back as the
// same index.
TEST(SettingAccess, IndexAccessMatchesTheListPositions) {
    XmlDocument lang = SettingsLanguage();
    const SettingInfo info = Setting(3, "battery_save");
    Image image = MakeImage(0x00);
    std::string error;
    for (int index = 0; index < 5; ++index) {
        ASSERT_TRUE(SetSettingIndex(image, lang, 3, info, index, &error)) << error;
        EXPECT_EQ(GetSettingIndex(image, lang, 3, info), index);
    }
    const Image before = image;
    EXPECT_FALSE(SetSettingIndex(image, lang, 3, info, 5, &error));
    EXPECT_FALSE(SetSettingIndex(image, lang, 3, info, -1, &error));
    // Index access is refused for tot, which has no list, and an out-of-range index leaves the
    // image as it was; a preset, having no list, reads as -1.
    EXPECT_FALSE(SetSettingIndex(image, lang, 3, Setting(3, "tot"), 0, &error));
    EXPECT_EQ(image, before);
    EXPECT_EQ(GetSettingIndex(image, lang, 3, Setting(3, "fm_preset_1")), -1);
}

// SetSettingNumber and GetSettingNumber work in the shown unit. For tot, 60 becomes 60 / 30 = 2 in
// the low nibble of 0x1884, giving 0xF2 on a 0xFF image.
TEST(SettingAccess, NumbersInTheShownUnit) {
    XmlDocument lang = SettingsLanguage();
    Image image = MakeImage(0xFF);
    std::string error;
    const SettingInfo tot = Setting(3, "tot");
    ASSERT_TRUE(SetSettingNumber(image, lang, tot, 60, &error)) << error;
    EXPECT_EQ(image[0x1884], 0xF2);
    EXPECT_EQ(GetSettingNumber(image, tot), 60);
    // 0 is the off value of tot and reads back as 0; 75 is not a multiple of 30 and is refused.
    ASSERT_TRUE(SetSettingNumber(image, lang, tot, 0, &error)) << error;
    EXPECT_EQ(GetSettingNumber(image, tot), 0);
    EXPECT_FALSE(SetSettingNumber(image, lang, tot, 75, &error));
    // dtmf_first_delay has no off value, so 0 falls below its 50 to 4500 span; dtmf_tx_time reads
    // 0xFF as (255 + 1) × 25 = 6400.
    EXPECT_FALSE(SetSettingNumber(image, lang, Setting(0, "dtmf_first_delay"), 0, &error));
    EXPECT_EQ(GetSettingNumber(image, Setting(0, "dtmf_tx_time")), 6400);
}

// On model 0 a time-out above 180 needs the frequency password, and so does turning a stored
// time-out off. A value that is already stored, or one that would be refused anyway, needs none.
TEST(SettingAccess, TimeOutValuesThatNeedTheFrequencyPassword) {
    XmlDocument lang = SettingsLanguage();
    struct Case {
        int model;
        ByteList bytes;
        const char* value;
        bool needed;
    } cases[] = {
        {0, {}, "30", false},
        {0, {}, "180", false},
        {0, {}, "210", true},
        {0, {}, "300", true},
        {0, {{0x3C3, 10}}, "300", false}, // already stored: nothing is written
        {0, {}, "Off", false},
        {0, {{0x3C3, 1}}, "Off", true},
        {0, {{0x3C3, 1}}, "off", true},
        {0, {{0x3C3, 1}}, "", true},
        {0, {}, "", false},
        {0, {}, "45", false}, // refused anyway
        {0, {}, "0", false},
        {3, {}, "180", false},
        {3, {{0x1884, 0xF1}}, "off", true},
        {3, {{0x1884, 0xF1}}, "", true},
        {3, {}, "210", false},
    };
    // The texts Off, off and empty all count as off; on model 3 it is the stored low nibble 1 that
    // makes off need the password, and 210 is refused there, so it needs none.
    for (const auto& c : cases)
        EXPECT_EQ(
            SettingNeedsPassword(MakeImage(0x00, c.bytes), lang, Setting(c.model, "tot"), c.value),
            c.needed)
            << c.model << " " << c.value;
    EXPECT_FALSE(SettingNeedsPassword(MakeImage(0x00), lang, Setting(0, "squelch"), "1"));
    // NumberNeedsPassword takes the shown unit. With every byte at 1 the stored time-out is on, so
    // 0 needs the password, and 240 needs it because it exceeds 180.
    EXPECT_TRUE(NumberNeedsPassword(MakeImage(0x01), Setting(0, "tot"), 0));
    EXPECT_FALSE(NumberNeedsPassword(MakeImage(0x00), Setting(0, "tot"), 0));
    EXPECT_TRUE(NumberNeedsPassword(MakeImage(0x00), Setting(0, "tot"), 240));
}

// SettingStoredEqual compares only the bits a setting owns. Model 3 voice uses the low two bits of
// 0x1882, so 0x01 and 0xFD match even though the bytes differ, and pttid_type ignores the code
// bytes at 0x18A0.
TEST(SettingAccess, StoredValuesCompareByTheirOwnBits) {
    struct Case {
        int model;
        const char* name;
        ByteList a;
        ByteList b;
        bool equal;
    } cases[] = {
        {3, "voice", {{0x1882, 0x01}}, {{0x1882, 0x02}}, false}, // both show no item
        {3, "voice", {{0x1882, 0x01}}, {{0x1882, 0xFD}}, true},  // other bits of the byte
        {0, "battery_save", {{0x3CD, 3}}, {{0x3CD, 4}}, false},
        {3, "pttid_type", {{0x18A0, 0x12}}, {{0x18A0, 0x34}}, true},
        {3, "pttid_code_1", {{0x18A0, 0x12}}, {{0x18A0, 0x34}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingStoredEqual(MakeImage(0x00, c.a), MakeImage(0x00, c.b),
                                     Setting(c.model, c.name)),
                  c.equal)
            << c.model << " " << c.name;
}

// power_on_message is enabled only while 0x1882 bits 4 and 5 hold 2, the Message value
// power_on_mode writes as 0x20. On model 4 the menu items follow 0x188E bit 0 while menu itself
// stays enabled; model 3 does not check that bit.
TEST(SettingAccess, GreyedControlsFollowTheirSwitches) {
    struct Case {
        int model;
        const char* name;
        ByteList bytes;
        bool enabled;
    } cases[] = {
        {3, "power_on_message", {{0x1882, 0x20}}, true},
        {3, "power_on_message", {{0x1882, 0x10}}, false},
        {3, "power_on_message", {{0x1882, 0x30}}, false},
        {4, "menu_offset", {{0x188E, 0x00}}, false},
        {4, "menu_ani", {{0x188E, 0x01}}, true},
        {4, "menu", {{0x188E, 0x00}}, true},
        {3, "menu_offset", {{0x188E, 0x00}}, true},
        {3, "squelch", {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingEnabled(MakeImage(0x00, c.bytes), c.model, Setting(c.model, c.name)),
                  c.enabled)
            << c.model << " " << c.name;
}

// FmLimitsOfImage takes the band from bits 1 and 2 of 0x1901 and that band's lower and upper
// attributes from the language. An attribute the band lacks keeps the value of `base`, and
// bandLower stays as given.
TEST(SettingAccess, FmLimitsFollowTheStoredBand) {
    XmlDocument lang = SettingsLanguage();
    const ModelLimits base;
    struct Case {
        std::uint8_t setup;
        std::int32_t lower;
        std::int32_t upper;
    } cases[] = {
        {0x00, 8750000, 10800000},
        {0x02, 7600000, 10800000},
        {0x04, 7610000, base.fmUpper}, // "76.1" read in decimal, not through a binary fraction
        {0x06, base.fmLower, base.fmUpper},
    };
    for (const auto& c : cases) {
        const ModelLimits limits =
            FmLimitsOfImage(MakeImage(0x00, {{0x1901, c.setup}}), lang, base);
        EXPECT_EQ(limits.fmLower, c.lower) << int(c.setup);
        EXPECT_EQ(limits.fmUpper, c.upper) << int(c.setup);
        EXPECT_EQ(limits.bandLower, base.bandLower);
    }
}

// The preset range follows the band stored at the time of writing: 76 is refused under band 0,
// accepted after fm_band Japan, and reads back with two decimals as 76.00.
TEST(SettingAccess, ChoosingABandMovesTheRangeOfLaterPresets) {
    XmlDocument lang = SettingsLanguage();
    Image image = MakeImage(0x00);
    const SettingInfo preset = Setting(3, "fm_preset_1");
    std::string error;
    EXPECT_FALSE(SetSettingText(image, lang, 3, preset, "76", &error));
    EXPECT_NE(error.find("87.50 to 108.00"), std::string::npos) << error;
    ASSERT_TRUE(SetSettingText(image, lang, 3, Setting(3, "fm_band"), "Japan", &error));
    ASSERT_TRUE(SetSettingText(image, lang, 3, preset, "76", &error)) << error;
    EXPECT_EQ(GetSettingText(image, lang, 3, preset), "76.00");
}

} // namespace
} // namespace torvak
