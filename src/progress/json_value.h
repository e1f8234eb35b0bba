#pragma once

// JsonValue: one value of a JSON document, as the game's JSON codec reads and writes it.
//
// What the reader produces:
//   object            -> Dictionary (string keys in text order; a key seen twice keeps the value read last)
//   array             -> List
//   string            -> String (UTF-8)
//   number without '.' or exponent, in the signed 64-bit range -> Integer
//   any other number  -> Double
//   true / false      -> Bool,  null -> Null
//
// What the writer also accepts, for values the game builds itself: integers of every width (signed ones are
// held as Integer, unsigned ones as UnsignedInteger), Float (written with float precision), Decimal (written
// with all its digits) and Character (a single character, written as a one-character string).
//
// Conversions to the game's int and float fields never overflow: the Try* accessors refuse a value that does
// not fit, the *Clamped accessors saturate, and NaN never becomes an integer. A value of the wrong kind asked
// for with an As* accessor throws JsonConversionError.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>  // std::monostate, the held value of null for Visit
#include <vector>

#include "platform/numeric/decimal.h"

namespace trackway {

class JsonValue;

// A value that is not of the kind asked for, or a number that does not fit the type asked for.
class JsonConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using JsonList = std::vector<JsonValue>;

// String-keyed map that keeps its entries in insertion order (the order they are written in). Setting a key
// that is already present replaces its value and keeps its place. Lookups use a hash index once the map grows
// past a handful of entries, so large documents do not make parsing quadratic; the reader builds that index
// once per object, when the object is complete.
class JsonDictionary {
 public:
  using Entry = std::pair<std::string, JsonValue>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  JsonDictionary();
  JsonDictionary(std::initializer_list<Entry> entries);
  JsonDictionary(const JsonDictionary&);
  JsonDictionary(JsonDictionary&&) noexcept;
  JsonDictionary& operator=(const JsonDictionary&);
  JsonDictionary& operator=(JsonDictionary&&) noexcept;
  ~JsonDictionary();

  // Adds a new key; a key that is already present throws std::invalid_argument and changes nothing.
  JsonValue& Add(std::string key, JsonValue value);
  // Stores the value under the key, replacing an earlier value of the same key (which keeps its place).
  JsonValue& Set(std::string key, JsonValue value);
  // Replaces the whole content with the entries in their order, as Set on each in turn would (a key given
  // twice keeps the value given last, in the place of the first); the index is built once for all of them.
  void Assign(std::vector<Entry> entries);

  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  bool Contains(std::string_view key) const;

  void Clear();
  std::size_t size() const;
  bool empty() const;

  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  // Equal when both hold the same keys in the same order with equal values.
  friend bool operator==(const JsonDictionary& a, const JsonDictionary& b);

 private:
  static std::size_t SlotCount(std::size_t size);
  std::ptrdiff_t IndexOf(std::string_view key) const;
  // Adds a key that is not present.
  JsonValue& Append(std::string&& key, JsonValue&& value);
  void IndexEntry(std::size_t position);
  void RebuildIndex();

  std::vector<Entry> entries_;
  // Open-addressing table of entry positions + 1 (0 = empty) with SlotCount(size()) slots; none while small.
  std::unique_ptr<std::uint32_t[]> slots_;
};

enum class JsonKind : std::uint8_t {
  Null,
  Bool,
  Integer,          // signed, held as 64 bits
  UnsignedInteger,  // written only: unsigned integers the game builds
  Float,            // written only
  Double,
  Decimal,    // written only
  Character,  // written only
  String,
  List,
  Dictionary,
};

class JsonValue {
 public:
  JsonValue() noexcept {}
  JsonValue(std::nullptr_t) noexcept {}
  JsonValue(bool value) noexcept : kind_(JsonKind::Bool) { bool_ = value; }

  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, wchar_t>) JsonValue(T value)
  noexcept {
    if constexpr (std::is_signed_v<T>) {
      kind_ = JsonKind::Integer;
      integer_ = static_cast<std::int64_t>(value);
    } else {
      kind_ = JsonKind::UnsignedInteger;
      unsigned_ = static_cast<std::uint64_t>(value);
    }
  }

