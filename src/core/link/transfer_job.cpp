#include "transfer_job.h"

#include "large_clone.h"
#include "serial.h"
#include "small_clone.h"

namespace torvak {

bool CTransferJob::HasProtocol() const {
    const std::int32_t model = m_modelIndex.load();
    return model >= 0 && model <= 4;
}

void CTransferJob::Run() {
    if (!HasProtocol() || m_port == nullptr) {
        return;
    }
    UsePreciseTimers(); // the protocol's 1-ms pauses must not stretch to the default slack
    if (IsLargeModel(m_modelIndex.load())) {
        RunLargeImageClone(*this);
    } else {
        RunSmallImageClone(*this);
    }
}

} // namespace torvak
