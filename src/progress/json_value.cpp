/*
 * Implements a tagged JSON value and the insertion-ordered dictionary it can hold. The dictionary
 * keeps its entries in a vector and, above a small size, adds an open-addressing table of
 * positions into that vector; lookups and insertions go through IndexOf, and whatever changes the
 * number of entries must keep the table in step, because its length is computed from the entry
 * count and not stored. The value picks its active storage by kind_, and its accessors either
 * demand one kind or convert between number kinds. Conversions come in two styles: a refusal when
 * the number does not fit, or clamping to the nearest limit.
 */
#include "progress/json_value.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "platform/math/mathf.h"

namespace trackway {

namespace {

// Dictionaries up to this size are searched linearly; beyond it they keep a hash index.
constexpr std::size_t kIndexThreshold = 16;

// One of 64 bits for a key's length and first byte: keys with different bits differ.
std::uint64_t KeyShapeBit(std::string_view key) {
  // An empty key counts as first byte 0. For "a" the sum is 1 * 7 + 97 = 104, and 104 & 63 picks
  // bit 40. Unequal keys can share a bit, so a bit already seen calls for a real comparison.
  const std::size_t first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  return std::uint64_t{1} << ((key.size() * 7 + first) & 63);
}

// Key comparison for the linear search: most keys differ in length or first byte.
bool SameKey(std::string_view a, std::string_view b) {
  // The sizes are compared first, so b[0] is read only when both keys have at least one byte.
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.compare(b) == 0));
}

std::size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

const char* KindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "a bool";
    case JsonKind::Integer: return "an integer";
    case JsonKind::UnsignedInteger: return "an unsigned integer";
    case JsonKind::Float: return "a float";
    case JsonKind::Double: return "a double";
    case JsonKind::Decimal: return "a decimal";
    case JsonKind::Character: return "a character";
    case JsonKind::String: return "a string";
    case JsonKind::List: return "a list";
    case JsonKind::Dictionary: return "a dictionary";
  }
  return "unknown";
}

// Being [[noreturn]], it lets the accessors below end in a call to it without returning a value on
// that path.
[[noreturn]] void ThrowKind(JsonKind actual, const char* wanted) {
  throw JsonConversionError(fmt::format("JSON value is {}, not {}", KindName(actual), wanted));
}

// 2^63 as a double: the first value above the int64 range.
constexpr double kTwoPow63 = 9223372036854775808.0;

// Rounds half to even (the default rounding mode), saturating to the int64 range; NaN gives 0.
std::int64_t RoundToInt64(double value) { return Mathf::SaturateToInt64(std::nearbyint(value)); }

// Goes through the decimal's text, so the result is the double nearest to the written digits; a
// decimal with more digits than a double can hold is rounded here.
double DecimalToDouble(const Decimal& value) {
  const std::string text = value.ToString();
  double result = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), result);  // 28 digits at most: always in range
  return result;
}

// Fractions are rounded, not refused: 2.5 gives 2 and 3.5 gives 4 under the default rounding mode.
// Empty is returned for NaN, the infinities and values that do not fit.
std::optional<std::int64_t> ExactInt64(double value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  const double rounded = std::nearbyint(value);
  // The bounds are uneven because -2^63 is a valid int64 while 2^63 is not. The largest int64 has
  // no exact double, so the upper test uses 2^63 with >=. Without this test the cast below would
  // be undefined for large values.
  if (rounded < -kTwoPow63 || rounded >= kTwoPow63) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(rounded);
}

std::int32_t SaturateToInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

// ---- JsonDictionary
// ---------------------------------------------------------------------------------------------

// The slot count of the index of a dictionary of this size: a power of two at least twice the size.
std::size_t JsonDictionary::SlotCount(std::size_t size) {
  // At least half the slots stay empty, which keeps probe runs short and guarantees that a search
  // meets an empty slot. Sizes 17 to 32 give 64 slots and size 33 gives 128.
  return std::max<std::size_t>(16, std::bit_ceil(size * 2));
}

JsonDictionary::JsonDictionary() = default;

JsonDictionary::JsonDictionary(const JsonDictionary& other) : entries_(other.entries_) {
  // Slots hold positions, not pointers, so the table can be copied as it is: the copied entries
  // have the same order and count, and therefore the same slot count.
  if (other.slots_) {
    const std::size_t count = SlotCount(entries_.size());
    slots_ = std::make_unique<std::uint32_t[]>(count);
    std::copy_n(other.slots_.get(), count, slots_.get());
  }
}

