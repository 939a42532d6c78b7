#pragma once
// Image positions of the radio-wide settings, by family (the channel tables and the
// priority and "DW1" bytes belong to radio/channel_records.h). Private to the settings module:
// everything outside it reaches these fields through the setting descriptions.

namespace torvak::settings_layout {

// 1 KB family (model index 0..2), fields inside the first 1024 bytes.
inline constexpr int kSmallRadioId = 0x3B0; ///< 8-byte text field, hex digits
inline constexpr int kSmallRadioIdLength = 8;
inline constexpr int kSmallFlags = 0x3C0; ///< beep, saver, 1750, STE, voice, VOX bits
inline constexpr int kSmallBeepBit = 0;
inline constexpr int kSmallSaverBit = 1;
inline constexpr int kSmall1750Bit = 2;
inline constexpr int kSmallSteShift = 3;
inline constexpr int kSmallVoiceVariantBit = 5;
inline constexpr int kSmallVoxBit = 6;
inline constexpr int kSmallVoiceOnBit = 7;
inline constexpr int kSmallSquelch = 0x3C1;
inline constexpr int kSmallTot = 0x3C3;      ///< units of 30 s
inline constexpr int kSmallPriority = 0x3C4; ///< channel number - 1
inline constexpr int kSmallKey2 = 0x3C5;     ///< press high nibble, hold low nibble
inline constexpr int kSmallKey3 = 0x3C6;
inline constexpr int kSmallVoxLevel = 0x3C7; ///< 1..9
inline constexpr int kSmallSignal = 0x3C8;   ///< PTT ID, side tone, roger, noise cancelling
inline constexpr int kSmallSideToneBit = 2;
inline constexpr int kSmallRogerBit = 3;
inline constexpr int kSmallNoiseBit = 7;
inline constexpr int kSmallDtmfFirstDelay = 0x3C9; ///< units of 50 ms
inline constexpr int kSmallDtmfInterval = 0x3CA;   ///< units of 25 ms, minus one
inline constexpr int kSmallDtmfTxTime = 0x3CB;     ///< units of 25 ms, minus one
inline constexpr int kSmallVoxDelay = 0x3CC;       ///< index into 0.3 .. 3.0 s
inline constexpr int kSmallSaverRatio = 0x3CD;     ///< 0..8 for 1:2 .. 1:10
inline constexpr int kSmallKey1 = 0x3CF;           ///< bit 0

// 8 KB family (model index 3, 4).
inline constexpr int kLargeFlagsA = 0x1880; ///< names, roger, BOT, EOT, channel-only
inline constexpr int kLargeNamesBit = 2;
inline constexpr int kLargeRogerBit = 3;
inline constexpr int kLargeBotBit = 4;
inline constexpr int kLargeEotBit = 5;
inline constexpr int kLargeChannelOnlyBit = 7;
inline constexpr int kLargeFlagsB = 0x1881; ///< scan mode, key lock, backlight (+ range code)
inline constexpr int kLargeKeyLockBit = 2;
inline constexpr int kLargeBacklightShift = 4;
inline constexpr int kLargeFlagsC = 0x1882; ///< voice, beep, saver, message mode, stun
inline constexpr int kLargeBeepBit = 2;
inline constexpr int kLargeSaverBit = 3;
inline constexpr int kLargeMessageModeShift = 4;
inline constexpr int kLargeSquelch = 0x1883;
inline constexpr int kLargeTotSte = 0x1884; ///< TOT bits 0..3, STE bits 6..7
inline constexpr int kLargeSteShift = 6;
inline constexpr int kLargeVox = 0x1885; ///< sensitivity bits 0..3, menu items bits 4..7
inline constexpr int kLargeVoxDelay = 0x1886;
inline constexpr int kLargeVfoStep = 0x1887;
inline constexpr int kLargeFlagsD = 0x188A; ///< PTT ID type, noise, side tone, ratio, key 1
inline constexpr int kLargePttTypeBit = 0;
inline constexpr int kLargeNoiseBit = 1;
inline constexpr int kLargeSideToneBit = 3;
inline constexpr int kLargeSaverRatioShift = 4;
inline constexpr int kLargeKey1Bit = 6;
inline constexpr int kLargeKeyPress = 0x188B; ///< key 2 low nibble, key 3 high nibble
inline constexpr int kLargeKeyHold = 0x188D;
inline constexpr int kLargeMenu = 0x188E;    ///< bit 0: the "MENU" entry (model index 4)
inline constexpr int kLargeMessage = 0x1898; ///< power-on message, 6 characters
inline constexpr int kLargeMessageLength = 6;
inline constexpr int kLargeBotCode = 0x18A0;      ///< 8 bytes
inline constexpr int kLargeEotCode = 0x18A8;      ///< 8 bytes
inline constexpr int kLargeCodeLength = 8;        ///< bytes of a code field; the last holds a count
inline constexpr int kLargeOfferedChannels = 255; ///< channel 256 is never offered
inline constexpr int kLargeFmSetup = 0x1901;      ///< band bits 1..2, step bits 4..7
inline constexpr int kLargeFmBandShift = 1;
inline constexpr int kLargeFmStepShift = 4;
inline constexpr int kLargeFmPresets = 0x1908; ///< six 4-byte broadcast frequency fields
inline constexpr int kLargeFmPresetCount = 6;

// Stun flags: the same byte for every model.
inline constexpr int kStunByte = 0x1882;
inline constexpr int kStunTxBit = 6;
inline constexpr int kStunRxBit = 7;

} // namespace torvak::settings_layout
