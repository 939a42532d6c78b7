#pragma once
// Clone protocol of the 8 KB-image radios (model index 3, 4).

namespace torvak {

class CTransferJob;

/// Reads all 8192 image bytes, or writes the first 8128, over the job's port.
void RunLargeImageClone(CTransferJob& job);

} // namespace torvak
