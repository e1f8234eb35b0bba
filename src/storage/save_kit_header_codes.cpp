/*
 * Turns a record's stored type codes into readable text such as "List<V>", taking the type names
 * from the registry.
 */
#include "storage/save_kit_header_codes.h"

#include "storage/save_kit_code.h"
#include "storage/save_kit_type_registry.h"

namespace trackway {

namespace {
std::string CodeName(uint8_t code) {
  switch (static_cast<SaveKitCode>(code)) {
    case SaveKitCode::Array: return "Array";
    case SaveKitCode::Dictionary: return "Dictionary";
    case SaveKitCode::List: return "List";
    case SaveKitCode::HashSet: return "HashSet";
    case SaveKitCode::Queue: return "Queue";
    case SaveKitCode::Stack: return "Stack";
    case SaveKitCode::Single: return "Single";
    default: return std::to_string(code);
  }
}
}  // namespace

std::string SaveKitHeaderCodes::TypeDescription(uint8_t collection, uint8_t valueKey, uint8_t keyKey) {
  std::string valueName, keyName;
  // The scan does not stop at a match, so among entries that share a key byte the last one gives
  // the name; an unknown byte leaves it empty.
  for (const auto& s : SaveKitTypeRegistry::Entries()) {
    if (s->Key == valueKey) valueName = s->Type.fullName();
    if (s->Key == keyKey) keyName = s->Type.fullName();
  }
  if (collection == ToByte(SaveKitCode::Single)) return valueName;
  // A key type that was found makes it a dictionary, whatever other collection code is stored.
  if (!keyName.empty()) return "Dictionary<" + keyName + ", " + valueName + ">";
  if (collection == ToByte(SaveKitCode::Array)) return valueName + "[]";
  return CodeName(collection) + "<" + valueName + ">";
}

}  // namespace trackway
