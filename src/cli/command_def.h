#pragma once
// The table of torvak's commands: name, usage line, help text, accepted options
// and the function that runs it.

#include <string>
#include <vector>

#include "command_line.h"

namespace torvak::cli {

class CCliSession;

/// Runs a parsed command; returns the exit status.
using CommandHandler = int (*)(CCliSession& session, const CCommandLine& args);

struct CommandDef {
    std::string name;    ///< "read", "align read", ...
    std::string usage;   ///< arguments after the name
    std::string summary; ///< one line for the tool's help
    std::string details; ///< paragraphs for the command's --help
    std::vector<OptionDef> options;
    int minPositionals = 0;
    int maxPositionals = 0;       ///< -1: no limit
    bool needsApplication = true; ///< start the application state first
    CommandHandler handler = nullptr;
};

/// Every command, in the order the help lists them.
const std::vector<CommandDef>& Commands();
/// The command of that name, or null.
const CommandDef* FindCommand(const std::string& name);
/// The help text of one command.
std::string CommandHelp(const CommandDef& def);
/// The tool's help text.
std::string ToolHelp();

/// Options every command takes besides its own.
const std::vector<OptionDef>& CommonOptions();

} // namespace torvak::cli
