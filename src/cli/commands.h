#pragma once
// One function per command, each defined in its own source file.

#include "command_spec.h"

namespace torvak::cli {

CommandSpec PortsCommand();
CommandSpec NewCommand();
CommandSpec InfoCommand();
CommandSpec ChannelsCommand();
CommandSpec GetCommand();
CommandSpec SetCommand();
CommandSpec DiffCommand();
CommandSpec ExportCommand();
CommandSpec ImportCommand();
CommandSpec ReadCommand();
CommandSpec WriteCommand();
CommandSpec AlignShowCommand();
CommandSpec AlignReadCommand();
CommandSpec AlignWriteCommand();
CommandSpec AlignLoadIniCommand();
CommandSpec AlignSaveIniCommand();

} // namespace torvak::cli
