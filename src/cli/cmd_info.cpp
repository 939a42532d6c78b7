// torvak info: what a data file is and holds.

#include <cstdio>

#include "cli_session.h"
#include "commands.h"
#include "data_file.h"
#include "exit_status.h"
#include "radio/band_range.h"
#include "radio/channel_records.h"
#include "radio/default_images.h"
#include "radio/field_codecs.h"
#include "radio/model_profile.h"
#include "settings/document_limits.h"
#include "util/file_io.h"

namespace torvak::cli {

namespace {

// Prints a summary of a data file: the size check, the model, the programming date, the
// identification, the frequency range, the band limits and the channel use. RunInfo opens the file
// through CDataFile and reads it a second time as raw bytes, only to compare its length with
// kDataFileSize. The remaining lines come from the loaded image. The large and small models keep
// the identification at different offsets and in different forms. Line pads labels to 17 columns.
void Line(const char* label, const std::string& value) {
    std::printf("%-17s %s\n", label, value.c_str());
}

int RunInfo(CCliSession& session, const CCommandLine& args) {
    const std::string path = args.Positionals()[0];
    CDataFile file;
    if (int status = file.Open(session, path); status != kExitOk)
        return status;
    CProgramDoc& doc = file.Doc();
    const Image& image = doc.RadioImage();
    const int model = file.ModelIndex();
    const bool large = IsLargeModel(model);

    // If this second read fails, size stays 0 and the line reports the file as short.
    const std::optional<Bytes> bytes = ReadWholeFile(path);
    const std::size_t size = bytes ? bytes->size() : 0;
    std::string check = "magic text ok, model byte " + std::to_string(model);
    // Example: a file 100 bytes longer than kDataFileSize prints "100 bytes after the image
    // ignored". A shorter file states that the missing part came from the model's defaults.
    if (size < kDataFileSize) {
        check += ", short: " + std::to_string(size) + " of " + std::to_string(kDataFileSize) +
                 " bytes, the rest from the model's defaults";
    } else if (size > kDataFileSize) {
        check += ", " + std::to_string(size - kDataFileSize) + " bytes after the image ignored";
    }
    Line("File:", path + " (" + check + ")");
    Line("Model:", std::to_string(model) + " " + file.DisplayModel() +
                       (large ? " (8 KB image)" : " (1 KB image)"));
    const std::string date = FormatDate(image, ProgrammingDateOffset(model));
    // An empty formatted date is shown as "never".
    Line("Programmed:", date.empty() ? "never" : date);
    if (large) {
        // Large models hold the identification as text of kIdentBlockLength - 1 characters. Small
        // models hold kSmallIdentDigits digits at their own offset.
        Line("Identification:", FormatTextField(image, kLargeIdentOffset, kIdentBlockLength - 1));
    } else {
        Line("Identification:", FormatDigits(image, kSmallIdentOffset, 0, kSmallIdentDigits));
    }
    std::optional<BandRange> range = ImageBandRange(image, model, file.Language());
    // An image whose range matches no entry in the language file still prints, with this text in
    // place of a label.
    std::string rangeText = range ? range->label : "not one the language file lists";
    if (large)
        rangeText += " (code " + RangeCodeText(RangeCode(image)) + ")";
    Line("Frequency range:", rangeText);
    // The channel count and band limits are derived from the image itself, not taken from the
    // model alone.
    const ImageLimits derived = ComputeImageLimits(image, model, file.Language());
    const ModelLimits& limits = derived.limits;
    Line("Band limits:", FormatBandLimit(0, limits) + " .. " + FormatBandLimit(1, limits) + " MHz");
    const int count = derived.channelCount;
    int inUse = 0;
    // Channels are numbered from 1, and a channel counts as in use whenever IsChannelEmpty says it
    // is not empty.
    for (int n = 1; n <= count; ++n) {
        if (!IsChannelEmpty(image, model, n))
            ++inUse;
    }
    Line("Channels:", std::to_string(count) + " (" + std::to_string(inUse) + " in use)");
    return kExitOk;
}

} // namespace

CommandDef InfoCommand() {
    CommandDef def;
    def.name = "info";
    def.usage = "FILE";
    def.summary = "show the model, date, identification, range and channel use of a data file";
    def.minPositionals = 1;
    def.maxPositionals = 1;
    def.handler = RunInfo;
    return def;
}

} // namespace torvak::cli