JsonDictionary& JsonDictionary::operator=(const JsonDictionary& other) {
  if (this != &other) {
    // The copy is completed before this object changes, so an exception while copying leaves the
    // old contents in place.
    JsonDictionary copy(other);
    *this = std::move(copy);
  }
  return *this;
}

JsonDictionary::JsonDictionary(std::initializer_list<Entry> entries) {
  for (const Entry& entry : entries) {
    // Set rather than Add, so a key listed twice keeps its first place and takes its last value
    // instead of throwing.
    Set(entry.first, entry.second);
  }
}

// Returns the position of the key in entries_, or -1. Without a table it compares the entries in
// turn; with one it probes linearly from the hashed slot, wrapping round at the end.
std::ptrdiff_t JsonDictionary::IndexOf(std::string_view key) const {
  if (!slots_) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (SameKey(entries_[i].first, key)) {
        return static_cast<std::ptrdiff_t>(i);
      }
    }
    return -1;
  }
  // The mask comes from the current entry count, so the table must have been built for a count
  // with the same SlotCount; otherwise the probe would start at the wrong slot or run past the
  // array.
  const std::size_t mask = SlotCount(entries_.size()) - 1;
  for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t stored = slots_[slot];
    // A slot stores position + 1, which leaves 0 to mean empty. Insertion takes the first empty
    // slot on the same path, so reaching one proves the key is absent.
    if (stored == 0) {
      return -1;
    }
    if (entries_[stored - 1].first == key) {
      return static_cast<std::ptrdiff_t>(stored - 1);
    }
  }
}

// Enters an entry that is already in entries_ into the first free slot of its probe path. It does
// not look for an equal key; callers must have ruled that out.
void JsonDictionary::IndexEntry(std::size_t position) {
  const std::size_t mask = SlotCount(entries_.size()) - 1;
  std::size_t slot = HashKey(entries_[position].first) & mask;
  while (slots_[slot] != 0) {
    slot = (slot + 1) & mask;
  }
  slots_[slot] = static_cast<std::uint32_t>(position + 1);
}

void JsonDictionary::RebuildIndex() {
  if (entries_.size() <= kIndexThreshold) {
    slots_.reset();
    return;
  }
  slots_ = std::make_unique<std::uint32_t[]>(SlotCount(entries_.size()));  // zeroed: every slot empty
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    IndexEntry(i);
  }
}

// Replaces the contents and merges duplicates in place: kept counts the finished entries at the
// front while i reads ahead. Keys a, b, a with values 1, 2, 3 become a = 3, b = 2.
void JsonDictionary::Assign(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  slots_.reset();
  const bool indexed = entries_.size() > kIndexThreshold;
  if (indexed) {
    // Sized for the full input, duplicates included. entries_ keeps that length throughout the
    // loop, so IndexOf and IndexEntry work out the same mask on every pass.
    slots_ = std::make_unique<std::uint32_t[]>(SlotCount(entries_.size()));
  }
  // Keeps the first entry of each key, with the value of its last one, in their order. Below the index, a
  // mask of the (length, first byte) pairs seen so far spares the search for most keys.
  std::uint64_t seen = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::ptrdiff_t found = -1;
    if (indexed) {
      found = IndexOf(entries_[i].first);
    } else if (const std::uint64_t bit = KeyShapeBit(entries_[i].first); (seen & bit) == 0) {
      seen |= bit;
    } else {
      // Just the finished front part is searched, since entries between kept and i have been moved
      // from or merged away.
      for (std::size_t k = 0; k < kept; ++k) {
        if (SameKey(entries_[k].first, entries_[i].first)) {
          found = static_cast<std::ptrdiff_t>(k);
          break;
        }
      }
    }
    if (found >= 0) {
      entries_[static_cast<std::size_t>(found)].second = std::move(entries_[i].second);
      continue;
    }
    // Until the first duplicate, kept equals i and the entry is already in place; the test avoids
    // moving it onto itself.
    if (kept != i) {
      entries_[kept] = std::move(entries_[i]);
    }
    if (indexed) {
      IndexEntry(kept);
    }
    ++kept;
  }
  if (kept != entries_.size()) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    if (indexed) {
      // Shrinking entries_ changes the mask: 40 entries use 128 slots, but 20 survivors use 64.
      // With 16 or fewer left, the table is dropped.
      RebuildIndex();  // sized for the entries that are left
    }
  }
}

// Refuses a key that is already present, leaving the dictionary unchanged. The returned reference
// points into the entry vector, so a later insertion may invalidate it.
JsonValue& JsonDictionary::Add(std::string key, JsonValue value) {
  if (IndexOf(key) >= 0) {
    throw std::invalid_argument(fmt::format("duplicate key \"{}\"", key));
  }
  return Append(std::move(key), std::move(value));
}

