// torvak load: a data file from a YAML text form, over the model's default image or a base file.

#include <cstring>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/image_text.h"
#include "exit_status.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

// The steps run so that nothing is written until the text has been read, checked and applied.
// Every refusal before WriteFileAtomic returns with no output file touched.
int RunLoad(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::optional<std::string> out = args.Value("-o");
    const std::optional<std::string> base = args.Value("--base");
    if (!out)
        return session.Fail(kExitUsage, "load needs -o FILE.dat");
    // SameFile compares device and inode, so another spelling of the same path (a link,
    // "./IN.yaml") is refused too. An output that does not exist yet fails stat and passes this
    // check.
    if (SameFile(path, *out))
        return session.Fail(kExitUsage, *out + " is the text file itself; give another name");
    if (int status = CheckOutputFolder(session, *out); status != kExitOk)
        return status;
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes)
        return session.Fail(kExitBadInput, ReadFailureText(path));
    const std::string text(bytes->begin(), bytes->end());
    int model = 0;
    std::string error;
    // The model is taken from the text first, because the starting document (base file or new
    // image) must be of that model before LoadImageText can apply the text to it.
    if (!ReadImageTextModel(text, model, error))
        return session.Fail(kExitBadInput, path + ": " + error + "; nothing written");

    CDataFile file;
    if (base) {
        if (int status = file.Open(session, *base); status != kExitOk)
            return status;
        // A base of another model is refused, not converted. For example, base model 2 with text
        // for model 0 stops here with both numbers in the message.
        if (file.ModelIndex() != model)
            return session.Fail(kExitBadInput, *base + " is a model " +
                                                   std::to_string(file.ModelIndex()) +
                                                   " file, the text is for model " +
                                                   std::to_string(model) + "; nothing written");
    } else if (int status = file.CreateNew(session, model); status != kExitOk) {
        return status;
    }
    CProgramDoc& doc = file.Doc();
    // Header and image are copied out of the document and changed as copies. The file is built
    // from these copies, not saved through the document.
    FileHeader header = doc.Header();
    Image image = doc.RadioImage();
    if (!LoadImageText(text, model, file.Language(), doc.Limits(), header, image, error))
        return session.Fail(kExitBadInput, path + ": " + error + "; nothing written");
    // The output buffer is kDataFileSize bytes. The header fills it from offset 0 and the image
    // follows directly at offset kHeaderSize.
    Bytes data(kDataFileSize);
    std::memcpy(data.data(), header.data(), kHeaderSize);
    std::memcpy(data.data() + kHeaderSize, image.data(), kImageSize);
    if (!WriteFileAtomic(*out, data, &error))
        return session.Fail(kExitBadInput, *out + ": cannot be written: " + error);
    session.Note("wrote " + *out + " (model " + std::to_string(model) + ")");
    return kExitOk;
}

} // namespace

CommandDef LoadCommand() {
    CommandDef def;
    def.name = "load";
    def.usage = "IN.yaml -o FILE.dat [--base BASE.dat]";
    def.summary = "make a data file from YAML text (see dump)";
    def.details =
        "Starts from the model's default image, or from BASE.dat, and changes only what the\n"
        "text names: a text with one setting changes that setting. Text that is not YAML,\n"
        "an unknown key or a value out of range is refused with its line and column (status\n"
        "2) and nothing is written.";
    def.options = {{"-o", true, "FILE", "the data file to write"},
                   {"--base", true, "BASE", "start from this data file instead of the default"}};
    // Exactly one positional, the text file, which RunLoad reads as Positionals()[0].
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunLoad;
    return def;
}

} // namespace torvak::cli
