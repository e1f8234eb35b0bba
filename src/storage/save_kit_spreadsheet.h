#pragma once
// Text cells in rows and columns, stored as delimiter-separated text (one line per row, cells between
// separators; a cell holding the separator, a quote, a carriage return or a line feed is wrapped in quotes,
// with its quotes doubled) at a location of the save storage, as raw bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "storage/save_kit_settings.h"

namespace trackway {

class SaveKitSpreadsheetRow {
 public:
  // Missing entries stand for cells never set.
  std::vector<std::optional<std::string>> Cells;

  // Sets the cell, filling the row up to it with missing cells. A negative index is std::out_of_range.
  void SetCell(int32_t index, std::string text);
  // The cell's text; none at or beyond Count (or for a missing cell).
  std::optional<std::string> GetCell(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(Cells.size()); }
  std::vector<uint8_t> CellBytes(int32_t index) const;
  // The escaped cell as UTF-8 bytes; none or empty gives no bytes.
  static std::vector<uint8_t> CellToBytes(const std::optional<std::string>& text);
  std::string ToString() const;

 private:
  void EnsureCells(int32_t count);
};

class SaveKitSpreadsheet {
 public:
  std::vector<std::optional<SaveKitSpreadsheetRow>> Rows;
  // Saving adds the text behind the location's content instead of replacing it.
  bool Append = false;

  // Stores the value's text at (column, row): texts as they are, numbers and bools in invariant form.
  template <class T>
  void SetCell(int32_t column, int32_t row, const T& value) {
    SaveKitSpreadsheetRow& r = EnsureRow(row);
    if constexpr (std::is_same_v<T, bool>)
      r.SetCell(column, value ? "True" : "False");
    else if constexpr (std::is_arithmetic_v<T>)
      r.SetCell(column, fmt::format("{}", value));
    else
      r.SetCell(column, std::string(value));
  }
  std::optional<std::string> GetCell(int32_t column, int32_t row) const;

  void Save(const std::string& identifier);
  // Works on a copy of the settings with the identifier parsed in; the caller's settings stay as they are.
  void Save(const std::string& identifier, const SaveKitSettings& settings);
  std::string ToString() const;

 private:
  // The row at the index, padding the rows with missing ones and making it when missing.
  SaveKitSpreadsheetRow& EnsureRow(int32_t row);
};

}  // namespace trackway
