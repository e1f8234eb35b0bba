#pragma once
// The serialisers by type, by header hash and by legacy one-byte code, with a one-entry cache shared by the
// three lookups; and the start-up registration that fills it in a fixed order on first use.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "storage/save_kit_type_serializer.h"

namespace trackway {

using SaveKitSerializerPtr = std::shared_ptr<const SaveKitTypeSerializer>;

class SaveKitTypeRegistry {
 public:
  // The serialiser of a type; a new enumeration serialiser (not registered, not cached) for an unregistered
  // enumeration; null otherwise. Fills the registry first when it is empty.
  static SaveKitSerializerPtr Get(const SaveKitType& type);
  template <class T>
  static SaveKitSerializerPtr Get() {
    return Get(SaveKitType::Of<T>());
  }
  static SaveKitSerializerPtr GetByHash(int32_t hash);
  // Legacy code lookup through the cache, then in registration order.
  static SaveKitSerializerPtr GetByKey(uint8_t key);
  // The first serialiser in registration order that carries the legacy code; the cache is neither consulted
  // nor changed, so a stored code always names the same type.
  static SaveKitSerializerPtr ResolveLegacyKey(uint8_t key);
  // Registers a serialiser under its type, replacing an earlier one at the same place of the order.
  static void Add(SaveKitSerializerPtr serializer);
  static bool IsEnum(const SaveKitType& type) { return type.isEnum(); }

  // Entries in registration order.
  static const std::vector<SaveKitSerializerPtr>& Entries();
  static SaveKitSerializerPtr LastFound();
  static bool Empty();
  // Drops every entry and the cache; the next lookup registers again (tests).
  static void Clear();

 private:
  friend class SaveKitInit;
  static void ReplaceMap();
  static void EnsureFilled();
};

// The start-up registration: the fixed order of the stored types with their legacy codes. The rows of engine
// objects and of the game's records are filled by the libraries that own those types, through
// `AddStartupSerializer`, before or after the first lookup.
class SaveKitInit {
 public:
  using Factory = std::function<SaveKitSerializerPtr()>;

  struct Row {
    const char* fullName;
    uint8_t key;
  };
  // The 40 rows in registration order (name hashed into headers, legacy code).
  static const std::vector<Row>& Order();

  // Builds a new map: every row that has a serialiser, in order, then the extra serialisers added for names
  // that are not rows. Sets `SaveKit::Initialised`.
  static void RegisterAll();

  // Makes a serialiser part of every start-up registration, at its row when the full name is one of the
  // fixed rows (such as the game's record types) and after them otherwise. When the registry is already
  // filled the serialiser is added at once as well.
  static void AddStartupSerializer(const std::string& fullName, Factory factory);
  template <class T, class S>
  static void AddStartupSerializer(const std::string& fullName) {
    AddStartupSerializer(fullName, [] { return std::make_shared<S>(); });
  }
};

}  // namespace trackway
