// Radio detection against the simulator: every model named with the session
// ended cleanly, a silent port, identifications of no known model, the port
// search and cancellation.

#include <gtest/gtest.h>

#include <atomic>

#include "link/radio_detect.h"
#include "link/serial.h"
#include "port_dir.h"
#include "pty_pair.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace torvak::test {
namespace {

// Every simulator here and the silent line are mapped to this COM number, except in the search
// test, which places the radio elsewhere.
constexpr int kRadioPort = 7;

// One detection case: the model the simulator plays, the model configured in the request, and the
// eight bytes detection must report, in the order the radio sends them.
struct ModelCase {
    int model;
    int preferred; ///< the configured model (its family is tried first)
    std::vector<std::uint8_t> identification;
};

// Lets gtest name a failing parameter by its model and configured model instead of dumping raw
// bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << "model " << c.model << " configured " << c.preferred;
}

class DetectModel : public testing::TestWithParam<ModelCase> {};

// Detects each model through the simulator's request log. Detection must name the model, report
// its family and port, and close the port afterwards. The session must hold no 'R' or 'W' request
// and end with the lone 'E' command.
TEST_P(DetectModel, NamesTheModelAndEndsTheSessionWithoutABlock) {
    const ModelCase& c = GetParam();
    CPortDir ports;
    CTempDir scratch;
    const std::string log = scratch.File("requests.log");
    CSimProcess sim({"--model", std::to_string(c.model), "--port-dir", ports.Path(), "--com",
                     std::to_string(kRadioPort), "--log", log});
    ASSERT_TRUE(sim.Started());

    CSerial port;
    DetectRequest request;
    request.preferredModel = c.preferred;
    request.portNumber = kRadioPort;
    const DetectResult result = DetectRadio(port, request);

    EXPECT_EQ(result.outcome, DetectOutcome::Found);
    EXPECT_EQ(result.modelIndex, c.model);
    // Only models 3 and 4 belong to the large family.
    EXPECT_EQ(result.largeFamily, c.model >= 3);
    EXPECT_EQ(result.portNumber, kRadioPort);
    // ASSERT rather than EXPECT, so the comparison below never runs on a result of the wrong
    // length.
    ASSERT_EQ(result.identificationLength, 8);
    EXPECT_EQ(std::vector<std::uint8_t>(result.identification.begin(), result.identification.end()),
              c.identification);
    EXPECT_FALSE(port.IsOpen());

    // No block was asked for or sent, and the session ended with the end command.
    const auto requests = ReadSimLog(log);
    // Checked first, so requests.back() below is never taken on an empty log.
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) {
        EXPECT_NE(r[0], 'R');
        EXPECT_NE(r[0], 'W');
    }
    EXPECT_EQ(requests.back(), std::vector<std::uint8_t>{'E'});
}

