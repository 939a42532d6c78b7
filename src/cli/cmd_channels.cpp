// torvak channels: the channel table of a data file.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_fields.h"
#include "exit_status.h"
#include "radio/channel_records.h"
#include "text_columns.h"

namespace torvak::cli {

namespace {

// Prints the channel table of a data file as left-aligned text columns. The header row is "No."
// followed by the model's field names. Each channel from 1 to the count is read from the image and
// either filled with its field texts or, when unused, skipped unless --all is given. ColumnsText
// then sizes every column over all the collected rows.
int RunChannels(CCliSession& session, const CCommandLine& args) {
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    const Image& image = file.Doc().RadioImage();
    const int model = file.ModelIndex();
    // The count depends on the language as well as the model, so it is read from the document
    // rather than taken as a constant.
    const int count = ChannelCount(image, model, file.Language());
    const bool all = args.Has("--all");

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header = {"No."};
    for (const std::string& name : ChannelFieldNames(model))
        header.push_back(name);
    rows.push_back(header);
    for (int n = 1; n <= count; ++n) {
        const CChannel channel = CChannel::Read(image, model, n);
        // The first cell is the label ChannelRowLabel gives for number n out of count.
        std::vector<std::string> row = {ChannelRowLabel(model, count, n)};
        if (!channel.InUse()) {
            if (!all)
                continue;
            // An unused channel listed by --all is padded with empty cells up to the header's
            // width, so its row has as many columns as the others.
            row.resize(header.size());
        } else {
            for (const ChannelFieldText& field : ChannelFieldTexts(channel, model, file.Language()))
                row.push_back(field.text);
        }
        rows.push_back(row);
    }
    std::fputs(ColumnsText(rows, ColumnAlign::Left).c_str(), stdout);
    return kExitOk;
}

} // namespace

CommandDef ChannelsCommand() {
    CommandDef def;
    def.name = "channels";
    def.usage = "FILE [--all]";
    def.summary = "list the channels of a data file";
    def.details = "Columns: number or label, RX, TX, decode, encode, power, W/N, BCL, scan add,\n"
                  "compander, and for the 8 KB models PTT ID, name, scrambler, scrambler\n"
                  "number, revert. List values are the texts the channel table shows.";
    def.options = {{"--all", false, "", "list empty channels too"}};
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunChannels;
    return def;
}

} // namespace torvak::cli
