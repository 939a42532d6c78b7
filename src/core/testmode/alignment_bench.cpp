/*
 * Runs the test-mode alignment procedures against a radio through TestCommand, whose result counts
 * as success only when it is 1, and keeps the document's test-mode block and radio image in step:
 * BlockToImage before anything goes to the radio, ImageToBlock after each read. CAlignmentBench
 * carries the dialog state, which Read and SetOnline raise, and CellClick dispatches on-line
 * clicks to the calibration routines. Everything shown to or asked of the user goes through
 * CAlignmentOperator, called between commands. The free functions compute calibrated words and
 * channel frequencies and run the main window's power commands.
 */
#include "testmode/alignment_bench.h"

#include <algorithm>
#include <cmath>

#include "link/serial.h"
#include "radio/field_codecs.h"
#include "testmode/alignment_file.h"
#include "testmode/alignment_map.h"
#include "testmode/alignment_operator.h"
#include "testmode/alignment_rows.h"
#include "testmode/battery_monitor.h"
#include "testmode/power_adjuster.h"

namespace torvak {

namespace {

constexpr double kSmallBatteryFactor = 1.29032;  ///< btt_adj counts per millivolt, 1 KB family
constexpr double kLargeBatteryFactor = 1.315789; ///< btt_adj counts per millivolt, 8 KB family
constexpr std::int64_t kHertzPerFreqCount = 80;
constexpr int kAfterBatteryWordMs = 500;
constexpr int kAfterLeaveTestMs = 100;
constexpr int kSmallMaxTestChannel = 32;
constexpr int kLargeMaxTestChannel = 99;
constexpr int kCommandPowerMinimum = 1;
constexpr int kCommandPowerMaximum = 250;
constexpr int kChannelRecordBytes = 16;
constexpr int kTxFrequencyOffset = 4;
/// The radio's channel when its information text names none.
constexpr int kDefaultRadioChannel = 1;

const char* PowerTitleKey(bool high) {
    return high ? "s_hipower" : "s_lopower";
}

} // namespace

ChannelHertz TestChannelHertz(const Image& image, int modelIndex, int channel) {
    const bool large = IsLargeModel(modelIndex);
    const ByteOrder order = ByteOrderOf(modelIndex);
    ChannelHertz hertz;
    // No record lies outside the image; checked before the multiplication can overflow.
    if (channel < 1)
        return hertz;
    // The 8 KB family stores channel 1 in record 0, the 1 KB family in record 1: channel 3 starts
    // at byte 32 in the first and at byte 48 in the second.
    const int index = large ? channel - 1 : channel;
    if (index >= static_cast<int>(kImageSize) / kChannelRecordBytes)
        return hertz;
    const int record = kChannelRecordBytes * index;
    // Frequencies go through their text form so that they come back snapped to the raster the test
    // mode shows.
    hertz.rx = ParseHertz(FormatFrequency(ReadFrequencyField(image, record), order));
    hertz.tx =
        ParseHertz(FormatFrequency(ReadFrequencyField(image, record + kTxFrequencyOffset), order));
    return hertz;
}

std::uint16_t CalibratedBttAdj(std::uint16_t bttAdj, int batteryMillivolts, int radioMillivolts,
                               int modelIndex) {
    // Example, 1 KB family: btt_adj 1000, battery 7400 mV, radio 7350 mV gives 1000 + 50 x 1.29032
    // = 1064.516, stored as 1064; a result below zero wraps through the 16-bit mask.
    const double factor = IsLargeModel(modelIndex) ? kLargeBatteryFactor : kSmallBatteryFactor;
    const double difference = static_cast<double>(batteryMillivolts) - radioMillivolts;
    const double adjusted = std::trunc(bttAdj + difference * factor);
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(adjusted) & 0xFFFF);
}

std::uint16_t CalibratedFreqAdj(std::uint16_t freqAdj, std::int64_t realHz, std::int64_t txHz) {
    // Splitting on the sign keeps both numerators non-negative, and adding half a count rounds to
    // nearest. Real 145000100 Hz against tx 145000000 Hz adds (100 + 40) / 80 = 1 count, while a
    // 30 Hz shortfall subtracts (30 + 40) / 80 = 0.
    const std::int64_t half = kHertzPerFreqCount / 2;
    std::int64_t adjusted = freqAdj;
    if (realHz >= txHz)
        adjusted += (realHz - txHz + half) / kHertzPerFreqCount;
    else
        adjusted -= (txHz - realHz + half) / kHertzPerFreqCount;
    return static_cast<std::uint16_t>(adjusted & 0xFFFF);
}

CAlignmentBench::CAlignmentBench(TestLinkContext& link, TestModeBlock& block,
                                 CAlignmentOperator& op, int colnum)
    : m_link(link), m_block(block), m_op(op), m_colnum(colnum) {}

int CAlignmentBench::MaxTestChannel() const {
    return IsLargeModel(m_link.modelIndex) ? kLargeMaxTestChannel : kSmallMaxTestChannel;
}

