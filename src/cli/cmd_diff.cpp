// torvak diff: field-level differences between two data files of one model.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/image_diff.h"
#include "exit_status.h"
#include "link/image_compare.h"

namespace torvak::cli {

namespace {

// Compares two data files of the same model. Named fields that differ are printed one per line
// through DifferenceLine, and a separate raw byte comparison over the whole image decides the exit
// status. Both files are opened before any output, and files of different models are refused with
// kExitBadInput. --bytes adds every differing byte. Without it, a count of those bytes is printed
// only when no named field differed.
int RunDiff(CCliSession& session, const CCommandLine& args) {
    const std::string& pathA = args.Positionals()[0];
    const std::string& pathB = args.Positionals()[1];
    CDataFile a;
    CDataFile b;
    if (int status = a.Open(session, pathA); status != kExitOk)
        return status;
    if (int status = b.Open(session, pathB); status != kExitOk)
        return status;
    // The field layout depends on the model, so images of two models cannot be matched field by
    // field.
    if (a.ModelIndex() != b.ModelIndex())
        return session.Fail(kExitBadInput, pathA + " is model " + std::to_string(a.ModelIndex()) +
                                               ", " + pathB + " model " +
                                               std::to_string(b.ModelIndex()) +
                                               ": only files of one model can be compared");
    const std::vector<FieldDifference> fields =
        DiffImages(a.Doc().RadioImage(), b.Doc().RadioImage(), a.ModelIndex(), a.Language());
    for (const FieldDifference& field : fields)
        std::printf("%s\n", DifferenceLine(field).c_str());
    const std::size_t lines = fields.size();
    // The byte comparison runs even when field differences were found, because it alone decides
    // the exit status below.
    const std::vector<ByteDifference> bytes =
        CompareImages(a.Doc().RadioImage(), b.Doc().RadioImage(), WholeImage());
    if (args.Has("--bytes")) {
        for (const ByteDifference& d : bytes)
            std::printf("0x%04X: %02X -> %02X\n", d.offset, d.first, d.second);
    } else if (lines == 0 && !bytes.empty()) {
        std::printf("%zu other bytes differ (torvak diff --bytes lists them)\n", bytes.size());
    }
    // kExitUsage is returned as the "differ" status whenever any byte differs, even when no field
    // line was printed.
    return bytes.empty() ? kExitOk : kExitUsage;
}

} // namespace

CommandDef DiffCommand() {
    CommandDef def;
    def.name = "diff";
    def.usage = "A B [--bytes]";
    def.summary = "compare two data files of one model field by field";
    def.details = "Prints channel fields by number and field, settings by name and alignment\n"
                  "values that differ, as \"A -> B\". Exit status 0 when the images are equal\n"
                  "(nothing printed), 1 when they differ.";
    def.options = {{"--bytes", false, "", "also list every differing byte in hex"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunDiff;
    return def;
}

} // namespace torvak::cli
