#pragma once
// How a received copy of the player's progress is merged into the local one: every number keeps the larger of
// the two values and a true flag stays true, so a merge never makes progress worse. Shared by the lifetime
// statistics and the level progress records.
//
// An entry is converted to its field's type by these rules:
//   - null gives 0 and a bool gives 1 or 0;
//   - for an int field a number is rounded to the nearest integer (half to even);
//   - a text is read as a number, locale-independently (an int field takes only whole numbers);
//   - a number (or number text) that is not finite or lies beyond the field type's range is ignored: the
//     field keeps its value, so no entry can overflow a field or turn it into NaN or an infinity;
//   - any other kind (list, dictionary, a text that is no number) is refused with JsonConversionError;
//   - a flag entry must be a bool.
// The merges (MaxInt, MaxFloat, Flag) skip a refused entry with a warning line: the field keeps its value
// and the merge goes on with the next field, so that one bad entry costs no other field.
#include <cstdint>
#include <optional>
#include <string_view>

#include "progress/json_value.h"

namespace trackway {

class ProgressMerge {
 public:
  // The entry as the value of an int or a float field (rules above), none when it is ignored; `key` names it
  // in the error.
  static std::optional<int32_t> ToInt(const JsonValue& entry, std::string_view key);
  static std::optional<float> ToFloat(const JsonValue& entry, std::string_view key);
  // The kind of an entry in words ("a number", "a text", ...), for log lines.
  static const char* KindName(JsonKind kind);

  // field = the larger of field and the entry under the key (or `absent` when the key is missing); a refused
  // entry is skipped with a warning.
  static void MaxInt(int32_t& field, const JsonDictionary& entries, std::string_view key, int32_t absent = 0);
  // The same for a float field; a field that holds NaN takes the incoming value.
  static void MaxFloat(float& field, const JsonDictionary& entries, std::string_view key);
  // A true flag stays true and its entry is not looked at; otherwise the entry's bool, or false when absent
  // (an entry that is no bool is skipped with a warning).
  static void Flag(bool& field, const JsonDictionary& entries, std::string_view key);
};

}  // namespace trackway
