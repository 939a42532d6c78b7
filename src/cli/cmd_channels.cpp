// torvak channels: the channel table of a data file.

#include <algorithm>
#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exchange/channel_fields.h"
#include "exit_status.h"
#include "radio/channel_records.h"

namespace torvak::cli {

namespace {

int RunChannels(CCliSession& session, const CCommandLine& args) {
    CDataFile file;
    if (int status = file.Open(session, args.Positionals()[0]); status != kExitOk)
        return status;
    const Image& image = file.Doc().RadioImage();
    const int model = file.ModelIndex();
    const int count = ChannelCount(image, model, file.Language());
    const bool all = args.Has("--all");

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header = {"No."};
    for (const std::string& name : ChannelFieldNames(model))
        header.push_back(name);
    rows.push_back(header);
    for (int n = 1; n <= count; ++n) {
        const CChannel channel = CChannel::Read(image, model, n);
        std::vector<std::string> row = {ChannelRowLabel(model, count, n)};
        if (!channel.InUse()) {
            if (!all)
                continue;
            row.resize(header.size());
        } else {
            for (const ChannelFieldText& field : ChannelFieldTexts(channel, model, file.Language()))
                row.push_back(field.text);
        }
        rows.push_back(row);
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size())
                line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::printf("%s\n", line.c_str());
    }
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