JsonValue& JsonDictionary::Set(std::string key, JsonValue value) {
  const std::ptrdiff_t found = IndexOf(key);
  if (found >= 0) {
    JsonValue& slot = entries_[static_cast<std::size_t>(found)].second;
    slot = std::move(value);
    return slot;
  }
  return Append(std::move(key), std::move(value));
}

// The caller has already checked that the key is new. The entry goes in before the indexing
// because IndexEntry reads both its key and the new size.
JsonValue& JsonDictionary::Append(std::string&& key, JsonValue&& value) {
  entries_.emplace_back(std::move(key), std::move(value));
  const std::size_t size = entries_.size();
  if (size > kIndexThreshold) {
    // A rebuild is needed when the table first appears, at 17 entries, and whenever the slot count
    // doubles, as from 32 to 33; in between, the new entry alone is added.
    if (!slots_ || SlotCount(size) != SlotCount(size - 1)) {
      RebuildIndex();
    } else {
      IndexEntry(size - 1);
    }
  }
  return entries_.back().second;
}

const JsonValue* JsonDictionary::Find(std::string_view key) const {
  const std::ptrdiff_t found = IndexOf(key);
  return found < 0 ? nullptr : &entries_[static_cast<std::size_t>(found)].second;
}

JsonValue* JsonDictionary::Find(std::string_view key) {
  const std::ptrdiff_t found = IndexOf(key);
  return found < 0 ? nullptr : &entries_[static_cast<std::size_t>(found)].second;
}

void JsonDictionary::Clear() {
  entries_.clear();
  slots_.reset();
}

// Order counts: the same pairs inserted in a different order compare unequal. The index is left
// out because it is derived from the entries.
bool operator==(const JsonDictionary& a, const JsonDictionary& b) { return a.entries_ == b.entries_; }

// ---- JsonValue
// --------------------------------------------------------------------------------------------------

JsonValue::JsonValue(const JsonValue& other) : kind_(other.kind_) {
  // The members share storage and none is alive yet, so the three that own memory are built with
  // placement new; assigning to them would treat raw bytes as a live object.
  switch (kind_) {
    case JsonKind::String: new (&string_) std::string(other.string_); break;
    case JsonKind::List: new (&list_) JsonList(other.list_); break;
    case JsonKind::Dictionary: new (&dictionary_) JsonDictionary(other.dictionary_); break;
    // The remaining kinds are copied as raw bytes without asking which is active, which relies on
    // each of them lying within the bytes of decimal_. A new kind that owns memory needs its own
    // case above.
    default: std::memcpy(&decimal_, &other.decimal_, sizeof decimal_); break;
  }
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) {
    JsonValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // Taken out first: other may be held inside this value (a value replaced by one of its own elements).
    JsonValue taken(std::move(other));
    // From here on other must not be touched: if it was nested in this value, releasing the old
    // contents has destroyed it.
    Release();
    kind_ = taken.kind_;
    MoveFrom(taken);
  }
  return *this;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  // No conversion between number kinds takes place, so integer 1 and double 1.0 are unequal. A
  // float or double holding NaN is unequal even to itself.
  if (a.kind_ != b.kind_) {
    return false;
  }
  switch (a.kind_) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return a.bool_ == b.bool_;
    case JsonKind::Integer: return a.integer_ == b.integer_;
    case JsonKind::UnsignedInteger: return a.unsigned_ == b.unsigned_;
    case JsonKind::Float: return a.float_ == b.float_;
    case JsonKind::Double: return a.double_ == b.double_;
    case JsonKind::Decimal: return a.decimal_ == b.decimal_;
    case JsonKind::Character: return a.character_ == b.character_;
    case JsonKind::String: return a.string_ == b.string_;
    case JsonKind::List: return a.list_ == b.list_;
    case JsonKind::Dictionary: return a.dictionary_ == b.dictionary_;
  }
  return false;
}

bool JsonValue::isNumber() const {
  switch (kind()) {
    case JsonKind::Integer:
    case JsonKind::UnsignedInteger:
    case JsonKind::Float:
    case JsonKind::Double:
    case JsonKind::Decimal: return true;
    default: return false;
  }
}

bool JsonValue::AsBool() const {
  if (kind_ == JsonKind::Bool) {
    return bool_;
  }
  ThrowKind(kind(), "a bool");
}

const std::string& JsonValue::AsString() const {
  if (kind_ == JsonKind::String) {
    return string_;
  }
  ThrowKind(kind(), "a string");
}

