// The test link's reply handling: the first byte picks the model, the next a number of
// transactions and their codes and arguments; the rest are the radio's replies, chunk by chunk,
// over a pseudo-terminal.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "link/serial.h"
#include "testmode/test_link.h"

using namespace torvak;

namespace {

std::size_t g_sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CByteReader reader(data, size);
    const int model = reader.Byte() % 5;
    const int count = 1 + reader.Byte() % 6;
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < count; ++i) {
        const int code = reader.Byte() % 16;
        steps.emplace_back(code, reader.Byte());
    }
    CSerial serial;
    Image image = fuzz::DefaultImage(model);
    TestLinkContext context;
    context.serial = &serial;
    context.image = &image;
    context.modelIndex = model;
    context.autoport = false;
    context.port = fuzz::CChunkRadio::kPort;
    context.showPortStatus = [](int port) { g_sink += static_cast<std::size_t>(port); };
    {
        fuzz::CChunkRadio radio(fuzz::ReadChunks(reader));
        if (!radio.Valid())
            return 0;
        for (const auto& [code, argument] : steps)
            g_sink += static_cast<std::size_t>(TestCommand(code, context, argument));
        g_sink += static_cast<std::size_t>(BatteryMillivolts(context.infoText));
        g_sink += static_cast<std::size_t>(RadioChannelFromInfo(context.infoText));
        g_sink += InfoHasFirmware(context.infoText) ? 1 : 0;
        serial.Close();
    }
    return 0;
}
