// torvak import: channels from a generic CSV file; the rows that fit are taken, the others are
// reported with their reason (or, with --strict, the first of them refuses the whole file).

#include <cstdio>

#include "cli_session.h"
#include "command_line.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_exchange.h"
#include "exit_status.h"
#include "password_gate.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

// Imports channels from a generic CSV file into a data file. RunImport checks its options and the
// output path, opens the data file, reads the CSV and lets ImportChannelsCsv change the in-memory
// image. It then prints the per-row report. A dry run stops there. Otherwise the frequency
// password, level 1, is asked before Save. A failed import writes nothing, and --strict hides the
// row report. Join puts ", " between items and gives an empty string for an empty list.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

/// The rows that changed to fit or were left out, one line each, on standard output.
void PrintReport(const std::vector<CsvRowReport>& rows) {
    for (const CsvRowReport& row : rows) {
        // Rows without notes were taken unchanged, so they are not listed.
        if (!row.notes.empty())
            std::printf("%s\n", CsvRowReportText(row).c_str());
    }
    // The flush puts the report on standard output before the session notes and failure messages
    // that follow.
    std::fflush(stdout);
}

int RunImport(CCliSession& session, const CCommandLine& args) {
    const std::string& path = args.Positionals()[0];
    const std::string& csvPath = args.Positionals()[1];
    const bool dryRun = args.Has("--dry-run");
    // Without -o, the output path is FILE itself, so the data file is updated in place.
    const std::string out = args.Value("-o").value_or(path);
    CsvImportOptions options;
    options.strict = args.Has("--strict");
    if (std::optional<std::string> start = args.Value("--start")) {
        // --start must be 1..255. For example, "--start 0" or "--start x" is a usage error before
        // any file is opened.
        std::optional<int> number = ParseIntArgument(*start, 1, 255);
        if (!number)
            return session.Fail(kExitUsage, "--start " + *start + ": not a channel number 1..255");
        options.startChannel = *number;
    }
    // A dry run writes nothing, so the output path is neither compared with the CSV file nor
    // checked.
    if (!dryRun) {
        if (SameFile(csvPath, out))
            return session.Fail(kExitUsage, out + " is the CSV file itself; give another name");
        if (int status = CheckOutputFolder(session, out); status != kExitOk)
            return status;
    }
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    // The CSV is read as raw bytes and handed to the importer as one string.
    std::optional<Bytes> csv = ReadWholeFile(csvPath);
    if (!csv)
        return session.Fail(kExitBadInput, ReadFailureText(csvPath));

    CProgramDoc& doc = file.Doc();
    const int model = file.ModelIndex();
    // The import changes doc.RadioImage() in memory only. Nothing reaches disk until Save, so a
    // failure or a dry run leaves every file as it was.
    const CsvImportOutcome outcome =
        ImportChannelsCsv(std::string(csv->begin(), csv->end()), doc.RadioImage(), model,
                          doc.Limits(), file.Language(), options);
    // On failure with --strict, only the first refused row matters, and its reason is in
    // outcome.error.
    if (!outcome.ok) {
        // Without --strict every row was left out: show why, row by row.
        if (!options.strict)
            PrintReport(outcome.rows);
        return session.Fail(kExitBadInput, csvPath + ": " + outcome.error + "; nothing imported");
    }
    PrintReport(outcome.rows);
    const ExchangeApplySummary& summary = outcome.summary;
    // Example: 7 rows with 5 taken, of which 3 replaced existing channels and 2 filled empty ones,
    // give "5 of 7 rows (3 replaced, 2 new, 2 left out)".
    std::string counts =
        std::to_string(outcome.channels) + " of " + std::to_string(outcome.rows.size()) +
        " rows (" + std::to_string(summary.replaced) + " replaced, " +
        std::to_string(summary.added) + " new, " + std::to_string(outcome.leftOut) + " left out)";
    if (dryRun) {
        session.Note("dry run: would import " + counts + " into " + out + "; nothing written");
        return kExitOk;
    }
    // Channel frequencies are what the frequency password guards in the windows too;
    // the rows are checked first so that a bad file is named before anyone is asked.
    if (int status = RequirePassword(session, 1, args.Value("--password")); status != kExitOk)
        return status;
    // Save goes to out, which is FILE itself unless -o was given.
    if (int status = file.Save(session, out); status != kExitOk)
        return status;
    session.Note("imported " + counts + " into " + out);
    if (summary.rounded > 0)
        session.Note(std::to_string(summary.rounded) +
                     " channels had frequencies rounded to the channel grid");
    if (outcome.namesIgnored)
        session.Note("names ignored: this model has no channel names");
    // Lists the fields a CSV row cannot carry for this model, which are kept on replaced channels
    // or set to defaults on new ones.
    session.Note("not carried by CSV (kept, or defaults on new channels): " +
                 Join(FieldsCsvCannotCarry(model)));
    return kExitOk;
}

} // namespace

CommandDef ImportCommand() {
    CommandDef def;
    def.name = "import";
    def.usage = "FILE IN.csv [-o OUT] [--strict] [--dry-run] [--start N]";
    def.summary = "replace channels with the rows of a generic CSV file";
    def.details =
        "Columns are found by their header names (the 14-, 17-, 18- and 21-column forms);\n"
        "Location and Frequency are required (Location not with --start). Every row that\n"
        "fits this radio (channel number, band, tones, duplex, mode, power) is taken whole;\n"
        "names are cut to the radio's length and character set. Rows that do not fit are\n"
        "left out. Each row that changed or was left out is listed on standard output with\n"
        "its line and the reason. Taken rows replace their channels; busy lockout,\n"
        "compander, scrambler, PTT ID and revert keep their values. Without -o the file is\n"
        "updated. A file that is not a channel list, or has no row that fits, is refused\n"
        "with status 2 and nothing is written. Channel frequencies are guarded by the\n"
        "frequency password, as in the windows.";
    def.options = {
        {"-o", true, "OUT", "write the result here instead of FILE"},
        {"--password", true, "PW", "the frequency password"},
        {"--strict", false, "", "refuse the whole file at the first row that does not fit"},
        {"--dry-run", false, "", "show the report only; write nothing"},
        {"--start", true, "N", "put the rows on channels N, N+1, ... in file order"}};
    def.minPositionals = 2;
    def.maxPositionals = 2;
    def.handler = RunImport;
    return def;
}

} // namespace torvak::cli
