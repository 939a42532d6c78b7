// torvak new: a data file from the model's default image and profile, as New does.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

int RunNew(CCliSession& session, const CCommandLine& args) {
    const std::optional<std::string> out = args.Value("-o");
    if (!out)
        return session.Fail(kExitUsage, "new needs -o FILE");
    int model = 0;
    if (int status = ModelOption(session, args, model); status != kExitOk)
        return status;
    if (int status = CheckOutputFolder(session, *out); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.CreateNew(session, model); status != kExitOk)
        return status;
    // Without the model's default image the file holds only the reset image and the profile:
    // no identification, no range, which a radio refuses; the user is told, not left to find out.
    const std::string defaultImage = file.Doc().DefaultImagePath();
    const std::optional<Bytes> defaults = ReadFilePrefix(defaultImage, kDataFileSize);
    if (!defaults || defaults->size() < kDataFileSize)
        return session.Fail(kExitBadInput,
                            defaultImage + (defaults ? ": is short" : ": is missing") +
                                "; the program folder is incomplete, nothing written");
    if (int status = file.Save(session, *out); status != kExitOk)
        return status;
    session.Note("created " + *out + " (model " + std::to_string(model) + ", " +
                 file.DisplayModel() + ")");
    return kExitOk;
}

} // namespace

CommandDef NewCommand() {
    CommandDef def;
    def.name = "new";
    def.usage = "[--model N] -o FILE";
    def.summary = "create a data file from the model's default image";
    def.details = "The model index defaults to the one the language file in use selects\n"
                  "(0 Q5, 1 Q5PLUS, 2 Q5PRO, 3 Q7PLUS, 4 Q7PRO).";
    def.options = {{"--model", true, "N", "model index 0..4"},
                   {"-o", true, "FILE", "the data file to write"}};
    def.handler = RunNew;
    return def;
}

} // namespace torvak::cli
