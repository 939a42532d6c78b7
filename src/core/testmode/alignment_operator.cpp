/*
 * Maps each AlignMessage to its language-file text key, caption key and error flag; any value
 * outside the enum gets the communication-error keys.
 */
#include "testmode/alignment_operator.h"

namespace torvak {

AlignMessageKeys MessageKeys(AlignMessage message) {
    switch (message) {
    case AlignMessage::ReadSuccess:
        return {"s_readsucc", "read", false};
    case AlignMessage::WriteSuccess:
        return {"s_writesucc", "write", false};
    case AlignMessage::CommError:
    default:
        return {"s_commerr", "s_err", true};
    }
}

} // namespace torvak
