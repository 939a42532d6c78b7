#pragma once
// The fixed CTCSS and DCS tables the tone choice lists offer, and the list the
// language file selects from them.

#include <string>
#include <vector>

#include "xml/xml_document.h"

namespace torvak {

/// CTCSS tone texts ("67.0" ...) of the 38- or 50-tone table; empty for any other size.
const std::vector<std::string>& CtcssTable(int size);
/// DCS codes as three octal digits ("023" ...) of the 83-, 104- or 105-code table; empty for any
/// other size.
const std::vector<std::string>& DcsTable(int size);

/// The items of a tone choice list: `DLGS`/`s_none`, the CTCSS table named by `CONFIG`/`ctc`,
/// then the DCS table named by `CONFIG`/`dcs` with suffix "N" and again with suffix "I".
std::vector<std::string> ToneListTexts(XmlDocument& language);

} // namespace torvak
