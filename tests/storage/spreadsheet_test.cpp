// Delimiter-separated sheets: escaping, sparse rows and appending.
#include "storage/save_kit_spreadsheet.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Gives the sheet tests a raw view of a stored file, so they can compare exact separators, quotes
// and line ends.
class SpreadsheetTest : public StorageFixture {
 protected:
  std::string Text(const std::string& name) {
    const Bytes b = SaveKit::LoadRaw(name);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(SpreadsheetTest, CellsAreEscapedWhenTheyHoldASeparatorQuoteOrLineBreak) {
  // A cell is wrapped in quotes only when it holds a comma, a quote, \n or \r, and its own quotes
  // are doubled. No value and an empty string are both stored as nothing.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, ""},
      {"", ""},
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "\"carriage\rreturn\""},
      {"all,\"\n", "\"all,\"\"\n\""},
      {"ünï", "ünï"},
  };
  for (const auto& [cell, stored] : cases) {
    const Bytes b = SaveKitSpreadsheetRow::CellToBytes(cell);
    EXPECT_EQ(std::string(b.begin(), b.end()), stored) << cell.value_or("(none)");
  }
}

TEST_F(SpreadsheetTest, SparseRowsAreFilledWithEmptyLinesAndCells) {
  SaveKitSpreadsheet sheet;
  // The column comes first, then the row: (2, 3) needs rows 0 to 3, hence four rows, and columns 0
  // to 2 in the last one.
  sheet.SetCell(2, 3, std::string("x,y"));
  ASSERT_EQ(sheet.Rows.size(), 4u);
  EXPECT_FALSE(sheet.Rows[0].has_value());
  EXPECT_EQ(sheet.Rows[3]->Count(), 3);
  EXPECT_EQ(sheet.GetCell(2, 3), "x,y");
  // Reading an unset cell of an existing row and reading past the last row both give no value;
  // neither throws.
  EXPECT_EQ(sheet.GetCell(1, 3), std::nullopt);
  EXPECT_EQ(sheet.GetCell(0, 4), std::nullopt);
  sheet.SetCell(0, 1, 2.5);
  sheet.SetCell(1, 1, std::string());
  sheet.SetCell(2, 1, true);
  sheet.Save("sheet.csv");
  EXPECT_EQ(Text("sheet.csv"), "\n2.5,,True\n\n,,\"x,y\"\n");
  EXPECT_THROW(sheet.SetCell(-1, 0, 1), std::out_of_range);
}

TEST_F(SpreadsheetTest, AppendingAddsRowsBehindTheStoredOnesAndLeavesTheCallersSettings) {
  SaveKitSpreadsheet sheet;
  sheet.SetCell(0, 0, std::string("a"));
  sheet.SetCell(1, 0, 1);
  sheet.Save("log.csv");
  sheet.Append = true;
  SaveKitSettings settings;
  sheet.Save("log.csv", settings);
  // If the append mode leaked into the caller's settings, the last save, with Append off, would
  // add a line instead of replacing the file.
  EXPECT_EQ(settings.FileMode, 0);
  sheet.Save("log.csv", settings);
  EXPECT_EQ(Text("log.csv"), "a,1\na,1\na,1\n");
  sheet.Append = false;
  sheet.Save("log.csv", settings);
  EXPECT_EQ(Text("log.csv"), "a,1\n");
}

}  // namespace
}  // namespace trackway::testing
