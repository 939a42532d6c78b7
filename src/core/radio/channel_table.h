#pragma once
// CChannelTable: the channel table of the channel view, without a window. The
// language file's CHINFO items give the columns (heading, width, data id); the
// table turns channel records into cell texts and a typed or chosen cell value
// back into record bytes with the table's rules: an RX frequency starts an empty
// channel, an empty RX clears it, frequencies are clamped to the band, clearing TX
// clears the encode tone, a decode tone on a channel without tones sets both.

#include <string>
#include <vector>

#include "radio/image.h"
#include "radio/model_limits.h"
#include "xml/xml_document.h"

namespace torvak {

/// The field a column shows: the "data" attribute of its CHINFO item.
enum class ChannelData : int {
    None = 0,
    Rx = 1,
    Tx = 2,
    Decode = 3,
    Encode = 4,
    Power = 5,
    ScanAdd = 6,
    Bandwidth = 7,
    Bcl = 8,
    PttId = 9,
    Name = 10,
    ScramblerNumber = 11,
    Revert = 12,
    Compander = 13,
    Scrambler = 14,
};

/// The in-place editor a column uses.
enum class CellEditor { None, Frequency, Tone, Choice, Name };

/// One column: heading, width in pixels (-1: the item gives none) and field.
struct ChannelColumn {
    std::string heading;
    int width = -1;
    ChannelData data = ChannelData::None;
    bool operator==(const ChannelColumn&) const = default;
};

/// One item of the priority channel selector: its text and the byte it stores.
struct PriorityItem {
    std::string text;
    int data = 0xFF;
};

class CChannelTable {
public:
    /// Reads columns, channel counts, choice texts and the tone list from the language document.
    /// Run again after a language change; nothing else reads the language document.
    void Load(XmlDocument& language, int modelIndex);

    int ModelIndex() const { return m_modelIndex; }
    bool IsLarge() const { return IsLargeModel(m_modelIndex); }

    /// Every column, column 0 (the row label column) included.
    const std::vector<ChannelColumn>& Columns() const { return m_columns; }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    ChannelData DataOf(int column) const;
    /// The family has the column's field (1 KB: data ids 1..8 and 13; 8 KB: 1..14).
    bool HasField(int column) const;

    /// Channels of the image: CHINFO "chnum" (1 KB) or "chnum_<range code>" (8 KB, 99 when
    /// missing), never more than the layout holds.
    int ChannelCount(const Image& image) const;
    /// Row label of channel `number` in a table of `count` channels ("3", "CH-P03", "CH-L01").
    std::string RowLabel(int count, int number) const;

    /// The text of channel `number`'s cell in `column`; blank for an empty channel, for
    /// column 0 and for fields the family lacks.
    std::string CellText(const Image& image, int number, int column) const;
    /// Read-only: fields the family lacks, and every field but RX of an empty channel.
    bool IsReadOnly(const Image& image, int number, int column) const;
    CellEditor EditorOf(int column) const;
    /// The items a choice or tone editor offers (empty for the other editors).
    const std::vector<std::string>& CellItems(int column) const;
    /// The item the cell shows, -1 when it shows none of them (a tone outside the tables).
    int CellItemIndex(const Image& image, int number, int column) const;
    /// Edits of the column need the frequency password: RX and TX, on the 8 KB family also
    /// "TX Power" and "W/N".
    bool NeedsPassword(int column) const;

    /// Writes a typed or pasted value into channel `number`'s field of `column`. Frequencies
    /// outside the band become the nearer band limit; choice texts must be one of the items;
    /// tones one of the items or a CTCSS/DCS text. The text the cell already shows changes
    /// nothing. False, with `error` set and the image untouched, for a value the field refuses,
    /// a read-only cell or a channel outside the table.
    bool SetCell(Image& image, const ModelLimits& limits, int number, int column,
                 const std::string& text, std::string* error) const;
    /// Writes item `item` of CellItems(column) (choice and tone columns).
    bool SetCellItem(Image& image, const ModelLimits& limits, int number, int column, int item,
                     std::string* error) const;

    /// The priority selector: "none" (0xFF), then every channel 1..255 in use (8 KB tables).
    std::vector<PriorityItem> PriorityItems(const Image& image) const;
    /// Index into PriorityItems of the stored priority channel; 0 ("none") when it is not one.
    static int PriorityIndex(const std::vector<PriorityItem>& items, const Image& image);
    /// Stores the priority channel byte (0xFF none, else a channel in use of 1..255).
    static bool SetPriority(Image& image, int data, std::string* error);

    /// Writes the column widths into the "width" attributes of the CHINFO items, in order.
    static void SaveColumnWidths(XmlDocument& language, const std::vector<int>& widths);

    /// Same model, columns and texts (a refresh after a language change differs).
    bool operator==(const CChannelTable&) const = default;

private:
    /// Choice items by list prefix; index 3 of "bcl" is kept for the 1 KB value 0.
    const std::vector<std::string>& ChoiceTexts(ChannelData data) const;
    int FieldIndex(const Image& image, int record, int number, ChannelData data) const;
    bool WriteFrequency(Image& image, const ModelLimits& limits, int number, ChannelData data,
                        const std::string& text, std::string* error) const;
    bool WriteTone(Image& image, const ModelLimits& limits, int number, ChannelData data,
                   const std::string& text, std::string* error) const;
    bool WriteChoice(Image& image, int number, ChannelData data, int index,
                     std::string* error) const;
    bool WriteName(Image& image, int number, const std::string& text, std::string* error) const;
    bool CheckCell(const Image& image, int number, int column, std::string* error) const;

    int m_modelIndex = 0;
    std::vector<ChannelColumn> m_columns;
    int m_smallCount = 0;
    std::vector<std::pair<int, int>> m_largeCounts; ///< range code, count
    std::string m_noneText;
    std::vector<std::string> m_toneItems;
    std::vector<std::string> m_power, m_scanAdd, m_wide, m_bcl, m_bclShown, m_on, m_scramblerNo;
    std::vector<std::string> m_noItems;
};

} // namespace torvak
