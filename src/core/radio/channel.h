#pragma once
// CChannel: one memory channel as values, read from and written to either record
// layout. Bits of the record that no editor uses survive a read-modify-write.

#include <string>

#include "radio/field_codecs.h"
#include "radio/image.h"
#include "radio/model_limits.h"

namespace torvak {

/// One memory channel, layout independent (frequencies and tones held high byte first).
class CChannel {
public:
    /// The channel `number` of the model's layout. An empty channel (or one out of range) reads as
    /// the empty-channel state whatever its record holds.
    static CChannel Read(const Image& image, int modelIndex, int number);
    /// Writes the channel into its record. A channel not in use is cleared (and priority or
    /// "DW1" references to it released) unless the image already holds it empty; a channel in use
    /// written over an empty slot is written over a cleared record. False for a channel outside
    /// the layout.
    bool Write(Image& image, int modelIndex, int number) const;
    /// Writes the channel the way the channel edit dialog stores one: the record is cleared, then
    /// every field is written, so the bits no field owns end cleared (8 KB flag byte A bits 6-7,
    /// flag byte B bits 1-3; the 1 KB layout keeps what clearing keeps). A channel not in use ends
    /// empty, with its 8 KB scan-add bit as ScanAdd() says and priority or "DW1" references to it
    /// released. False for a channel outside the layout.
    bool Rebuild(Image& image, int modelIndex, int number) const;

    /// True when the channel holds a channel (the layout's empty test failed on reading, or an
    /// RX frequency was set since).
    bool InUse() const { return m_inUse; }

    /// RX frequency as MHz text, empty when none.
    std::string RxText() const { return FormatFrequency(m_rx, ByteOrder::HighFirst); }
    /// Sets the RX frequency (grid-rounded); empty text makes the channel unused. False, with
    /// nothing changed, when the text does not fit the field.
    bool SetRxText(const std::string& text);
    std::string TxText() const { return FormatFrequency(m_tx, ByteOrder::HighFirst); }
    bool SetTxText(const std::string& text);
    /// Decode (receive) tone text, empty when none.
    std::string DecodeToneText() const { return FormatTone(m_decode, ByteOrder::HighFirst); }
    void SetDecodeToneText(const std::string& text, const ModelLimits& limits);
    /// Encode (transmit) tone text, empty when none.
    std::string EncodeToneText() const { return FormatTone(m_encode, ByteOrder::HighFirst); }
    void SetEncodeToneText(const std::string& text, const ModelLimits& limits);

    const FrequencyField& RxField() const { return m_rx; }
    const FrequencyField& TxField() const { return m_tx; }
    const ToneField& DecodeToneField() const { return m_decode; }
    const ToneField& EncodeToneField() const { return m_encode; }

    /// "TX Power" list index (0, 1).
    int Power() const { return m_power; }
    void SetPower(int index) { m_power = index & 1; }
    /// "W/N" list index (0, 1).
    int Bandwidth() const { return m_bandwidth; }
    void SetBandwidth(int index) { m_bandwidth = index & 1; }
    /// "BCL" list index (1 KB 0..3, 8 KB 0..2).
    int Bcl() const { return m_bcl; }
    void SetBcl(int index) { m_bcl = index & 3; }
    /// "Scan Add".
    bool ScanAdd() const { return m_scanAdd; }
    void SetScanAdd(bool on) { m_scanAdd = on; }
    /// "Compander".
    bool Compander() const { return m_compander; }
    void SetCompander(bool on) { m_compander = on; }

    // 8 KB layout only (ignored by the 1 KB layout).
    /// "PTT ID".
    bool PttId() const { return m_pttId; }
    void SetPttId(bool on) { m_pttId = on; }
    /// Channel name (at most 6 characters are stored).
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    /// "Scrambler" on/off.
    bool Scrambler() const { return m_scrambler; }
    void SetScrambler(bool on) { m_scrambler = on; }
    /// "Scrambler No." 1..8.
    int ScramblerNumber() const { return m_scramblerNumber; }
    void SetScramblerNumber(int number);
    /// "Revert Freq".
    bool Revert() const { return m_revert; }
    void SetRevert(bool on) { m_revert = on; }

private:
    void ReadSmall(const Image& image, int record);
    void ReadLarge(const Image& image, int record, int number);
    void WriteSmall(Image& image, int record) const;
    void WriteLarge(Image& image, int record, int number) const;

    bool m_inUse = false;
    FrequencyField m_rx = kEmptyFrequency;
    FrequencyField m_tx = kEmptyFrequency;
    ToneField m_decode = kNoTone;
    ToneField m_encode = kNoTone;
    int m_power = 1;
    int m_bandwidth = 1;
    int m_bcl = 0;
    bool m_scanAdd = true;
    bool m_compander = false;
    bool m_pttId = false;
    std::string m_name;
    bool m_scrambler = false;
    int m_scramblerNumber = 1;
    bool m_revert = false;
};

} // namespace torvak
