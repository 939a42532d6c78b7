#pragma once
// Runs transfer jobs on a worker thread, one at a time. The job is shared between
// the caller and the worker, so a caller that gives up early (closes its dialog)
// frees nothing the worker still uses; a new transfer cannot start before the
// previous worker has returned.

#include <memory>
#include <thread>

#include "transfer_job.h"

namespace torvak {

class CTransferRunner {
public:
    enum class StartResult {
        Started,   ///< the worker runs the job
        Busy,      ///< the previous worker has not returned yet; nothing started
        NoProtocol ///< the model index has no clone protocol (or no port); nothing started
    };

    CTransferRunner() = default;
    /// Asks a running worker to stop and waits for it. Destroy before the port the jobs use.
    ~CTransferRunner();
    CTransferRunner(const CTransferRunner&) = delete;
    CTransferRunner& operator=(const CTransferRunner&) = delete;

    /// Starts `job` on a new worker thread, unless the previous worker still runs.
    StartResult Start(std::shared_ptr<CTransferJob> job);
    /// True while a worker has not returned.
    bool IsRunning() const;
    /// Waits until the worker (if any) has returned.
    void Wait();
    /// Sets the cancel request of the running job (if any), then waits for the worker.
    void CancelAndWait();

private:
    std::thread m_thread;
    std::shared_ptr<CTransferJob> m_job;
};

} // namespace torvak
