// torvak dump: a data file as its YAML text form (every byte kept).

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/image_text.h"
#include "exit_status.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

// Writes a data file as YAML text built by DumpImageText from the header, the image, the model,
// the language and the document limits. Without -o, or with -o -, the text goes to standard
// output. Otherwise the output path is checked against the input and its folder before the file is
// opened, and the text is written with WriteFileAtomic.
int RunDump(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::optional<std::string> out = args.Value("-o");
    // "-" is treated like no -o at all, so the path checks below apply only to real files.
    const bool toFile = out && *out != "-";
    if (toFile) {
        // Refused before opening, so the dump can never replace the data file it is reading.
        if (SameFile(path, *out))
            return session.Fail(kExitUsage, *out + " is the data file itself; give another name");
        if (int status = CheckOutputFolder(session, *out); status != kExitOk)
            return status;
    }
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    const CProgramDoc& doc = file.Doc();
    const std::string text = DumpImageText(doc.Header(), doc.RadioImage(), file.ModelIndex(),
                                           file.Language(), doc.Limits());
    if (!toFile) {
        // Both the byte count and the flush are checked, so a short write or a closed pipe is
        // reported as a failure instead of exiting with kExitOk.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0)
            return session.Fail(kExitBadInput, "the text could not be written to standard output");
        return kExitOk;
    }
    std::string error;
    // The error text from WriteFileAtomic is appended after the path.
    if (!WriteFileAtomic(*out, text, &error))
        return session.Fail(kExitBadInput, *out + ": cannot be written: " + error);
    session.Note("wrote " + *out);
    return kExitOk;
}

} // namespace

CommandDef DumpCommand() {
    CommandDef def;
    def.name = "dump";
    def.usage = "FILE [-o OUT.yaml]";
    def.summary = "write a data file as YAML text that loads back byte for byte";
    def.details =
        "The text names the model, the header, every radio-wide setting as `get` shows it,\n"
        "every channel, the alignment values and, as hex by address, every byte no named\n"
        "field owns. A field whose bytes do not read back as a value is written as\n"
        "{raw: \"ADDR=HH ...\"}. Without -o (or with -o -) the text goes to standard output.\n"
        "docs/text-format.md describes the format.";
    def.options = {{"-o", true, "OUT", "write the text to this file"}};
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunDump;
    return def;
}

} // namespace torvak::cli
