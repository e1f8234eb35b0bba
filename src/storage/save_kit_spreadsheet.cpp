/*
 * Builds a sparse table of text cells in memory and writes it out as one delimited byte image.
 * Setting a cell grows the rows and then the cells just far enough, leaving gaps as missing
 * entries that read back as no text. Saving walks the rows in order, turns each cell into escaped
 * bytes and hands them to a writer; the location itself changes only at the closing Store call.
 */
#include "storage/save_kit_spreadsheet.h"

#include <stdexcept>

#include "storage/save_kit_writer.h"

namespace trackway {

namespace sheet = storage_config::sheet;

namespace {
std::vector<uint8_t> Utf8(std::string_view text) { return {text.begin(), text.end()}; }

void CheckIndex(int32_t index) {
  if (index < 0) throw std::out_of_range(fmt::format("spreadsheet index {} is negative", index));
}
}  // namespace

// ---- Rows ----

void SaveKitSpreadsheetRow::EnsureCells(int32_t count) {
  // Only grows: a row of 5 cells asked for 3 keeps its 5.
  if (Count() < count) Cells.resize(static_cast<size_t>(count));
}

void SaveKitSpreadsheetRow::SetCell(int32_t index, std::string text) {
  CheckIndex(index);
  EnsureCells(index + 1);
  Cells[static_cast<size_t>(index)] = std::move(text);
}

std::optional<std::string> SaveKitSpreadsheetRow::GetCell(int32_t index) const {
  CheckIndex(index);
  return index < Count() ? Cells[static_cast<size_t>(index)] : std::nullopt;
}

std::vector<uint8_t> SaveKitSpreadsheetRow::CellBytes(int32_t index) const {
  return CellToBytes(GetCell(index));
}

std::vector<uint8_t> SaveKitSpreadsheetRow::CellToBytes(const std::optional<std::string>& text) {
  if (!text || text->empty()) return {};
  std::string escaped;
  for (char c : *text) {
    escaped += c;
    if (std::string_view(&c, 1) == sheet::kQuote) escaped += c;
  }
  // Quotes are doubled first and the wrapping goes around the result: a"b becomes a""b and then
  // "a""b", while ab goes out unchanged.
  const bool wrap = text->find_first_of(sheet::kWrapWhenHolding) != std::string::npos;
  return Utf8(wrap ? fmt::format(fmt::runtime(sheet::kWrapFormat), escaped) : escaped);
}

std::string SaveKitSpreadsheetRow::ToString() const {
  std::string out(sheet::kViewOpen);
  for (size_t i = 0; i < Cells.size(); ++i) {
    if (i > 0) out += sheet::kSeparator;
    out += std::string(sheet::kQuote) + Cells[i].value_or("") + std::string(sheet::kQuote);
  }
  return out + std::string(sheet::kViewClose);
}

// ---- The sheet ----

SaveKitSpreadsheetRow& SaveKitSpreadsheet::EnsureRow(int32_t row) {
  CheckIndex(row);
  // Row 3 on an empty sheet gives four entries, with 0 to 2 still missing. The returned reference
  // holds only until Rows grows again.
  if (static_cast<int32_t>(Rows.size()) <= row) Rows.resize(static_cast<size_t>(row) + 1);
  std::optional<SaveKitSpreadsheetRow>& entry = Rows[static_cast<size_t>(row)];
  if (!entry) entry.emplace();
  return *entry;
}

std::optional<std::string> SaveKitSpreadsheet::GetCell(int32_t column, int32_t row) const {
  CheckIndex(row);
  if (row >= static_cast<int32_t>(Rows.size()) || !Rows[static_cast<size_t>(row)]) return std::nullopt;
  return Rows[static_cast<size_t>(row)]->GetCell(column);
}

void SaveKitSpreadsheet::Save(const std::string& identifier) {
  Save(identifier, *SaveKitSettings::CreateDefault());
}

void SaveKitSpreadsheet::Save(const std::string& identifier, const SaveKitSettings& settings) {
  std::shared_ptr<SaveKitSettings> copy = settings.CloneWithIdentifier(identifier);
  // Append can only switch the mode on: when it is false, the file mode of the given settings
  // stands.
  if (Append) copy->FileMode = 1;
  auto writer = SaveKitWriter::Create(copy);
  const std::vector<uint8_t> separator = Utf8(sheet::kSeparator), lineEnd = Utf8(sheet::kLineEnd);
  for (const std::optional<SaveKitSpreadsheetRow>& row : Rows) {
    if (row)
      for (int32_t j = 0; j < row->Count(); ++j) {
        if (j > 0) writer->WriteRaw(separator);
        writer->WriteRaw(row->CellBytes(j));
      }
    // A missing row still gets its line end, so the rows after it keep their numbers.
    writer->WriteRaw(lineEnd);
  }
  writer->stream().Store();
}

std::string SaveKitSpreadsheet::ToString() const {
  std::string out;
  for (size_t i = 0; i < Rows.size(); ++i) {
    if (i > 0) out += sheet::kLineEnd;
    out += Rows[i] ? Rows[i]->ToString() : std::string(sheet::kMissingRow);
  }
  return out + std::string(sheet::kViewClose);
}

}  // namespace trackway
