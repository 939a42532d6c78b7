/*
 * Holds the single command table and builds help text from it. Commands() builds the list once, in
 * help order. FindCommand looks names up in that list, and CommandHelp and ToolHelp format its
 * entries into aligned columns. Each command's own options are listed before the options common to
 * all commands.
 */
#include "command_def.h"

#include <sstream>

#include "commands.h"

namespace torvak::cli {

const std::vector<CommandDef>& Commands() {
    // A function-local static is built on the first call and lives until exit, so the pointers
    // FindCommand returns stay valid.
    static const std::vector<CommandDef> commands = {
        NewCommand(),          InfoCommand(),      ChannelsCommand(),   GetCommand(),
        SetCommand(),          DiffCommand(),      ExportCommand(),     ImportCommand(),
        DumpCommand(),         LoadCommand(),      PortsCommand(),      DetectCommand(),
        ReadCommand(),         WriteCommand(),     AlignShowCommand(),  AlignReadCommand(),
        AlignWriteCommand(),   AlignLoadIniCommand(), AlignSaveIniCommand(),
    };
    return commands;
}

const CommandDef* FindCommand(const std::string& name) {
    // Whole-name string comparison in table order; the first match wins, and no match gives null.
    for (const CommandDef& def : Commands()) {
        if (def.name == name)
            return &def;
    }
    return nullptr;
}

const std::vector<OptionDef>& CommonOptions() {
    static const std::vector<OptionDef> options = {
        {"--help", false, "", "show this help"},
        {"-h", false, "", ""},
        {"--quiet", false, "", "no progress display and no summaries"},
        {"-q", false, "", ""},
        {"--app-dir", true, "DIR", "program folder with setting.xml, lang_*.xml and m0..m4"},
    };
    return options;
}

std::string CommandHelp(const CommandDef& def) {
    std::ostringstream out;
    out << "usage: torvak " << def.name;
    if (!def.usage.empty())
        out << ' ' << def.usage;
    out << "\n\n" << def.summary << "\n";
    if (!def.details.empty())
        out << "\n" << def.details << "\n";
    out << "\noptions:\n";
    // The common options are appended after the command's own, so they always come last in a
    // command's help.
    std::vector<OptionDef> all = def.options;
    all.insert(all.end(), CommonOptions().begin(), CommonOptions().end());
    for (const OptionDef& option : all) {
        if (option.help.empty())
            continue;
        std::string left = option.name;
        if (option.takesValue)
            left += " " + option.valueName;
        out << "  " << left;
        // The left column is 22 wide, and help starts at column 24. For example, "--device PATH"
        // (13 characters) gets 9 spaces. A left part of 22 or more moves the help to the next line
        // at the same column.
        if (left.size() < 22)
            out << std::string(22 - left.size(), ' ');
        else
            out << "\n  " << std::string(22, ' ');
        out << option.help << "\n";
    }
    return out.str();
}

std::string ToolHelp() {
    std::ostringstream out;
    out << "usage: torvak [--app-dir DIR] [--quiet] COMMAND [ARGS]\n"
           "       torvak --version | --help | COMMAND --help\n\n"
           "Reads and writes TORVAK radios, inspects, compares and converts their data files.\n\n"
           "commands:\n";
    for (const CommandDef& def : Commands()) {
        out << "  " << def.name;
        // The names column is 16 wide; a longer name is followed by a single space.
        if (def.name.size() < 16)
            out << std::string(16 - def.name.size(), ' ');
        else
            out << ' ';
        out << def.summary << "\n";
    }
    out << "\nexit status: 0 success, 1 usage error (diff: the files differ), 2 bad input file or\n"
           "value, 3 radio link failure, 4 cancelled.\n"
           "The program folder is --app-dir, else $TORVAK_APP_DIR, else the folder of torvak.\n";
    return out.str();
}

} // namespace torvak::cli
