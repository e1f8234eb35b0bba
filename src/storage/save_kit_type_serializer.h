#pragma once
// Base of the per-type serialisers: each writes and reads the element bytes of one type's values.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/save_kit_errors.h"
#include "storage/save_kit_type.h"

namespace trackway {

class SaveKitWriter;
class SaveKitReader;

class SaveKitTypeSerializer {
 public:
  // Key 255 (no legacy code); Hash from the type's full name, computed once here.
  explicit SaveKitTypeSerializer(SaveKitType type);
  virtual ~SaveKitTypeSerializer() = default;

  uint8_t Key = 255;
  int32_t Hash = 0;
  SaveKitType Type;

  // Writes the value's element bytes; a value of another type is refused (SaveKitInvalidCastException)
  // before anything is written.
  virtual void Write(const std::any& value, SaveKitWriter& writer) const = 0;
  // Reads one value. The base logs that this type cannot be read and returns none.
  virtual std::any Read(SaveKitReader& reader) const;
  // Reads one value into an existing object (a pointer held in `target`). The base logs and reads nothing.
  virtual void ReadInto(SaveKitReader& reader, const std::any& target) const;

  // The value as this serialiser's type; any other type is refused (SaveKitInvalidCastException naming both).
  template <class T>
  const T& ValueAs(const std::any& value) const {
    const T* v = std::any_cast<T>(&value);
    if (!v)
      throw SaveKitInvalidCastException(storage_detail::Format(
          storage_config::msg::kInvalidCast, SaveKitDemangle(value.type()), Type.fullName()));
    return *v;
  }

  // A new component of type C on a new game object of the active scene (the object's own Transform for C =
  // Transform); the object stays until its user destroys it.
  template <class C>
  static C* CreateComponent();

  // Hash of a type's full name over its UTF-16 units; 0 for the empty name.
  static int32_t HashName(std::string_view utf8Name);
  static int32_t HashUnits(std::u16string_view units);
  static int32_t HashType(const SaveKitType& type);
};

// A serialiser of one C++ value type through a typed write and read of the writer and reader.
template <class T>
class SaveKitValueSerializer : public SaveKitTypeSerializer {
 public:
  SaveKitValueSerializer(SaveKitType type, uint8_t key) : SaveKitTypeSerializer(std::move(type)) {
    Key = key;
  }
  explicit SaveKitValueSerializer(uint8_t key) : SaveKitValueSerializer(SaveKitType::Of<T>(), key) {}

  void Write(const std::any& value, SaveKitWriter& writer) const override {
    WriteValue(ValueAs<T>(value), writer);
  }
  std::any Read(SaveKitReader& reader) const override { return ReadValue(reader); }
  // A value is filled in place by assignment (`target` holds a T*).
  void ReadInto(SaveKitReader& reader, const std::any& target) const override {
    T* const* p = std::any_cast<T*>(&target);
    if (!p || !*p)
      throw SaveKitInvalidCastException(storage_detail::Format(
          storage_config::msg::kInvalidCast, SaveKitDemangle(target.type()), Type.fullName()));
    **p = ReadValue(reader);
  }

 protected:
  virtual void WriteValue(const T& value, SaveKitWriter& writer) const = 0;
  virtual T ReadValue(SaveKitReader& reader) const = 0;
};

}  // namespace trackway
