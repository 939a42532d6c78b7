/*
 * Links the align commands to the test link and the grid layout. PrintAlignmentGrid turns the
 * image's test-mode block into a table: a header row of the layout's column titles, then one row
 * per layout row with its label and a cell per point. ReadAlignmentFromRadio and
 * WriteAlignmentToRadio each check the port, build a TestLinkContext that points at the file's
 * radio image, run EnterTest and then the read or write transaction, and end with EndAndClose and
 * closing the serial port before they look at an interruption or a failure. A failure names the
 * port and adds the language file's communication error text.
 */
#include "alignment_support.h"

#include <algorithm>
#include <cstdio>

#include "cli_session.h"
#include "data_file.h"
#include "exit_status.h"
#include "interrupt_guard.h"
#include "link/serial.h"
#include "radio_link.h"
#include "testmode/alignment_map.h"
#include "testmode/alignment_rows.h"
#include "testmode/test_grid_layout.h"
#include "testmode/test_link.h"
#include "text/text_catalogue.h"
#include "text_columns.h"
#include "util/display_text.h"

namespace torvak::cli {

namespace {

// Newlines become spaces, so a multi-line language text stays on the single "torvak: ..." line.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The context points into the file's image, so the transactions read into it or write from it
// directly; the serial port and the file must outlive the context.
TestLinkContext MakeContext(CRadioLink& link, CSerial& serial, CDataFile& file) {
    TestLinkContext context;
    context.serial = &serial;
    context.image = &file.Doc().RadioImage();
    context.modelIndex = file.ModelIndex();
    context.autoport = link.AutoSearch();
    context.port = link.Port();
    return context;
}

int LinkFailure(CCliSession& session, CRadioLink& link, CDataFile& file) {
    return session.Fail(kExitLink,
                        "the radio does not answer in test mode on " +
                            (link.AutoSearch() ? std::string("any port") : link.Where()) + ": " +
                            OneLine(LoadText(file.Language(), "DLG_WR", "s_commerr", "")));
}

} // namespace

std::vector<OptionDef> AlignLinkOptions() {
    std::vector<OptionDef> options = PortOptions();
    options.push_back({"--password", true, "PW", "the alignment password (asked otherwise)"});
    return options;
}

void PrintAlignmentGrid(CDataFile& file) {
    const int model = file.ModelIndex();
    CTestGridLayout layout;
    layout.Load(file.Language());
    const TestModeBlock block = ImageToBlock(file.Doc().RadioImage(), model);
    const std::string serial = SerialNumberText(file.Doc().RadioImage(), model);
    if (!serial.empty())
        std::printf("SN %s\n", EscapeForDisplay(serial).c_str());
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header;
    for (const TestGridColumn& column : layout.Columns())
        header.push_back(column.title);
    rows.push_back(header);
    for (const TestGridRow& row : layout.Rows()) {
        std::vector<std::string> cells = {row.label};
        // Point starts at 1 because column 0 holds the row label; a point the block has no value
        // for prints as an empty cell.
        for (int point = 1; point < layout.ColumnCount(); ++point)
            cells.push_back(RowCellText(block, row.type, point).value_or(""));
        rows.push_back(cells);
    }
    std::fputs(ColumnsText(rows, ColumnAlign::FirstLeftRestRight).c_str(), stdout);
}

int ReadAlignmentFromRadio(CCliSession& session, CRadioLink& link, CDataFile& file,
                           std::string& infoText) {
    if (int status = link.CheckPort(); status != kExitOk)
        return status;
    // The exchanges are short: Ctrl+C is taken once they are over, with the radio out of test
    // mode and the port closed, and then nothing is saved.
    CInterruptGuard interrupt;
    CSerial serial;
    TestLinkContext context = MakeContext(link, serial, file);
    // The && stops at the first failure, so ReadAlignment runs only after EnterTest returned 1.
    // The information text is read only after both succeeded, and a failed information read does
    // not make the whole read fail.
    const bool ok = TestCommand(TestCode::EnterTest, context) == 1 &&
                    TestCommand(TestCode::ReadAlignment, context) == 1;
    if (ok && TestCommand(TestCode::ReadInfo, context) == 1)
        infoText = context.infoText;
    // Runs in every case, so the radio is sent out of test mode before any return.
    TestCommand(TestCode::EndAndClose, context);
    serial.Close();
    // The interruption is checked before ok, so after Ctrl+C the user sees the cancel message
    // rather than the link failure.
    if (CInterruptGuard::Interrupted())
        return session.Fail(kExitCancelled, "cancelled; nothing was written");
    if (!ok)
        return LinkFailure(session, link, file);
    // The port the context ends with is handed back to the link, so later use of the link goes to
    // it.
    link.UsePort(context.port);
    return kExitOk;
}

int WriteAlignmentToRadio(CCliSession& session, CRadioLink& link, CDataFile& file) {
    if (int status = link.CheckPort(); status != kExitOk)
        return status;
    const int model = file.ModelIndex();
    CTestGridLayout layout;
    layout.Load(file.Language());
    Image& image = file.Doc().RadioImage();
    // The image's alignment area is rebuilt from its own block with the layout's column count, so
    // what is sent is laid out as BlockToImage lays it out.
    BlockToImage(ImageToBlock(image, model), model, layout.ColNum(), image);
    CInterruptGuard interrupt;
    CSerial serial;
    TestLinkContext context = MakeContext(link, serial, file);
    const bool ok = TestCommand(TestCode::EnterTest, context) == 1 &&
                    TestCommand(TestCode::WriteAlignment, context) == 1;
    TestCommand(TestCode::EndAndClose, context);
    serial.Close();
    if (CInterruptGuard::Interrupted())
        return session.Fail(kExitCancelled,
                            ok ? "cancelled after the alignment values were written"
                               : "cancelled; the radio may hold part of the values");
    if (!ok)
        return LinkFailure(session, link, file);
    return kExitOk;
}

} // namespace torvak::cli
