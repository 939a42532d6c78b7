// torvak detect, and torvak read finding the model by itself.

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "radio/image.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One simulator setup and what detect must print. Status 3 is used both for a silent radio and for
// an unknown identification. err is checked with Contains, so the empty err of a successful case
// matches any standard error.
struct DetectCase {
    const char* name;
    std::vector<std::string> simArgs;
    int status;
    std::vector<std::string> out; ///< parts of standard output
    std::string err;              ///< part of standard error
};

// Lets gtest show the case's name in failure messages instead of the struct's raw bytes.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.name;
}

class CliDetect : public testing::TestWithParam<DetectCase> {};

TEST_P(CliDetect, NamesTheRadioOrSaysWhyNot) {
    const DetectCase& c = GetParam();
    // Each case starts its own simulator with its own arguments, for example --fault silence for
    // the radio that never answers.
    CSimProcess sim(c.simArgs);
    ASSERT_TRUE(sim.Started());
    const CliResult result = RunTorvak({"detect", "--device", sim.Device()});
    EXPECT_EQ(result.status, c.status) << result.err;
    for (const std::string& part : c.out)
        EXPECT_TRUE(Contains(result.out, part)) << result.out;
    EXPECT_TRUE(Contains(result.err, c.err)) << result.err;
    // Only a found radio must be reported together with the device path it answered on.
    if (c.status == 0) {
        EXPECT_TRUE(Contains(result.out, sim.Device())) << result.out;
    }
}

// The name lambda gives each instance its name, such as Cases/CliDetect/Q7PLUS, so the names must
// be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDetect,
    testing::Values(
        DetectCase{"Q7PLUS",
                   {"--model", "3"},
                   0,
                   {"Model:            3 Q7PLUS (8 KB image)",
                    "Identification:   56 52 2D 33 31 37 39 FF (\"VR-3179\")"},
                   ""},
        DetectCase{"Q5", {"--model", "0"}, 0, {"Model:            0 Q5 (1 KB image)"}, ""},
        DetectCase{"Silent", {"--model", "2", "--fault", "silence"}, 3, {}, "no radio answered"},
        DetectCase{"Unknown",
                   {"--model", "4", "--fault", "wrong-id:6"},
                   3,
                   {},
                   "identification 56 52 2D 33 31 37 11 FF"}),
    [](const testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

/// Offsets the clone read of the model replaces.
std::size_t ReadLength(int model) {
    // Model 4 gives kImageSize and model 0 gives 0x400, so bytes past the first 1 KB of a small
    // model are not compared.
    return model >= 3 ? kImageSize : 0x400;
}

// The simulator is started with a pattern and a save file. After Stop, the memory it saved is
// compared with the read file over ReadLength bytes. Models 0 and 4 cover the 1 KB and 8 KB
// families.
TEST(CliDetectRead, ReadWithoutModelTakesTheRadiosModelByteForByte) {
    for (int model : {0, 4}) {
        SCOPED_TRACE(model);
        CTempDir dir;
        CSimProcess sim(
            {"--model", std::to_string(model), "--pattern", "11", "--save", dir.File("radio.dat")});
        ASSERT_TRUE(sim.Started());
        const CliResult read =
            RunTorvak({"read", "--device", sim.Device(), "-o", dir.File("r.dat")});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_TRUE(Contains(read.err, "found model " + std::to_string(model))) << read.err;
        sim.Stop();

        const std::string got = dir.Read("r.dat");
        const std::string radio = dir.Read("radio.dat");
        ASSERT_EQ(got.size(), kDataFileSize);
        ASSERT_EQ(radio.size(), kDataFileSize);
        // Byte 31 of the file's header holds the model, so without --model the read must store the
        // model the radio reported.
        EXPECT_EQ(static_cast<int>(got[31]), model); // the file's model byte
        EXPECT_EQ(got.substr(kHeaderSize, ReadLength(model)),
                  radio.substr(kHeaderSize, ReadLength(model)));
    }
}

// Two simulators run at once. read asks for model 1 from the model 3 radio, and write sends a
// model 3 file to the model 0 radio. Both must exit 3 and name the model that answered and its
// device.
TEST(CliDetectRead, ATransferAsAnotherModelNamesTheRadioThatAnswered) {
    CTempDir dir;
    CSimProcess q7({"--model", "3"});
    CSimProcess q5({"--model", "0"});
    ASSERT_TRUE(q7.Started() && q5.Started());
    const CliResult read =
        RunTorvak({"read", "--device", q7.Device(), "--model", "1", "-o", dir.File("r.dat")});
    EXPECT_EQ(read.status, 3);
    EXPECT_TRUE(Contains(read.err, "; a Q7PLUS (model 3) answered on " + q7.Device() +
                                       ": torvak read without --model reads it"))
        << read.err;

    ASSERT_EQ(RunTorvak({"new", "--model", "3", "-o", dir.File("w.dat")}).status, 0);
    const CliResult write = RunTorvak({"write", "--device", q5.Device(), dir.File("w.dat")});
    EXPECT_EQ(write.status, 3);
    EXPECT_TRUE(Contains(write.err, "; a Q5 (model 0) answered on " + q5.Device() +
                                        ", the file is for model 3"))
        << write.err;
}

} // namespace
} // namespace torvak::test
