// torvak import: channels from a generic CSV file, all rows checked before any is used.

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_exchange.h"
#include "exit_status.h"
#include "password_gate.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

int RunImport(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::string& csvPath = args.Positionals()[1];
    const std::string out = args.Value("-o").value_or(path);
    if (SameFile(csvPath, out))
        return session.Fail(kExitUsage, out + " is the CSV file itself; give another name");
    if (int status = CheckOutputFolder(session, out); status != kExitOk)
        return status;
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    std::optional<Bytes> csv = ReadWholeFile(csvPath);
    if (!csv)
        return session.Fail(kExitBadInput, ReadFailureText(csvPath));

    CProgramDoc& doc = file.Doc();
    const int model = file.ModelIndex();
    const CsvImportOutcome outcome =
        ImportChannelsCsv(std::string(csv->begin(), csv->end()), doc.RadioImage(), model,
                          doc.Limits(), file.Language());
    if (!outcome.ok)
        return session.Fail(kExitBadInput, csvPath + ": " + outcome.error + "; nothing imported");
    // Channel frequencies are what the frequency password guards in the windows too;
    // the rows are checked first so that a bad file is named before anyone is asked.
    if (int status = RequirePassword(session, 1, args.Value("--password")); status != kExitOk)
        return status;
    const ExchangeApplySummary& summary = outcome.summary;
    if (int status = file.Save(session, out); status != kExitOk)
        return status;
    session.Note("imported " + std::to_string(outcome.channels) + " channels into " + out + " (" +
                 std::to_string(summary.replaced) + " replaced, " + std::to_string(summary.added) +
                 " new)");
    if (summary.rounded > 0)
        session.Note(std::to_string(summary.rounded) +
                     " channels had frequencies rounded to the channel grid");
    if (outcome.namesIgnored)
        session.Note("names ignored: this model has no channel names");
    session.Note("not carried by CSV (kept, or defaults on new channels): " +
                 Join(FieldsCsvCannotCarry(model)));
    return kExitOk;
}

} // namespace

CommandDef ImportCommand() {
    CommandDef def;
    def.name = "import";
    def.usage = "FILE IN.csv [-o OUT]";
    def.summary = "replace channels with the rows of a generic CSV file";
    def.details =
        "Columns are found by their header names; Location and Frequency are required.\n"
        "Every row is checked first (channel number, band limits, tones of this radio,\n"
        "duplex, mode, power, name); one bad row refuses the whole import and names its\n"
        "line and column. Accepted rows replace their channels; busy lockout, compander,\n"
        "scrambler, PTT ID and revert keep their values. Without -o the file is updated.\n"
        "Channel frequencies are guarded by the frequency password, as in the windows.";
    def.options = {{"-o", true, "OUT", "write the result here instead of FILE"},
                   {"--password", true, "PW", "the frequency password"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunImport;
    return def;
}

} // namespace torvak::cli
