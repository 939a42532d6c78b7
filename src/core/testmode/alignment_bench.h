#pragma once
// CAlignmentBench: the test mode dialog without its window. It holds the dialog's
// state (off line, read, on line), the test channel and the radio's information
// text, and runs Read, Write, going on and off line, the alignment files and the
// calibration procedures on the document's test-mode block and radio image.

#include <cstdint>
#include <string>

#include "radio/image.h"
#include "testmode/test_link.h"

namespace torvak {

class CAlignmentOperator;

/// A channel's receive and transmit frequencies in Hz (-1 for an empty field).
struct ChannelHertz {
    std::int64_t rx = -1;
    std::int64_t tx = -1;
};

/// The frequencies of channel `channel`'s record in the image, snapped to the 2.5 / 6.25 kHz
/// raster as the test mode shows them.
ChannelHertz TestChannelHertz(const Image& image, int modelIndex, int channel);

/// New btt_adj after a battery calibration: btt_adj + (battery - radio) x the family's factor,
/// truncated toward zero, low 16 bits.
std::uint16_t CalibratedBttAdj(std::uint16_t bttAdj, int batteryMillivolts, int radioMillivolts,
                               int modelIndex);
/// New freq_adj after a frequency calibration: one count per 80 Hz between the real frequency and
/// the transmit frequency, rounded to the nearest count, 16-bit arithmetic.
std::uint16_t CalibratedFreqAdj(std::uint16_t freqAdj, std::int64_t realHz, std::int64_t txHz);

class CAlignmentBench {
public:
    /// Dialog states.
    static constexpr int kOpened = 0;
    static constexpr int kRead = 1;
    static constexpr int kOnline = 2;

    /// Works on `link` (shared port, the document's image, model, port settings) and the
    /// document's `block`; `colnum` is the grid's column count (TESTMODE/colnum). The caller
    /// keeps all three alive and stores link.port back into its settings afterwards.
    CAlignmentBench(TestLinkContext& link, TestModeBlock& block, CAlignmentOperator& op,
                    int colnum);

    int State() const { return m_state; }
    bool IsOnline() const { return m_state == kOnline; }
    int ModelIndex() const { return m_link.modelIndex; }
    /// The information text field (raw 8-bit bytes).
    const std::string& InfoText() const { return m_infoText; }

    /// Test channel, 1..MaxTestChannel().
    int TestChannel() const { return m_testChannel; }
    /// 99 for the 8 KB family, 32 for the 1 KB family.
    int MaxTestChannel() const;
    /// Sets the test channel, held inside its range.
    void SetTestChannel(int channel);

    /// Dialog opening: image to block.
    void Open();
    /// Read button: EnterTest, ReadAlignment, then the block, info text and a message.
    bool Read();
    /// Write button: block to image, EnterTest, WriteAlignment, then a message.
    bool Write();
    /// Online check box changed; returns whether the box stays ticked.
    bool SetOnline(bool on);
    /// Cancel: ends the test link when on line.
    void Close();

    /// Load button: the file's keys into the block. False (block unchanged, `error` set) when
    /// the file cannot be read.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    /// Save button: the block into the file, atomically.
    bool SaveFile(const std::string& path, std::string* error = nullptr) const;

    /// A click on a cell of a row of type `rowType` in grid column `column` while on line: the
    /// test channel becomes the column (when it is a point column) and the row's procedure
    /// runs. Off line it does nothing (the grid edits the cell instead).
    void CellClick(int rowType, int column);

    /// Battery calibration (row type 1). False when it stopped early.
    bool BatteryCalibration();
    /// Reference frequency calibration (row type 2).
    bool FrequencyCalibration();
    /// High (row type 5) or low (row type 6) power adjustment.
    bool PowerAdjust(bool high);
    /// Receive adjustment (row type 7); expects the port open from an earlier step.
    bool ReceiveAdjust();

private:
    int Command(TestCode code, int argument = 0) { return TestCommand(code, m_link, argument); }
    void BlockToImage();
    void ImageToBlock();
    /// ReadInfo into the information text field and shows it.
    void ReadAndShowInfo();
    /// After a calibration changed the block: ReadAlignment, image to block, the grid redrawn
    /// (also when the read failed) and the information text. False when the read failed.
    bool ReadBackAfterCalibration();
    /// ReadInfo, then ReadChannel for the radio's channel; the channel's frequencies.
    bool ReadRadioChannel(ChannelHertz& hertz);

    TestLinkContext& m_link;
    TestModeBlock& m_block;
    CAlignmentOperator& m_op;
    int m_colnum;
    int m_state = kOpened;
    int m_testChannel = 1;
    std::string m_infoText;
};

/// The main window's High Power (`high`) and Low Power commands after the password check:
/// Connect, read the power value, then the power dialog (1..250); a failure shows the
/// communication error. Returns whether the dialog ran.
bool RunPowerCommand(bool high, TestLinkContext& link, CAlignmentOperator& op);

} // namespace torvak
