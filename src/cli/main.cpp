// torvak: the command-line tool. Global options come before the command; every
// command also takes --help, --quiet and --app-dir among its own options.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_session.h"
#include "command_def.h"
#include "exit_status.h"

using namespace torvak::cli;

namespace {

// Prints the message and a hint, then returns exit status 1.
int UsageError(const std::string& message, const std::string& hint) {
    std::fprintf(stderr, "torvak: %s\n%s\n", message.c_str(), hint.c_str());
    return kExitUsage;
}

/// The command name at `args[index]`, two words for the align subcommands.
const CommandDef* TakeCommand(const std::vector<std::string>& args, std::size_t& index) {
    // "align" takes a second word looked up as one name; if that pair is unknown, "align" alone is
    // looked up with index past the first word only.
    std::string name = args[index++];
    if (name == "align" && index < args.size()) {
        if (const CommandDef* def = FindCommand(name + " " + args[index])) {
            ++index;
            return def;
        }
    }
    return FindCommand(name);
}

/// A listing that did not reach its destination (a full disk, a closed pipe) is a failure a
/// script must see, not a success.
int FinishOutput(int status) {
    // A buffered write failure may only show at the flush; then status 0 becomes 2 while a failure
    // status is kept.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return status;
    std::fprintf(stderr, "torvak: the output could not be written: %s\n", std::strerror(errno));
    return status == kExitOk ? kExitBadInput : status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string appDir;
    bool quiet = false;
    std::size_t index = 0;
    // Global options are read up to the first argument not starting with "-", which is taken as
    // the command; --version and --help answer at once and ignore the rest.
    for (; index < args.size(); ++index) {
        const std::string& arg = args[index];
        if (arg == "--version") {
            std::printf("torvak %s\n", TORVAK_VERSION);
            return FinishOutput(kExitOk);
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(ToolHelp().c_str(), stdout);
            return FinishOutput(kExitOk);
        }
        if (arg == "--quiet" || arg == "-q") {
            quiet = true;
        } else if (arg == "--app-dir") {
            if (index + 1 >= args.size())
                return UsageError("option --app-dir needs a value", "try: torvak --help");
            appDir = args[++index];
        } else if (arg.rfind("--app-dir=", 0) == 0) {
            appDir = arg.substr(10);
        } else if (!arg.empty() && arg[0] == '-') {
            return UsageError("unknown option " + arg, "try: torvak --help");
        } else {
            break;
        }
    }
    if (index >= args.size())
        return UsageError("no command given", ToolHelp());

    // The first word is kept for messages, since TakeCommand moves index past one or two words.
    const std::string given = args[index];
    const CommandDef* def = TakeCommand(args, index);
    if (def == nullptr) {
        // For "align" with no known subcommand, "align --help" lists every command whose name
        // starts with "align "; otherwise the message names the word after align when there is
        // one.
        if (given == "align") {
            if (index < args.size() && (args[index] == "--help" || args[index] == "-h")) {
                std::string help = "usage: torvak align COMMAND [ARGS]\n\ncommands:\n";
                for (const CommandDef& command : Commands()) {
                    if (command.name.rfind("align ", 0) == 0)
                        help += "  " + command.name + " " + command.usage + "\n";
                }
                std::fputs(help.c_str(), stdout);
                return FinishOutput(kExitOk);
            }
            const std::string which =
                index < args.size() ? "unknown align command " + args[index] + "; " : "";
            return UsageError(which + "align needs one of: show, read, write, load-ini, save-ini",
                              "try: torvak align show --help");
        }
        return UsageError("unknown command " + given, "try: torvak --help");
    }

    // A command's own options are merged with the common ones before parsing.
    std::vector<OptionDef> options = def->options;
    options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
    CCommandLine commandLine;
    std::string error;
    const std::vector<std::string> rest(args.begin() + static_cast<long>(index), args.end());
    const std::string hint = "try: torvak " + def->name + " --help";
    const std::string usage =
        "usage: torvak " + def->name + (def->usage.empty() ? "" : " " + def->usage);
    if (!commandLine.Parse(rest, options, error))
        return UsageError(error, hint);
    // Help is answered before positionals are counted, so it works even with arguments missing.
    if (commandLine.Has("--help") || commandLine.Has("-h")) {
        std::fputs(CommandHelp(*def).c_str(), stdout);
        return FinishOutput(kExitOk);
    }
    const int count = static_cast<int>(commandLine.Positionals().size());
    if (count < def->minPositionals)
        return UsageError("missing arguments", usage);
    // A negative maxPositionals means no upper limit.
    if (def->maxPositionals >= 0 && count > def->maxPositionals)
        return UsageError("too many arguments", usage);

    // A command's own --app-dir overrides a global one; --quiet given in either place applies.
    if (auto value = commandLine.Value("--app-dir"))
        appDir = *value;
    quiet = quiet || commandLine.Has("--quiet") || commandLine.Has("-q");
    CCliSession session(appDir, quiet, argv[0]);
    // Commands marked needsApplication start the session first; a failed Start gives status 2.
    if (def->needsApplication && !session.Start())
        return kExitBadInput;
    // The handler's status also passes through FinishOutput, so a listing that was lost turns
    // success into 2.
    const int status = def->handler(session, commandLine);
    return FinishOutput(status);
}
