#pragma once
// Comma-separated text: records split with double-quote quoting (a quoted field
// may hold commas, quotes doubled and line ends), each with the line it starts on.

#include <string>
#include <vector>

namespace torvak {

/// One record of a CSV text.
struct CsvRecord {
    int line = 0;                    ///< 1-based line the record starts on
    std::vector<std::string> fields; ///< unquoted field texts
};

/// Splits a CSV text (LF or CRLF lines, an optional UTF-8 byte order mark) into records;
/// blank lines and lines of empty unquoted fields (",,,") give no record. False, with `error`
/// naming the line, for a quote left open.
bool SplitCsvRecords(const std::string& text, std::vector<CsvRecord>& records, std::string& error);

/// One record as a line (without line end), quoting fields that need it.
std::string JoinCsvRecord(const std::vector<std::string>& fields);

} // namespace torvak