void CAlignmentBench::SetTestChannel(int channel) {
    // A column beyond the family's last channel selects that last channel, e.g. column 40 on the 1
    // KB family gives 32.
    m_testChannel = std::clamp(channel, 1, MaxTestChannel());
}

void CAlignmentBench::BlockToImage() {
    torvak::BlockToImage(m_block, m_link.modelIndex, m_colnum, *m_link.image);
}

void CAlignmentBench::ImageToBlock() {
    m_block = torvak::ImageToBlock(*m_link.image, m_link.modelIndex);
}

// Resets to the opened state and channel 1 each time the dialog opens, then shows the document's
// current values.
void CAlignmentBench::Open() {
    m_state = kOpened;
    m_testChannel = 1;
    ImageToBlock();
    m_op.BlockChanged();
}

void CAlignmentBench::ReadAndShowInfo() {
    Command(TestCode::ReadInfo);
    m_infoText = m_link.infoText;
    m_op.ShowInfoText(m_infoText);
}

bool CAlignmentBench::Read() {
    m_link.ResetTransient();
    // The short-circuit stops at the first failing command, leaving the block and state untouched.
    if (Command(TestCode::EnterTest) != 1 || Command(TestCode::ReadAlignment) != 1) {
        m_op.ShowMessage(AlignMessage::CommError);
        return false;
    }
    ImageToBlock();
    m_op.BlockChanged();
    ReadAndShowInfo();
    Command(TestCode::EndAndClose);
    m_op.ShowMessage(AlignMessage::ReadSuccess);
    // std::max keeps an on-line bench on line when Read runs from SetOnline.
    m_state = std::max(m_state, kRead);
    return true;
}

bool CAlignmentBench::Write() {
    m_link.ResetTransient();
    BlockToImage();
    if (Command(TestCode::EnterTest) != 1 || Command(TestCode::WriteAlignment) != 1) {
        m_op.ShowMessage(AlignMessage::CommError);
        return false;
    }
    Command(TestCode::EndAndClose);
    m_op.ShowMessage(AlignMessage::WriteSuccess);
    return true;
}

bool CAlignmentBench::SetOnline(bool on) {
    // Unticking always sends EndAndClose and drops to the read state; returning false keeps the
    // box unticked.
    if (!on) {
        Command(TestCode::EndAndClose);
        m_state = kRead;
        return false;
    }
    if (m_state == kOnline)
        return true;
    m_infoText.clear();
    m_op.ShowInfoText(m_infoText);
    Read();
    // Going on line needs the firmware line in the information text. The 8 KB family also needs a
    // fresh EnterTest because Read ended the session with EndAndClose, while the 1 KB family goes
    // on line without it.
    if (!InfoHasFirmware(m_infoText))
        return false;
    if (!IsLargeModel(m_link.modelIndex) || Command(TestCode::EnterTest) == 1)
        m_state = kOnline;
    return m_state == kOnline;
}

void CAlignmentBench::Close() {
    if (m_state == kOnline)
        Command(TestCode::EndAndClose);
}

bool CAlignmentBench::LoadFile(const std::string& path, std::string* error) {
    if (!ReadAlignmentFile(path, m_block, error))
        return false;
    m_op.BlockChanged();
    return true;
}

bool CAlignmentBench::SaveFile(const std::string& path, std::string* error) const {
    return WriteAlignmentFile(path, m_block, error);
}

void CAlignmentBench::CellClick(int rowType, int column) {
    // Off line, or for a row type without a procedure, the click is left to the grid; column 0
    // keeps the current test channel.
    if (m_state != kOnline || !IsActiveRowType(rowType))
        return;
    if (column >= 1)
        SetTestChannel(column);
    switch (rowType) {
    case kRowBattery:
        BatteryCalibration();
        break;
    case kRowFrequency:
        FrequencyCalibration();
        break;
    case kRowHighPower:
        PowerAdjust(true);
        break;
    case kRowLowPower:
        PowerAdjust(false);
        break;
    case kRowSquelch:
        ReceiveAdjust();
        break;
    default:
        break;
    }
}

bool CAlignmentBench::BatteryCalibration() {
    m_link.ResetTransient();
    if (Command(TestCode::Connect) != 1)
        return false;
    CBatteryMonitor monitor(m_link);
    // The operator receives the monitor; the radio's reading is whatever the monitor last got
    // during that exchange.
    const std::optional<int> battery = m_op.AskBatteryMillivolts(monitor);
    // Without a reading from the radio there is nothing to calibrate against.
    const std::optional<int> radio = monitor.LastMillivolts();
    if (!battery || !radio)
        return false;
    m_block.bttAdj = CalibratedBttAdj(m_block.bttAdj, *battery, *radio, m_link.modelIndex);
    BlockToImage();
    // Only the battery word is written, followed by a 500 ms pause before the read-back.
    Command(TestCode::WriteAlignmentWord2);
    SleepMs(kAfterBatteryWordMs);
    return ReadBackAfterCalibration();
}

