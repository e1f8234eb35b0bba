#pragma once
// How a received copy of the player's progress is merged into the local one: every number keeps the larger of
// the two values and a true flag stays true, so a merge never makes progress worse. Shared by the lifetime
// statistics and the level progress records.
//
// An entry is converted to its field's type by these rules:
//   - null gives 0 and a bool gives 1 or 0;
//   - for an int field a number is rounded to the nearest integer (half to even); a number outside the signed
//     32-bit range (an infinity included) is refused with JsonConversionError;
//   - for a float field a number beyond the float range saturates to the largest float of its sign and NaN
//     gives 0, so no entry can turn a field into NaN or an infinity;
//   - a text is read as a number, locale-independently (an int field takes only whole numbers);
//   - any other kind (list, dictionary) is refused with JsonConversionError;
//   - a flag entry must be a bool.
// A refused entry ends the merge at that field: fields merged before it keep their new values.
#include <cstdint>
#include <string_view>

#include "progress/json_value.h"

namespace trackway {

class ProgressMerge {
 public:
  // The entry as the value of an int or a float field (rules above); `key` names it in the error.
  static int32_t ToInt(const JsonValue& entry, std::string_view key);
  static float ToFloat(const JsonValue& entry, std::string_view key);

  // field = the larger of field and the entry under the key (or `absent` when the key is missing).
  static void MaxInt(int32_t& field, const JsonDictionary& entries, std::string_view key, int32_t absent = 0);
  // The same for a float field; a field that holds NaN takes the incoming value.
  static void MaxFloat(float& field, const JsonDictionary& entries, std::string_view key);
  // A true flag stays true and its entry is not looked at; otherwise the entry's bool, or false when absent.
  static void Flag(bool& field, const JsonDictionary& entries, std::string_view key);
};

}  // namespace trackway
