// The transfer worker's life: cancelling mid-transfer, one worker at a time, and
// the job outliving a caller that gave up.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "link/serial.h"
#include "link/transfer_runner.h"
#include "link_helpers.h"
#include "port_dir.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// One cancellation case: a gtest name, the model to transfer with, and a read or write direction.
struct CancelCase {
    const char* name;
    int model;
    std::int32_t direction;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferCancel : public testing::TestWithParam<CancelCase> {};

// Waits, polling every 5 ms, until the transfer reaches 20% or ends, then raises the cancel flag.
// The worker must stop with the status still showing a block in progress, below 100%, release its
// reference to the job, and never send the 'E' end command.
TEST_P(TransferCancel, StopsAtABlockBoundaryWithoutEndCommand) {
    const CancelCase& c = GetParam();
    CPortDir ports;
    CTempDir scratch;
    const std::string log = scratch.File("requests.log");
    CSimProcess sim({"--model", std::to_string(c.model), "--port-dir", ports.Path(), "--com", "4",
                     "--log", log});
    ASSERT_TRUE(sim.Started());
    CSerial port;
    auto job = std::make_shared<CTransferJob>();
    job->m_port = &port;
    job->m_modelIndex = c.model;
    job->m_direction = c.direction;
    job->m_autoSearch = 0;
    job->m_portNumber = 4;
    job->m_image = RadioDefaultImage(c.model);

    CTransferRunner runner;
    ASSERT_EQ(runner.Start(job), CTransferRunner::StartResult::Started);
    while (job->m_progress.load() < 20 && !IsFinalStatus(job->m_status.load())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    job->m_cancel = 1;
    runner.Wait();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(job->m_workerDone.load(), 1);
    EXPECT_EQ(job.use_count(), 1); // the worker let go of the job
    // Read and write each report their own status for a block in progress.
    const std::int32_t passing =
        c.direction == kDirectionRead ? kStatusReadBlock : kStatusWriteBlock;
    EXPECT_EQ(job->m_status.load(), passing);
    EXPECT_LT(job->m_progress.load(), 100);
    port.Close();
    sim.Stop();
    const auto requests = ReadSimLog(log);
    ASSERT_FALSE(requests.empty());
    for (const auto& request : requests) {
        EXPECT_NE(request, std::vector<std::uint8_t>{'E'});
    }
}

// Covers both directions on a small model (0 or 1) and on a large model (3 or 4).
INSTANTIATE_TEST_SUITE_P(Table, TransferCancel,
                         testing::Values(CancelCase{"SmallRead", 1, kDirectionRead},
                                         CancelCase{"SmallWrite", 0, kDirectionWrite},
                                         CancelCase{"LargeRead", 3, kDirectionRead},
                                         CancelCase{"LargeWrite", 4, kDirectionWrite}),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                             return info.param.name;
                         });

// A second Start while the first worker runs returns Busy and leaves the second job idle. After
// the caller cancels and drops its only reference, the weak pointer expires only once Wait
// returns, so until then the worker held the job.
TEST(TransferRunner, OneWorkerAtATime) {
    CPortDir ports;
    CSimProcess sim({"--model", "2", "--port-dir", ports.Path(), "--com", "4"});
    ASSERT_TRUE(sim.Started());
    CSerial port;
    auto first = std::make_shared<CTransferJob>();
    first->m_port = &port;
    first->m_modelIndex = 2;
    first->m_autoSearch = 0;
    first->m_portNumber = 4;
    first->m_image = RadioDefaultImage(2);
    auto second = std::make_shared<CTransferJob>();
    second->m_port = &port;
    second->m_modelIndex = 2;

    CTransferRunner runner;
    ASSERT_EQ(runner.Start(first), CTransferRunner::StartResult::Started);
    EXPECT_EQ(runner.Start(second), CTransferRunner::StartResult::Busy);
    EXPECT_TRUE(runner.IsRunning());
    EXPECT_EQ(second->m_status.load(), kStatusIdle);

    // The caller gives up and drops its reference; the worker keeps the job alive.
    std::weak_ptr<CTransferJob> watch = first;
    first->m_cancel = 1;
    first.reset();
    runner.Wait();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(runner.IsRunning());
}

// Model index 5 has no protocol, so Start refuses it at once: no worker starts and the status
// stays idle.
TEST(TransferRunner, ModelWithoutProtocolStartsNothing) {
    CSerial port;
    auto job = std::make_shared<CTransferJob>();
    job->m_port = &port;
    job->m_modelIndex = 5;
    CTransferRunner runner;
    EXPECT_EQ(runner.Start(job), CTransferRunner::StartResult::NoProtocol);
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(job->m_status.load(), kStatusIdle);
}

} // namespace
} // namespace torvak::test