const JsonList& JsonValue::AsList() const {
  if (const JsonList* value = TryGetList()) {
    return *value;
  }
  ThrowKind(kind(), "a list");
}

JsonList& JsonValue::AsList() {
  if (JsonList* value = TryGetList()) {
    return *value;
  }
  ThrowKind(kind(), "a list");
}

const JsonDictionary& JsonValue::AsDictionary() const {
  if (const JsonDictionary* value = TryGetDictionary()) {
    return *value;
  }
  ThrowKind(kind(), "a dictionary");
}

JsonDictionary& JsonValue::AsDictionary() {
  if (JsonDictionary* value = TryGetDictionary()) {
    return *value;
  }
  ThrowKind(kind(), "a dictionary");
}

char32_t JsonValue::AsCharacter() const {
  if (kind_ == JsonKind::Character) {
    return character_;
  }
  ThrowKind(kind(), "a character");
}

std::optional<std::int64_t> JsonValue::TryGetInt64() const {
  switch (kind()) {
    case JsonKind::Integer: return integer_;
    case JsonKind::UnsignedInteger: {
      const std::uint64_t value = unsigned_;
      // Compared as unsigned, since a value of 2^63 or more would turn negative if it were cast
      // first.
      if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return static_cast<std::int64_t>(value);
    }
    case JsonKind::Float: return ExactInt64(float_);
    case JsonKind::Double: return ExactInt64(double_);
    case JsonKind::Decimal: return ExactInt64(DecimalToDouble(decimal_));
    default: return std::nullopt;
  }
}

// Rounding comes before the range test: 2147483647.4 becomes 2147483647 and fits, while
// 2147483647.5 rounds to 2147483648 and gives empty.
std::optional<std::int32_t> JsonValue::TryGetInt32() const {
  const std::optional<std::int64_t> value = TryGetInt64();
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

std::int64_t JsonValue::AsInt64() const {
  // Checking the kind first separates the two failures: a value that is no number reports its
  // kind, and a number that is too large reports the range.
  if (!isNumber()) {
    ThrowKind(kind(), "a number");
  }
  if (const std::optional<std::int64_t> value = TryGetInt64()) {
    return *value;
  }
  throw JsonConversionError("JSON number does not fit a 64-bit integer");
}

std::int32_t JsonValue::AsInt32() const {
  if (!isNumber()) {
    ThrowKind(kind(), "a number");
  }
  if (const std::optional<std::int32_t> value = TryGetInt32()) {
    return *value;
  }
  throw JsonConversionError("JSON number does not fit a 32-bit integer");
}

// Out-of-range numbers go to the nearest limit instead of throwing, but a value that is not a
// number still throws.
std::int64_t JsonValue::AsInt64Clamped() const {
  switch (kind()) {
    case JsonKind::Integer: return integer_;
    case JsonKind::UnsignedInteger: {
      const std::uint64_t value = unsigned_;
      constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return static_cast<std::int64_t>(value > kMax ? kMax : value);
    }
    case JsonKind::Float: return RoundToInt64(float_);
    case JsonKind::Double: return RoundToInt64(double_);
    case JsonKind::Decimal: return RoundToInt64(DecimalToDouble(decimal_));
    default: ThrowKind(kind(), "a number");
  }
}

// Narrows in two steps, so a double of 1e12 passes through int64 unchanged and then becomes
// 2147483647; NaN is already 0 after the first step.
std::int32_t JsonValue::AsInt32Clamped() const { return SaturateToInt32(AsInt64Clamped()); }

// Integers of magnitude above 2^53 may be rounded, as a double cannot represent all of them.
double JsonValue::AsDouble() const {
  switch (kind()) {
    case JsonKind::Integer: return static_cast<double>(integer_);
    case JsonKind::UnsignedInteger: return static_cast<double>(unsigned_);
    case JsonKind::Float: return float_;
    case JsonKind::Double: return double_;
    case JsonKind::Decimal: return DecimalToDouble(decimal_);
    default: ThrowKind(kind(), "a number");
  }
}

float JsonValue::AsFloat() const {
  // A stored float is returned directly, so its infinities and NaN pass through unchanged.
  if (kind_ == JsonKind::Float) {
    return float_;
  }
  const double value = AsDouble();
  constexpr double kMax = std::numeric_limits<float>::max();
  // Finite values beyond the float range are clamped, so 1e300 gives the largest float and -1e300
  // its negative; casting them directly would be undefined. Infinities and NaN skip the clamp and
  // survive the cast.
  if (std::isfinite(value) && std::fabs(value) > kMax) {
    return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  }
  return static_cast<float>(value);
}

}  // namespace trackway
