/*
 * Runs one CTransferJob at a time on a std::thread that holds its own shared_ptr to the job and
 * sets m_workerDone last. IsRunning reads that flag, Wait joins and drops the job, and the
 * destructor requests cancel first.
 */
#include "transfer_runner.h"

#include "serial.h"

namespace torvak {

CTransferRunner::~CTransferRunner() {
    CancelAndWait();
}

CTransferRunner::StartResult CTransferRunner::Start(std::shared_ptr<CTransferJob> job) {
    if (IsRunning()) {
        return StartResult::Busy;
    }
    Wait(); // a finished worker still needs its join
    if (!job || !job->HasProtocol() || job->m_port == nullptr) {
        return StartResult::NoProtocol;
    }
    // Cleared before the thread starts, so a reused job's old done flag cannot make IsRunning
    // false.
    job->m_workerDone.store(0);
    m_job = job;
    m_thread = std::thread([job] {
        UsePreciseTimers();
        job->Run();
        job->m_workerDone.store(1);
    });
    return StartResult::Started;
}

bool CTransferRunner::IsRunning() const {
    return m_thread.joinable() && m_job && m_job->m_workerDone.load() == 0;
}

void CTransferRunner::Wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_job.reset();
}

void CTransferRunner::CancelAndWait() {
    if (m_job) {
        m_job->m_cancel.store(1);
    }
    Wait();
}

} // namespace torvak
