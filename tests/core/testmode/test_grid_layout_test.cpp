/*
 * Checks how CTestGridLayout turns a TESTMODE section into a grid of titled, sized columns and
 * labelled, typed rows. LayoutOf wraps each section in a LANG document after a CONFIG block, steps
 * into the root element and calls Load; each test then reads the counts and cells back.
 */
#include "testmode/test_grid_layout.h"

#include <gtest/gtest.h>

#include "xml/xml_document.h"

namespace torvak {
namespace {

// Load runs only after RewindAll, FindElement and EnterElement, so it sees CONFIG and the section
// as siblings at the current level.
CTestGridLayout LayoutOf(const std::string& section) {
    XmlDocument doc;
    EXPECT_TRUE(
        doc.LoadFromString("<LANG><CONFIG><model>1</model></CONFIG>" + section + "</LANG>"));
    doc.RewindAll();
    doc.FindElement();
    doc.EnterElement();
    CTestGridLayout layout;
    layout.Load(doc);
    return layout;
}

TEST(TestGridLayout, ReadsColumnsAndRowsInDocumentOrder) {
    CTestGridLayout layout = LayoutOf(R"(<TESTMODE>
        <rownum>3</rownum><colnum>3</colnum>
        <col width="90">Item</col><item data="1">Battery</item>
        <col width="40">P1</col><item data="5">TX High</item>
        <col>P2</col><item data="x">Note</item>
        <col width="50">P3</col>
      </TESTMODE>)");
    ASSERT_EQ(layout.ColumnCount(), 3);
    ASSERT_EQ(layout.RowCount(), 3);
    EXPECT_EQ(layout.ColNum(), 3);
    EXPECT_EQ(layout.Columns()[0].title, "Item");
    EXPECT_EQ(layout.Columns()[0].width, 90);
    EXPECT_EQ(layout.Columns()[1].width, 40);
    EXPECT_EQ(layout.Columns()[2].title, "P2");
    EXPECT_EQ(layout.Columns()[2].width, -1);
    EXPECT_EQ(layout.Rows()[1].label, "TX High");
    // RowType is 1-based. Rows 1 and 2 give their numeric data, row 3 gives 0 for the non-numeric
    // "x", and indices 0 and 4, outside the three rows, also give 0.
    EXPECT_EQ(layout.RowType(1), 1);
    EXPECT_EQ(layout.RowType(2), 5);
    EXPECT_EQ(layout.RowType(3), 0);
    EXPECT_EQ(layout.RowType(0), 0);
    EXPECT_EQ(layout.RowType(4), 0);
}

// colnum and rownum size the grid, not the key count, so cells without a key stay empty.
TEST(TestGridLayout, FewerKeysThanCountsLeavesEmptyCells) {
    CTestGridLayout layout = LayoutOf(R"(<TESTMODE><rownum>2</rownum><colnum>4</colnum>
        <col width="7">A</col><item data="6">Low</item></TESTMODE>)");
    ASSERT_EQ(layout.ColumnCount(), 4);
    ASSERT_EQ(layout.RowCount(), 2);
    EXPECT_EQ(layout.Columns()[1].title, "");
    EXPECT_EQ(layout.Columns()[1].width, -1); // not the width of the last key found
    EXPECT_EQ(layout.RowType(2), 0);
}

TEST(TestGridLayout, MissingOrBrokenSectionGivesEmptyGrid) {
    for (const char* section :
         {"", "<TESTMODE/>", "<TESTMODE><rownum>-3</rownum><colnum>x</colnum></TESTMODE>"}) {
        CTestGridLayout layout = LayoutOf(section);
        EXPECT_EQ(layout.RowCount(), 0) << section;
        EXPECT_EQ(layout.ColumnCount(), 0) << section;
    }
}

} // namespace
} // namespace torvak
