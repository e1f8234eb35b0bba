/*
 * Turns JSON entries into int, float or bool values and raises local fields to them, never
 * lowering a field. A merge looks its key up, passes the entry through Converted to ToInt or
 * ToFloat, and compares the result with the field. An empty optional means that the field stays as
 * it is: out-of-range values yield it silently, while a JsonConversionError is caught in Converted
 * and logged first. Code that calls ToInt or ToFloat directly gets that exception itself. No state
 * is kept between calls.
 */
#include "progress/progress_merge.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/debug.h"
#include "progress/progress_config.h"

namespace trackway {

namespace msg = progress_config::msg;

const char* ProgressMerge::KindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "a bool";
    case JsonKind::Integer:
    case JsonKind::UnsignedInteger:
    case JsonKind::Float:
    case JsonKind::Double:
    case JsonKind::Decimal: return "a number";
    case JsonKind::Character: return "a character";
    case JsonKind::String: return "a text";
    case JsonKind::List: return "a list";
    case JsonKind::Dictionary: return "a dictionary";
  }
  return "unknown";
}

namespace {

[[noreturn]] void ThrowWrongKind(std::string_view key, const JsonValue& entry, const char* wanted) {
  // fmt::runtime leaves the placeholder check to run time, so the arguments must keep matching the
  // message text in number and order.
  throw JsonConversionError(
      fmt::format(fmt::runtime(msg::kEntryWrongKind), key, ProgressMerge::KindName(entry.kind()), wanted));
}

[[noreturn]] void ThrowNotANumber(std::string_view key, const std::string& text) {
  throw JsonConversionError(fmt::format(fmt::runtime(msg::kEntryNotANumber), key, text));
}

// The text without surrounding blanks and without a leading '+' (which from_chars does not take).
std::string_view NumberText(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // A '+' before '-' stays, so "+-5" is refused instead of being read as -5; a lone "+" is refused
  // too.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// A whole number text; none when it lies beyond the 32-bit range.
std::optional<int32_t> ParseInt(std::string_view key, const std::string& text) {
  const std::string_view digits = NumberText(text);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const bool allRead = !digits.empty() && end == digits.data() + digits.size();
  // from_chars consumes all matching digits even on overflow, so a 30-digit text is ignored here,
  // while the same digits followed by "x" fall through and are refused as no number. This test
  // must precede the general error check.
  if (ec == std::errc::result_out_of_range && allRead) return std::nullopt;
  if (!allRead || ec != std::errc()) ThrowNotANumber(key, text);
  // Catches what fits 64 bits but not the field: "3000000000" parses and is then ignored.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// A number text; beyond the double range it reads as an infinity (a negative exponent: as 0).
double ParseDouble(std::string_view key, const std::string& text) {
  const std::string_view digits = NumberText(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
      end != digits.data() + digits.size())
    ThrowNotANumber(key, text);
  // On this error from_chars leaves value untouched, so the result is chosen from the text:
  // "1e-400" gives 0, and "-1e400" gives negative infinity, which FloatInRange then drops.
  if (ec == std::errc::result_out_of_range) {
    const auto e = digits.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-') return 0.0;
    return digits.front() == '-' ? -std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::infinity();
  }
  return value;
}

// A refused entry: the warning line that it was skipped.
void SkipEntry(std::string_view key, const std::string& reason) {
  Debug::LogWarning(fmt::format(fmt::runtime(msg::kEntrySkipped), key, reason));
}

// The entry converted, or none (with the warning) when it is refused.
template <class T>
std::optional<T> Converted(std::optional<T> (*convert)(const JsonValue&, std::string_view),
                           const JsonValue& entry, std::string_view key) {
  try {
    return convert(entry, key);
  } catch (const JsonConversionError& e) {
    SkipEntry(key, e.what());
    return std::nullopt;
  }
}

// The float of a double within the float range; none for NaN, an infinity or a value beyond the range.
std::optional<float> FloatInRange(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // The range is tested while still a double, because casting a value beyond the float range is
  // undefined behaviour.
  if (!std::isfinite(value) || value > kMax || value < -kMax) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace

std::optional<int32_t> ProgressMerge::ToInt(const JsonValue& entry, std::string_view key) {
  switch (entry.kind()) {
    case JsonKind::Null: return 0;
    case JsonKind::Bool: return entry.AsBool() ? 1 : 0;
    // Texts are stricter than numbers: "2.5" is refused, whereas the number 2.5 rounds to 2.
    case JsonKind::String: return ParseInt(key, entry.AsString());
    default: break;
  }
  if (!entry.isNumber()) ThrowWrongKind(key, entry, "a number");
  return entry.TryGetInt32();  // rounds half to even; none for what does not fit (NaN and infinities too)
}

std::optional<float> ProgressMerge::ToFloat(const JsonValue& entry, std::string_view key) {
  switch (entry.kind()) {
    case JsonKind::Null: return 0.0f;
    case JsonKind::Bool: return entry.AsBool() ? 1.0f : 0.0f;
    case JsonKind::String: return FloatInRange(ParseDouble(key, entry.AsString()));
    default: break;
  }
  if (!entry.isNumber()) ThrowWrongKind(key, entry, "a number");
  return FloatInRange(entry.AsDouble());
}

void ProgressMerge::MaxInt(int32_t& field, const JsonDictionary& entries, std::string_view key,
                           int32_t absent) {
  const JsonValue* entry = entries.Find(key);
  // `absent` stands in only for a missing key; a null entry counts as 0. With field 3 and absent
  // 5, a missing key raises the field to 5.
  const std::optional<int32_t> incoming = entry ? Converted(&ToInt, *entry, key) : absent;
  if (incoming && *incoming > field) field = *incoming;
}

void ProgressMerge::MaxFloat(float& field, const JsonDictionary& entries, std::string_view key) {
  const JsonValue* entry = entries.Find(key);
  const std::optional<float> incoming = entry ? Converted(&ToFloat, *entry, key) : 0.0f;
  // Incoming is always finite here, so NaN cannot enter through a merge.
  if (incoming && !(field >= *incoming)) field = *incoming;  // also replaces a NaN field
}

void ProgressMerge::Flag(bool& field, const JsonDictionary& entries, std::string_view key) {
  if (field) return;
  const JsonValue* entry = entries.Find(key);
  if (!entry) return;
  // No conversion as in ToInt: a number 1 or a text "true" is skipped.
  if (!entry->isBool()) {
    SkipEntry(key, fmt::format(fmt::runtime(msg::kEntryWrongKind), key, KindName(entry->kind()), "a bool"));
    return;
  }
  field = entry->AsBool();
}

}  // namespace trackway
