// Alignment files (.ini): read as profile files and as the alignment block, changed key by key
// and written back to text.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "testmode/alignment_file.h"
#include "testmode/number_text.h"
#include "testmode/profile_file.h"

using namespace torvak;

namespace {

// Adds up lengths and parsed numbers from every run, so each result is consumed.
std::size_t g_sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One in-memory file is read twice, once as an alignment file and once as a profile; its path
    // stays valid until the function returns.
    fuzz::CMemoryFile file(data, size);
    TestModeBlock block;
    std::string error;
    if (ReadAlignmentFile(file.Path(), block, &error))
        g_sink += AlignmentFileText(block).size();

    CProfileFile profile;
    if (!profile.Load(file.Path(), &error))
        return 0;
    // Each of the 5 sections is tried with each of the 6 keys, empty names included, which makes
    // 30 lookups per input.
    for (const char* section : {"TX_PWR_HI", "TX_PWR_LOW", "RX_SQL", "Common", ""}) {
        for (const char* key : {"P1", "P9", "P16", "btt_adj", "freq_adj", ""}) {
            if (std::optional<std::string> value = profile.GetString(section, key)) {
                g_sink += value->size();
                g_sink += static_cast<std::size_t>(ParseLeadingInt(*value));
            }
        }
    }
    // Changes one existing key and adds one new section, then parses the written text into a
    // second profile, so the writer's output is read back.
    profile.WriteString("RX_SQL", "P3", "42");
    profile.WriteString("New", "key", "value");
    const std::string text = profile.Text();
    CProfileFile again;
    again.SetText(text);
    g_sink += again.Text().size();
    return 0;
}
