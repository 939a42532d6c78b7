#pragma once
// One function per command, each defined in its own source file.

#include "command_def.h"

namespace torvak::cli {

CommandDef PortsCommand();
CommandDef NewCommand();
CommandDef InfoCommand();
CommandDef ChannelsCommand();
CommandDef GetCommand();
CommandDef SetCommand();
CommandDef DiffCommand();
CommandDef ExportCommand();
CommandDef ImportCommand();
CommandDef DumpCommand();
CommandDef LoadCommand();
CommandDef DetectCommand();
CommandDef ReadCommand();
CommandDef WriteCommand();
CommandDef AlignShowCommand();
CommandDef AlignReadCommand();
CommandDef AlignWriteCommand();
CommandDef AlignLoadIniCommand();
CommandDef AlignSaveIniCommand();

} // namespace torvak::cli
