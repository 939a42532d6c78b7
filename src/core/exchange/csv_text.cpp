/*
 * Splits comma-separated text into records and joins fields into one line. SplitCsvRecords walks
 * the text once, gathering fields of the current record, counting lines for messages and deciding
 * at each line end whether the record had any content to keep. JoinCsvRecord quotes a field that
 * holds a comma, quote or line end and doubles its quotes, so such a field comes back whole when
 * split.
 */
#include "exchange/csv_text.h"

namespace torvak {

bool SplitCsvRecords(const std::string& text, std::vector<CsvRecord>& records, std::string& error) {
    records.clear();
    std::size_t i = 0;
    // A UTF-8 byte order mark at the start is skipped so it does not become part of the first
    // header name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        i = 3;
    int line = 1;
    CsvRecord record;
    record.line = line;
    std::string field;
    bool fieldQuoted = false;
    // Set by a quoted field or any character other than space, tab or CR; a record without it is
    // dropped at its line end.
    bool recordHasContent = false;
    // Kept apart from `line` because line ends inside the quote advance `line`; the error names
    // where the quote opened.
    int quoteLine = 0;

    auto endField = [&]() {
        record.fields.push_back(field);
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&]() {
        endField();
        if (recordHasContent)
            records.push_back(record);
        record = CsvRecord{};
        recordHasContent = false;
    };

    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted field only at the very start of a field; elsewhere it is kept as
        // text (ab"c stays ab"c). After the closing quote, further characters are appended to the
        // same field ("a"b gives ab).
        if (c == '"' && field.empty() && !fieldQuoted) {
            // A quoted field: up to the closing quote, "" standing for one quote.
            fieldQuoted = true;
            // Even an empty quoted field ("") counts as content, so a line holding only it gives a
            // record.
            recordHasContent = true;
            quoteLine = line;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Line ends inside quotes are counted so the lines of later records stay right.
                if (text[i] == '\n')
                    ++line;
                field += text[i++];
            }
            if (!closed) {
                error = "line " + std::to_string(quoteLine) + ": a quoted field is not closed";
                return false;
            }
            continue;
        }
        if (c == ',') {
            // Separators alone do not make a record: spreadsheets save rows of empty cells.
            endField();
            ++i;
            continue;
        }
        // The CR of a CRLF pair is dropped; a lone CR stays in the field but does not count as
        // content.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\n') {
            endRecord();
            ++line;
            record.line = line;
            ++i;
            continue;
        }
        field += c;
        if (c != ' ' && c != '\t' && c != '\r')
            recordHasContent = true;
        ++i;
    }
    // Takes a last line that has no line end; after a final line end the record is empty and is
    // dropped.
    endRecord();
    return true;
}

std::string JoinCsvRecord(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& f = fields[i];
        // Fields without a comma, quote or line end are written bare; spaces are not a reason to
        // quote.
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

} // namespace torvak
