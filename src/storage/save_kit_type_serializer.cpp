/*
 * Derives a type's readable name and the 32-bit hash of its full name, which a serialiser carries
 * from construction on, and supplies the base reads, which only log.
 */
#include "storage/save_kit_type_serializer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/text/utf.h"

namespace trackway {

std::string SaveKitDemangle(const std::type_info& info) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                              std::free);
  // A name that cannot be demangled is returned in its mangled form.
  return status == 0 && name ? std::string(name.get()) : std::string(info.name());
}

SaveKitTypeSerializer::SaveKitTypeSerializer(SaveKitType type) : Type(std::move(type)) {
  Hash = HashType(Type);
}

std::any SaveKitTypeSerializer::Read(SaveKitReader&) const {
  storage_detail::LogError(storage_config::msg::kReadNotSupported, Type.fullName());
  return {};
}

void SaveKitTypeSerializer::ReadInto(SaveKitReader&, const std::any&) const {
  storage_detail::LogError(storage_config::msg::kReadIntoNotSupported, Type.fullName());
}

int32_t SaveKitTypeSerializer::HashName(std::string_view utf8Name) {
  return HashUnits(Utf::Utf8ToUtf16(utf8Name));
}

// The mixing relies on unsigned arithmetic wrapping at 32 bits. Of 5 units, the loop takes 0 to 3
// as two pairs and the odd branch adds unit 4. Records are tagged with this hash, so changing any
// step changes the tags.
int32_t SaveKitTypeSerializer::HashUnits(std::u16string_view s) {
  if (s.empty()) return 0;
  const auto n = static_cast<uint32_t>(s.size());
  uint32_t h = n;
  size_t i = 0;
  for (uint32_t pair = 0; pair < n / 2; ++pair, i += 2) {
    h += static_cast<uint16_t>(s[i]);
    const uint32_t t = (static_cast<uint32_t>(static_cast<uint16_t>(s[i + 1])) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
  }
  if (n % 2 == 1) {
    h += static_cast<uint16_t>(s[i]);
    h ^= h << 11;
    h += h >> 17;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return static_cast<int32_t>(h);
}

int32_t SaveKitTypeSerializer::HashType(const SaveKitType& type) {
  // A default-constructed SaveKitType holds void and is refused here.
  if (!type.valid()) throw SaveKitNullReferenceException("no type to hash");
  return HashName(type.fullName());
}

}  // namespace trackway
