/*
 * Builds, on first use, the table from which start-up registration takes the factories of the
 * plain value types.
 */
#include "storage/save_kit_value_serializers.h"

namespace trackway {

namespace {
template <class S>
std::pair<std::string, SaveKitInit::Factory> Entry() {
  // A temporary S supplies the key, so it cannot drift from the name the serialiser hashes. The
  // enumeration serialiser handles int32_t but is keyed "System.Enum", so it does not collide with
  // the int one.
  return {S().Type.fullName(), [] { return std::make_shared<S>(); }};
}
}  // namespace

const std::map<std::string, SaveKitInit::Factory>& SaveKitValueSerializerFactories() {
  static const std::map<std::string, SaveKitInit::Factory> factories = {
      Entry<SaveKitBoolSerializer>(),    Entry<SaveKitByteSerializer>(),   Entry<SaveKitSByteSerializer>(),
      Entry<SaveKitCharSerializer>(),    Entry<SaveKitShortSerializer>(),  Entry<SaveKitUShortSerializer>(),
      Entry<SaveKitIntSerializer>(),     Entry<SaveKitUIntSerializer>(),   Entry<SaveKitLongSerializer>(),
      Entry<SaveKitULongSerializer>(),   Entry<SaveKitFloatSerializer>(),  Entry<SaveKitDoubleSerializer>(),
      Entry<SaveKitDecimalSerializer>(), Entry<SaveKitStringSerializer>(), Entry<SaveKitEnumSerializer>(),
  };
  return factories;
}

}  // namespace trackway
