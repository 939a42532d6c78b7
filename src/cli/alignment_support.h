#pragma once
// What the align commands share: the alignment grid as text, and the test-link
// exchanges that read or write a radio's alignment area.

#include <string>

#include "command_line.h"

namespace torvak::cli {

class CCliSession;
class CDataFile;
class CRadioLink;

/// Options of the align commands that talk to a radio.
std::vector<OptionDef> AlignLinkOptions();

/// Prints the alignment grid of the file's image as the test mode shows it.
void PrintAlignmentGrid(CDataFile& file);

/// Test link: enter the test state and read the alignment area into the file's image (and the
/// radio's information text). Returns the exit status.
int ReadAlignmentFromRadio(CCliSession& session, CRadioLink& link, CDataFile& file,
                           std::string& infoText);
/// Test link: enter the test state and write the file's alignment area. Returns the exit status.
int WriteAlignmentToRadio(CCliSession& session, CRadioLink& link, CDataFile& file);

} // namespace torvak::cli
