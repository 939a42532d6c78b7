#pragma once
// Command-line options of torvak-radiosim.

#include <string>

namespace torvak::sim {

/// A fault the simulated radio injects into its replies.
enum class FaultKind {
    None,
    Silence,    ///< never answers anything
    ShortReply, ///< block k: a read reply one byte short, or no acknowledge for a write
    BadAck,     ///< block k: the acknowledge is 0x15 instead of 0x06
    WrongId,    ///< the identification reply differs in one byte
    Garbage,    ///< junk bytes in front of replies
    HangUp,     ///< block k: the line drops instead of a reply
    Slow,       ///< replies come only after a pause
    NoFirmware, ///< the information text carries no firmware field
    StuckByte   ///< one memory byte keeps its value whatever is written to it
};

struct SimFault {
    FaultKind kind = FaultKind::None;
    int block = -1;   ///< block number the fault applies to; -1: every reply
    int ms = 0;       ///< pause for Slow
    int position = 7; ///< byte of the identification reply changed by WrongId
    int address = -1; ///< memory address of StuckByte
};

struct SimOptions {
    int model = 0;
    std::string imagePath;  ///< .dat file (or a bare 8192-byte image) to start from
    std::string savePath;   ///< where to save the image on exit and on SIGUSR1
    std::string portDir;    ///< folder for the COM<n> link
    int comNumber = 0;      ///< n of COM<n>
    std::string devicePath; ///< use this device instead of a new pseudo-terminal
    std::string logPath;    ///< request log
    bool pace = false;
    bool exitWithParent = false; ///< end when the process that started us ends
    int patternSeed = -1;        ///< >= 0: fill the image with a pattern derived from it
    SimFault fault;
};

/// Parses argv; false with `error` set on a bad option.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
/// The usage text.
const char* SimUsage();

} // namespace torvak::sim