bool CAlignmentBench::ReadBackAfterCalibration() {
    const bool readBack = Command(TestCode::ReadAlignment) == 1;
    if (readBack)
        ImageToBlock();
    // Without the read-back the block keeps the calibrated value, which Write and Save
    // would then use: the grid must show it rather than the value from before.
    m_op.BlockChanged();
    if (!readBack)
        return false;
    ReadAndShowInfo();
    return true;
}

bool CAlignmentBench::ReadRadioChannel(ChannelHertz& hertz) {
    if (Command(TestCode::ReadInfo) != 1)
        return false;
    m_infoText = m_link.infoText;
    m_op.ShowInfoText(m_infoText);
    const int channel = RadioChannelFromInfo(m_infoText, kDefaultRadioChannel);
    if (Command(TestCode::ReadChannel, channel) != 1)
        return false;
    hertz = TestChannelHertz(*m_link.image, m_link.modelIndex, channel);
    return true;
}

bool CAlignmentBench::FrequencyCalibration() {
    m_link.ResetTransient();
    ChannelHertz hertz;
    // The radio's current channel comes from its information text, or channel 1 when the text
    // names none.
    if (Command(TestCode::Connect) != 1 || !ReadRadioChannel(hertz))
        return false;
    // A channel without a transmit frequency gives nothing to compare with.
    if (hertz.tx < 0)
        return false;
    if (Command(TestCode::Connect) != 1 || Command(TestCode::ReadLowPower) != 1)
        return false;
    const std::optional<std::int64_t> real = m_op.AskRealFrequency(hertz.rx, hertz.tx);
    // LeaveTest is sent whatever the operator answered, before the answer is checked.
    Command(TestCode::LeaveTest);
    // Nothing readable in the real-frequency field is no measurement.
    if (!real || *real <= 0)
        return false;
    SleepMs(kAfterLeaveTestMs);
    // After the 100 ms pause the block is corrected, then EnterTest, WriteAlignmentWord1,
    // EndAndClose and Connect run without their results being checked; only the read-back decides
    // the outcome.
    m_block.freqAdj = CalibratedFreqAdj(m_block.freqAdj, *real, hertz.tx);
    BlockToImage();
    Command(TestCode::EnterTest);
    Command(TestCode::WriteAlignmentWord1);
    Command(TestCode::EndAndClose);
    Command(TestCode::Connect);
    return ReadBackAfterCalibration();
}

bool CAlignmentBench::PowerAdjust(bool high) {
    m_link.ResetTransient();
    if (Command(TestCode::Connect) != 1 ||
        Command(high ? TestCode::ReadHighPower : TestCode::ReadLowPower) != 1)
        return false;
    // The adjuster is held to the row's edit range and starts from the power value the read
    // command left in the link.
    const EditRange range = *RowEditRange(high ? kRowHighPower : kRowLowPower, m_link.modelIndex);
    CPowerAdjuster adjuster(m_link, m_op, PowerTitleKey(high), range.minimum, range.maximum,
                            m_link.powerValue);
    m_op.RunPowerDialog(adjuster);
    // Close runs only when the dialog did not close the adjuster itself.
    if (!adjuster.Closed())
        adjuster.Close();
    // The dialog left the test state and closed the port: reconnect so that the read-back
    // reaches the radio.
    Command(TestCode::Connect);
    // The read-back result is not checked, so this returns true once the dialog has run.
    Command(TestCode::ReadAlignment);
    ImageToBlock();
    m_op.BlockChanged();
    return true;
}

bool CAlignmentBench::ReceiveAdjust() {
    m_link.ResetTransient();
    ChannelHertz hertz;
    if (!ReadRadioChannel(hertz))
        return false;
    // The 1 KB family brackets the confirmation with ToggleToState0 and ToggleToState1 and ignores
    // the answer; the 8 KB family stops on a refusal, sends the test channel and reads the
    // alignment back.
    if (!IsLargeModel(m_link.modelIndex)) {
        if (Command(TestCode::ToggleToState0) != 1)
            return false;
        m_op.ConfirmReceiveFrequency(hertz.rx, hertz.tx);
        Command(TestCode::ToggleToState1);
        return true;
    }
    if (!m_op.ConfirmReceiveFrequency(hertz.rx, hertz.tx))
        return false;
    Command(TestCode::SendChannelNumber, m_testChannel);
    if (Command(TestCode::ReadAlignment) != 1)
        return false;
    ImageToBlock();
    m_op.BlockChanged();
    return true;
}

bool RunPowerCommand(bool high, TestLinkContext& link, CAlignmentOperator& op) {
    link.ResetTransient();
    if (TestCommand(TestCode::Connect, link) != 1 ||
        TestCommand(high ? TestCode::ReadHighPower : TestCode::ReadLowPower, link) != 1) {
        op.ShowMessage(AlignMessage::CommError);
        return false;
    }
    // Unlike PowerAdjust, the range is the fixed 1..250 rather than a grid row's.
    CPowerAdjuster adjuster(link, op, PowerTitleKey(high), kCommandPowerMinimum,
                            kCommandPowerMaximum, link.powerValue);
    op.RunPowerDialog(adjuster);
    if (!adjuster.Closed())
        adjuster.Close();
    return true;
}

} // namespace torvak