// A 1 KB radio sends its identification back to front.
INSTANTIATE_TEST_SUITE_P(
    AllModels, DetectModel,
    testing::Values(ModelCase{0, 0, {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
                    ModelCase{0, 1, {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
                    ModelCase{1, 3, {0x01, 0xE0, 0x01, 0x90, 0xFF, 0x03, 0x35, 0x31}},
                    ModelCase{2, 0, {0x01, 0xE0, 0x01, 0x90, 0xFF, 0x03, 0x35, 0x32}},
                    ModelCase{3, 1, {'V', 'R', '-', '3', '1', '7', '9', 0xFF}},
                    ModelCase{4, 4, {'V', 'R', '-', '3', '1', '7', 'K', 0xFF}}));

// A case where detection must fail; identification is what it should still report, which is empty
// when nothing answered.
struct FailureCase {
    const char* name;
    std::vector<std::string> simArgs; ///< empty: a silent line without a simulator
    DetectOutcome outcome;
    bool largeFamily;
    std::vector<std::uint8_t> identification;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectFailure : public testing::TestWithParam<FailureCase> {};

// With no simulator arguments the COM number leads to a bare pseudo-terminal that never answers;
// otherwise the simulator runs with the given model and fault.
TEST_P(DetectFailure, SaysWhatAnswered) {
    const FailureCase& c = GetParam();
    CPortDir ports;
    CPtyPair silentLine;
    std::unique_ptr<CSimProcess> sim;
    if (c.simArgs.empty()) {
        ports.Map(kRadioPort, silentLine.Device());
    } else {
        std::vector<std::string> args = c.simArgs;
        // The port folder and COM number are appended after the case's own options, so the fault
        // cases need not repeat them.
        args.insert(args.end(), {"--port-dir", ports.Path(), "--com", std::to_string(kRadioPort)});
        sim = std::make_unique<CSimProcess>(args);
        ASSERT_TRUE(sim->Started());
    }
    CSerial port;
    DetectRequest request;
    request.preferredModel = 1;
    request.portNumber = kRadioPort;
    const DetectResult result = DetectRadio(port, request);
    EXPECT_EQ(result.outcome, c.outcome);
    // No failure may name a model, even when an identification came back.
    EXPECT_EQ(result.modelIndex, -1);
    // Only the first identificationLength bytes are compared, so a NoAnswer case must report a
    // length of zero.
    EXPECT_EQ(
        std::vector<std::uint8_t>(result.identification.begin(),
                                  result.identification.begin() + result.identificationLength),
        c.identification);
    // Family and port are checked only for UnknownRadio; with NoAnswer there is no reply to take
    // them from.
    if (c.outcome == DetectOutcome::UnknownRadio) {
        EXPECT_EQ(result.largeFamily, c.largeFamily);
        EXPECT_EQ(result.portNumber, kRadioPort);
    }
    EXPECT_FALSE(port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectFailure,
    testing::Values(FailureCase{"silent line", {}, DetectOutcome::NoAnswer, false, {}},
                    FailureCase{"silent radio",
                                {"--model", "3", "--fault", "silence"},
                                DetectOutcome::NoAnswer,
                                false,
                                {}},
                    // The model byte is what tells the 1 KB models apart.
                    FailureCase{"unknown 1 KB model byte",
                                {"--model", "1", "--fault", "wrong-id:7"},
                                DetectOutcome::UnknownRadio,
                                false,
                                {0x01, 0xE0, 0x01, 0x90, 0xFF, 0x03, 0x35, 0x31 ^ 0x5A}},
                    FailureCase{"unknown 8 KB identification",
                                {"--model", "4", "--fault", "wrong-id:2"},
                                DetectOutcome::UnknownRadio,
                                true,
                                {'V', 'R', '-' ^ 0x5A, '3', '1', '7', 'K', 0xFF}}),
    [](const testing::TestParamInfo<FailureCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so "silent line"
        // becomes "silent_line".
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

// A dangling link for the COM number fails at open, before any byte is sent, and the port records
// it as Missing.
TEST(DetectRadio, PortThatDoesNotOpenIsAPortError) {
    CPortDir ports;
    ports.MapMissing(kRadioPort);
    CSerial port;
    DetectRequest request;
    request.portNumber = kRadioPort;
    const DetectResult result = DetectRadio(port, request);
    EXPECT_EQ(result.outcome, DetectOutcome::PortError);
    EXPECT_EQ(port.LastError(), PortError::Missing);
}

// All 32 numbers are dangling links except the silent COM3 and the simulator's COM9. Configured
// COM3 answers nothing, so the search must move on and report COM9.
TEST(DetectRadio, SearchFindsTheRadioBehindASilentPortAndStopsWhenCancelled) {
    CPortDir ports;
    for (int n = 1; n <= 32; ++n) {
        ports.MapMissing(n);
    }
    CPtyPair silent;
    ports.Map(3, silent.Device());
    CSimProcess sim({"--model", "2", "--port-dir", ports.Path(), "--com", "9"});
    ASSERT_TRUE(sim.Started());

    CSerial port;
    DetectRequest request;
    request.autoSearch = true;
    request.portNumber = 3;
    const DetectResult found = DetectRadio(port, request);
    EXPECT_EQ(found.outcome, DetectOutcome::Found);
    EXPECT_EQ(found.modelIndex, 2);
    EXPECT_EQ(found.portNumber, 9);

    // The cancel flag is set before the call starts. Detection reports Cancelled both with the
    // search and on a fixed port, so the flag is heeded even when no search runs.
    std::atomic<std::int32_t> cancel{1};
    request.cancel = &cancel;
    EXPECT_EQ(DetectRadio(port, request).outcome, DetectOutcome::Cancelled);
    request.autoSearch = false;
    EXPECT_EQ(DetectRadio(port, request).outcome, DetectOutcome::Cancelled);
}

} // namespace
} // namespace torvak::test