  JsonValue(float value) noexcept : kind_(JsonKind::Float) { float_ = value; }
  JsonValue(double value) noexcept : kind_(JsonKind::Double) { double_ = value; }
  JsonValue(Decimal value) noexcept : kind_(JsonKind::Decimal) { new (&decimal_) Decimal(value); }

  // A single character. A char is taken as the character of that code (ASCII in practice); a char16_t is one
  // UTF-16 code unit (a lone surrogate is written as its \u escape).
  JsonValue(char value) noexcept : JsonValue(static_cast<char32_t>(static_cast<unsigned char>(value))) {}
  JsonValue(char16_t value) noexcept : JsonValue(static_cast<char32_t>(value)) {}
  JsonValue(char32_t value) noexcept : kind_(JsonKind::Character) { character_ = value; }

  JsonValue(std::string value) noexcept : kind_(JsonKind::String) {
    new (&string_) std::string(std::move(value));
  }
  JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
  JsonValue(const char* value) : JsonValue(std::string(value)) {}

  JsonValue(JsonList value) noexcept : kind_(JsonKind::List) { new (&list_) JsonList(std::move(value)); }
  JsonValue(JsonDictionary value) noexcept : kind_(JsonKind::Dictionary) {
    new (&dictionary_) JsonDictionary(std::move(value));
  }

  JsonValue(const JsonValue& other);
  // A moved-from value keeps its kind.
  JsonValue(JsonValue&& other) noexcept : kind_(other.kind_) { MoveFrom(other); }
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue() { Release(); }

  JsonKind kind() const { return kind_; }
  bool isNull() const { return kind_ == JsonKind::Null; }
  bool isBool() const { return kind_ == JsonKind::Bool; }
  bool isString() const { return kind_ == JsonKind::String; }
  bool isList() const { return kind_ == JsonKind::List; }
  bool isDictionary() const { return kind_ == JsonKind::Dictionary; }
  // Integer, UnsignedInteger, Float, Double or Decimal.
  bool isNumber() const;

  // Kind-checked access; the wrong kind throws JsonConversionError.
  bool AsBool() const;
  const std::string& AsString() const;
  const JsonList& AsList() const;
  JsonList& AsList();
  const JsonDictionary& AsDictionary() const;
  JsonDictionary& AsDictionary();
  char32_t AsCharacter() const;

  // The list or dictionary, or nullptr when the value is of another kind.
  const JsonList* TryGetList() const { return kind_ == JsonKind::List ? &list_ : nullptr; }
  JsonList* TryGetList() { return kind_ == JsonKind::List ? &list_ : nullptr; }
  const JsonDictionary* TryGetDictionary() const {
    return kind_ == JsonKind::Dictionary ? &dictionary_ : nullptr;
  }
  JsonDictionary* TryGetDictionary() { return kind_ == JsonKind::Dictionary ? &dictionary_ : nullptr; }

  // Makes this value an empty text, list or dictionary (whatever it held goes) and returns it, for filling in
  // place.
  std::string& EmplaceString() {
    Release();
    kind_ = JsonKind::String;
    return *new (&string_) std::string();
  }
  JsonList& EmplaceList() {
    Release();
    kind_ = JsonKind::List;
    return *new (&list_) JsonList();
  }
  JsonDictionary& EmplaceDictionary() {
    Release();
    kind_ = JsonKind::Dictionary;
    return *new (&dictionary_) JsonDictionary();
  }

  // Numbers to integers. A Decimal converts through its double value. A Float or Double is rounded to the
  // nearest integer (half to even) first. Try*: the integer when the value is a number that fits, else
  // nullopt (NaN, infinities, out of range, not a number). As*: the same, but a value that does not fit
  // throws JsonConversionError. *Clamped: any number saturates to the type's range (NaN gives 0); a value
  // that is not a number throws.
  std::optional<std::int64_t> TryGetInt64() const;
  std::optional<std::int32_t> TryGetInt32() const;
  std::int64_t AsInt64() const;
  std::int32_t AsInt32() const;
  std::int64_t AsInt64Clamped() const;
  std::int32_t AsInt32Clamped() const;

