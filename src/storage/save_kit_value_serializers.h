#pragma once
// Serialisers of plain values: numbers, bool, char, decimal, strings and enumerations (as their 32-bit
// integer). Each body is the matching typed write of the writer and read of the reader.
#include <map>
#include <string>

#include "storage/save_kit_reader.h"
#include "storage/save_kit_type_registry.h"
#include "storage/save_kit_writer.h"

namespace trackway {

#define TRACKWAY_SAVEKIT_VALUE_SERIALIZER(Name, T, KeyCode, WriteOp, ReadOp)                         \
  class Name : public SaveKitValueSerializer<T> {                                                    \
   public:                                                                                           \
    Name() : SaveKitValueSerializer<T>(KeyCode) {}                                                   \
                                                                                                     \
   protected:                                                                                        \
    void WriteValue(const T& value, SaveKitWriter& writer) const override { writer.WriteOp(value); } \
    T ReadValue(SaveKitReader& reader) const override { return reader.ReadOp(); }                    \
  };

TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitBoolSerializer, bool, 9, WriteBool, ReadBool)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitByteSerializer, uint8_t, 0, WriteByte, ReadByte)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitSByteSerializer, int8_t, 32, WriteSByte, ReadSByte)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitCharSerializer, char16_t, 19, WriteChar, ReadChar)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitShortSerializer, int16_t, 4, WriteShort, ReadShort)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitUShortSerializer, uint16_t, 5, WriteUShort, ReadUShort)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitIntSerializer, int32_t, 2, WriteInt, ReadInt)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitUIntSerializer, uint32_t, 3, WriteUInt, ReadUInt)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitLongSerializer, int64_t, 7, WriteLong, ReadLong)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitULongSerializer, uint64_t, 20, WriteULong, ReadULong)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitFloatSerializer, float, 6, WriteFloat, ReadFloat)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitDoubleSerializer, double, 8, WriteDouble, ReadDouble)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitDecimalSerializer, Decimal, 34, WriteDecimal, ReadDecimal)
TRACKWAY_SAVEKIT_VALUE_SERIALIZER(SaveKitStringSerializer, std::string, 1, WriteString, ReadString)

// Every enumeration is stored as its 32-bit integer under the one type "System.Enum".
class SaveKitEnumSerializer : public SaveKitValueSerializer<int32_t> {
 public:
  SaveKitEnumSerializer() : SaveKitValueSerializer<int32_t>(SaveKitType::Of<SaveKitEnum>(), 32) {}

 protected:
  void WriteValue(const int32_t& value, SaveKitWriter& writer) const override { writer.WriteInt(value); }
  int32_t ReadValue(SaveKitReader& reader) const override { return reader.ReadInt(); }
};

// The value serialisers' factories by the full name of their type (the registration order is the registry's).
const std::map<std::string, SaveKitInit::Factory>& SaveKitValueSerializerFactories();

}  // namespace trackway
