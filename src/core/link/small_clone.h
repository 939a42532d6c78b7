#pragma once
// Clone protocol of the 1 KB-image radios (model index 0, 1, 2).

namespace torvak {

class CTransferJob;

/// Reads or writes image bytes 0x000..0x3FF over the job's port; reports through the job.
void RunSmallImageClone(CTransferJob& job);

} // namespace torvak