  // Numbers to floating point; a value that is not a number throws JsonConversionError. AsFloat saturates a
  // finite value beyond the float range to the largest float of its sign (infinities and NaN stay what they
  // are).
  double AsDouble() const;
  float AsFloat() const;

  // Calls the visitor with the held value: std::monostate for null, then bool, std::int64_t, std::uint64_t,
  // float, double, Decimal, char32_t, std::string, JsonList or JsonDictionary.
  template <typename Visitor>
  decltype(auto) Visit(Visitor&& visitor) const {
    switch (kind_) {
      case JsonKind::Null: return std::forward<Visitor>(visitor)(std::monostate{});
      case JsonKind::Bool: return std::forward<Visitor>(visitor)(bool_);
      case JsonKind::Integer: return std::forward<Visitor>(visitor)(integer_);
      case JsonKind::UnsignedInteger: return std::forward<Visitor>(visitor)(unsigned_);
      case JsonKind::Float: return std::forward<Visitor>(visitor)(float_);
      case JsonKind::Double: return std::forward<Visitor>(visitor)(double_);
      case JsonKind::Decimal: return std::forward<Visitor>(visitor)(decimal_);
      case JsonKind::Character: return std::forward<Visitor>(visitor)(character_);
      case JsonKind::String: return std::forward<Visitor>(visitor)(string_);
      case JsonKind::List: return std::forward<Visitor>(visitor)(list_);
      case JsonKind::Dictionary: break;
    }
    return std::forward<Visitor>(visitor)(dictionary_);
  }

  // Same kind and equal value, deep for lists and dictionaries (so the Integer 1 is not the Double 1.0).
  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  // Takes over the held value of other, whose kind this value already has.
  void MoveFrom(JsonValue& other) noexcept {
    switch (kind_) {
      case JsonKind::String: new (&string_) std::string(std::move(other.string_)); break;
      case JsonKind::List: new (&list_) JsonList(std::move(other.list_)); break;
      case JsonKind::Dictionary: new (&dictionary_) JsonDictionary(std::move(other.dictionary_)); break;
      default: std::memcpy(&decimal_, &other.decimal_, sizeof decimal_); break;  // the widest plain kind
    }
  }
  void Release() noexcept {
    switch (kind_) {
      case JsonKind::String: string_.~basic_string(); break;
      case JsonKind::List: list_.~JsonList(); break;
      case JsonKind::Dictionary: dictionary_.~JsonDictionary(); break;
      default: break;
    }
  }

  // The held value is the member named by kind_; every kind of value is built in place over integer_.
  union {
    std::int64_t integer_ = 0;
    bool bool_;
    std::uint64_t unsigned_;
    float float_;
    double double_;
    Decimal decimal_;
    char32_t character_;
    std::string string_;
    JsonList list_;
    JsonDictionary dictionary_;
  };
  JsonKind kind_ = JsonKind::Null;
};

// Defined here, where JsonValue is complete.
inline JsonDictionary::JsonDictionary(JsonDictionary&&) noexcept = default;
inline JsonDictionary& JsonDictionary::operator=(JsonDictionary&&) noexcept = default;
inline JsonDictionary::~JsonDictionary() = default;
inline bool JsonDictionary::Contains(std::string_view key) const { return Find(key) != nullptr; }
inline std::size_t JsonDictionary::size() const { return entries_.size(); }
inline bool JsonDictionary::empty() const { return entries_.empty(); }
inline JsonDictionary::const_iterator JsonDictionary::begin() const { return entries_.begin(); }
inline JsonDictionary::const_iterator JsonDictionary::end() const { return entries_.end(); }
inline JsonDictionary::iterator JsonDictionary::begin() { return entries_.begin(); }
inline JsonDictionary::iterator JsonDictionary::end() { return entries_.end(); }

}  // namespace trackway
