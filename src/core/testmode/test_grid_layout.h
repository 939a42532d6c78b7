#pragma once
// CTestGridLayout: the alignment grid's shape as the language file's TESTMODE
// section describes it (rownum, colnum, "col" keys with "width", "item" keys
// with the row type in "data").

#include <string>
#include <vector>

namespace torvak {

class XmlDocument;

/// One grid column: header text and width (-1 when the file gives none).
struct TestGridColumn {
    std::string title;
    int width = -1;
};

/// One data row: label (column 0) and row type (AlignRowType, 0 when none is given).
struct TestGridRow {
    std::string label;
    int type = 0;
};

class CTestGridLayout {
public:
    /// Reads section TESTMODE of the language document (missing keys give an empty grid).
    void Load(XmlDocument& lang);

    /// Data rows (rownum); the grid has one header row more.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    /// Columns (colnum): column 0 holds the labels, 1..colnum-1 the points P1, P2, ...
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    /// colnum as the file gives it, the value the 1 KB point fill uses.
    int ColNum() const { return m_colnum; }

    const std::vector<TestGridColumn>& Columns() const { return m_columns; }
    const std::vector<TestGridRow>& Rows() const { return m_rows; }
    /// Row type of data row `row` (1..RowCount()); 0 outside.
    int RowType(int row) const;

private:
    int m_colnum = 0;
    std::vector<TestGridColumn> m_columns;
    std::vector<TestGridRow> m_rows;
};

} // namespace torvak
