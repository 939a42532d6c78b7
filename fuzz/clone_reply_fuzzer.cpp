// The clone protocols' reply handling: the first byte picks the model, the direction and whether
// the identification is checked; the rest are the radio's replies, chunk by chunk, over a
// pseudo-terminal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "link/serial.h"
#include "link/transfer_job.h"

using namespace torvak;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CByteReader reader(data, size);
    const int choice = reader.Byte();
    CSerial serial;
    CTransferJob job;
    job.m_port = &serial;
    job.m_autoSearch = 0;
    job.m_portNumber = fuzz::CChunkRadio::kPort;
    job.m_modelIndex = choice % 5;
    job.m_direction = (choice / 5) % 2 == 0 ? kDirectionRead : kDirectionWrite;
    job.m_skipIdentification = (choice / 10) % 2;
    job.m_image = fuzz::DefaultImage(choice % 5);
    {
        fuzz::CChunkRadio radio(fuzz::ReadChunks(reader));
        if (!radio.Valid())
            return 0;
        job.Run();
        serial.Close();
    }
    if (std::getenv("TORVAK_FUZZ_TRACE"))
        std::fprintf(stderr, "status %d, progress %d\n", job.m_status.load(),
                     job.m_progress.load());
    if (!IsFinalStatus(job.m_status.load()) && job.m_status.load() != kStatusIdle)
        __builtin_trap(); // a transfer must end in a final status
    return 0;
}
