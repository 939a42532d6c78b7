// Texts from data files and from the command line reach the terminal escaped: a channel name
// holding ESC [2J lists as "\x1B[2J" in every listing, diff and message instead of clearing the
// user's screen.

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

constexpr std::size_t kHeaderSize = 48;
constexpr std::size_t kChannelOneName = 0x1000; // 8 KB models, six bytes
constexpr std::size_t kPowerOnMessage = 0x1898; // 8 KB models, six bytes

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// True when the text holds a byte a terminal acts on (C0 controls but the line end, DEL, and
/// the UTF-8 forms of the C1 controls).
bool HoldsRawControls(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

TEST(CliEscape, ControlBytesFromDataFilesAreShownEscaped) {
    CTempDir dir;
    const std::string clean = dir.File("clean.dat");
    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", clean}).status, 0);
    dir.Write("one.csv", "Location,Name,Frequency\n1,HOME,446.006250\n");
    ASSERT_EQ(RunTorvak({"import", clean, dir.File("one.csv"), "--password", "VQEDLNX3M8"}).status,
              0);
    std::string bytes = dir.Read("clean.dat");
    bytes.replace(kHeaderSize + kChannelOneName, 6, "\x1B[2J\x7F\x81");
    bytes.replace(kHeaderSize + kPowerOnMessage, 6,
                  "A\x07"
                  "B\x1B]0");
    const std::string name = "odd\x1B[1m.dat";
    dir.Write(name, bytes);
    const std::string odd = dir.File(name);

    const struct {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> shown; ///< in standard output and error together
    } cases[] = {
        {{"channels", odd}, 0, {"\\x1B[2J\\x7F\\x81"}},
        {{"get", odd, "power_on_message"}, 0, {"power_on_message=A\\x07B\\x1B]0"}},
        {{"diff", clean, odd},
         1,
         {"channel 1 Name: HOME -> \\x1B[2J\\x7F\\x81",
          "power_on_message: (empty) -> A\\x07B\\x1B]0"}},
        {{"info", odd}, 0, {"odd\\x1B[1m.dat"}},
        {{"get", odd, "no\x1B[2Jsuch"}, 2, {"no setting \"no\\x1B[2Jsuch\""}},
        {{"align", "show", odd}, 0, {"TX High Power"}},
        {{"export", odd, dir.File("a\x1B.csv")}, 0, {"exported 1 channels to ", "a\\x1B.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const CliResult result = RunTorvak(c.args);
        EXPECT_EQ(result.status, c.status) << result.err;
        const std::string all = result.out + result.err;
        EXPECT_FALSE(HoldsRawControls(all)) << all;
        for (const std::string& part : c.shown)
            EXPECT_TRUE(Contains(all, part)) << all;
    }
    // The export itself keeps the exact name: escaping is for the terminal only.
    EXPECT_TRUE(Contains(dir.Read("a\x1B.csv"), "\x1B[2J\x7F\xC2\x81")) << dir.Read("a\x1B.csv");
}

} // namespace
} // namespace torvak::test
