/*
 * Keeps one process-wide list of serialisers in registration order, with a map from type to
 * position, and answers lookups by type, header hash or legacy code. Those lookups first make sure
 * the list is filled, calling SaveKit::Bootstrap when it is empty; RegisterAll fills it by walking
 * the fixed rows and then the extra names. Factories given to AddStartupSerializer are held apart
 * from the list, so they survive Clear and take part in the next fill.
 */
#include "storage/save_kit_type_registry.h"

#include <algorithm>
#include <map>

#include "storage/save_kit.h"
#include "storage/save_kit_math_serializers.h"
#include "storage/save_kit_object_serializers.h"
#include "storage/save_kit_value_serializers.h"

namespace trackway {

namespace {
struct RegistryState {
  std::vector<SaveKitSerializerPtr> entries;
  // Holds positions in entries, which stay right because entries are only appended, replaced in
  // place, or cleared together with this map.
  std::unordered_map<std::type_index, size_t> byType;
  SaveKitSerializerPtr lastFound;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

struct StartupState {
  std::map<std::string, SaveKitInit::Factory> rowFactories;                  // by full name of a fixed row
  std::vector<std::pair<std::string, SaveKitInit::Factory>> extraFactories;  // names outside the rows
};

// The function-local static is built on the first call, so a serialiser may be added from another
// unit's static initialiser.
StartupState& Startup() {
  static StartupState state;
  return state;
}
}  // namespace

// Row order decides which type a shared code names: 32 stands at System.Enum,
// UnityEngine.Matrix4x4 and System.SByte, and the enumeration comes first of the three for
// ResolveLegacyKey. RegisterAll reads only the names, while lookups compare the Key each
// serialiser carries, so a code must be changed in both places.
const std::vector<SaveKitInit::Row>& SaveKitInit::Order() {
  static const std::vector<Row> rows = {
      {"UnityEngine.Vector2", 10},
      {"UnityEngine.Vector3", 11},
      {"UnityEngine.Vector4", 12},
      {"UnityEngine.Texture2D", 17},
      {"UnityEngine.Quaternion", 14},
      {"UnityEngine.Mesh", 15},
      {"UnityEngine.Color", 13},
      {"UnityEngine.Color32", 26},
      {"UnityEngine.Material", 27},
      {"UnityEngine.Rect", 29},
      {"UnityEngine.Bounds", 30},
      {"UnityEngine.Transform", 16},
      {"UnityEngine.BoxCollider", 22},
      {"UnityEngine.CapsuleCollider", 23},
      {"UnityEngine.SphereCollider", 21},
      {"UnityEngine.MeshCollider", 24},
      {"System.Boolean", 9},
      {"System.Byte", 0},
      {"System.Char", 19},
      {"System.Decimal", 34},
      {"System.Double", 8},
      {"System.Single", 6},
      {"System.Int32", 2},
      {"System.Int64", 7},
      {"System.Int16", 4},
      {"System.String", 1},
      {"System.UInt32", 3},
      {"System.UInt64", 20},
      {"System.UInt16", 5},
      {"System.Enum", 32},
      {"UnityEngine.Matrix4x4", 32},
      {"UnityEngine.BoneWeight", 33},
      {"System.SByte", 32},
      {"UnityEngine.GradientAlphaKey", 255},
      {"UnityEngine.GradientColorKey", 255},
      {"UnityEngine.Gradient", 255},
      {"UnityEngine.Sprite", 31},
      {storage_config::kTransformStateTypeName.data(), 255},
      {storage_config::kLevelProgressRecordTypeName.data(), 255},
      {"UnityEngine.AudioClip", 25},
  };
  return rows;
}

void SaveKitInit::RegisterAll() {
  SaveKitTypeRegistry::ReplaceMap();
  const auto& values = SaveKitValueSerializerFactories();
  const auto& math = SaveKitMathSerializerFactories();
  const auto& objects = SaveKitObjectSerializerFactories();
  const auto& startup = Startup();
  for (const Row& row : Order()) {
    const std::string name = row.fullName;
    // A startup factory wins over a built-in one of the same name; a row found in none of the four
    // maps is skipped.
    if (auto it = startup.rowFactories.find(name); it != startup.rowFactories.end()) {
      SaveKitTypeRegistry::Add(it->second());
    } else if (auto v = values.find(name); v != values.end()) {
      SaveKitTypeRegistry::Add(v->second());
    } else if (auto m = math.find(name); m != math.end()) {
      SaveKitTypeRegistry::Add(m->second());
    } else if (auto o = objects.find(name); o != objects.end()) {
      SaveKitTypeRegistry::Add(o->second());
    }
  }
  for (const auto& [name, factory] : startup.extraFactories) SaveKitTypeRegistry::Add(factory());
  // Set last, so a factory that throws, or returns null and makes Add throw, leaves the flag as it
  // was.
  SaveKit::Initialised = true;
}

void SaveKitInit::AddStartupSerializer(const std::string& fullName, Factory factory) {
  auto& startup = Startup();
  const auto& rows = Order();
  const bool isRow =
      std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return fullName == r.fullName; });
  if (isRow) {
    startup.rowFactories[fullName] = factory;
  } else {
    auto it = std::find_if(startup.extraFactories.begin(), startup.extraFactories.end(),
                           [&](const auto& p) { return p.first == fullName; });
    if (it != startup.extraFactories.end())
      it->second = factory;
    else
      startup.extraFactories.emplace_back(fullName, factory);
  }
  // In a filled registry a type not yet present goes to the end, even when its name is a row; it
  // takes the row's place at the next RegisterAll.
  if (!SaveKitTypeRegistry::Empty()) SaveKitTypeRegistry::Add(factory());
}

void SaveKitTypeRegistry::ReplaceMap() {
  auto& s = State();
  s.entries.clear();
  s.byType.clear();
}

void SaveKitTypeRegistry::EnsureFilled() {
  if (State().entries.empty()) SaveKit::Bootstrap();
  if (State().entries.empty()) throw SaveKitNotFoundException("the serialiser registry could not be filled");
}

bool SaveKitTypeRegistry::Empty() { return State().entries.empty(); }

void SaveKitTypeRegistry::Clear() {
  ReplaceMap();
  State().lastFound.reset();
  SaveKit::Initialised = false;
}

const std::vector<SaveKitSerializerPtr>& SaveKitTypeRegistry::Entries() {
  EnsureFilled();
  return State().entries;
}

SaveKitSerializerPtr SaveKitTypeRegistry::LastFound() { return State().lastFound; }

SaveKitSerializerPtr SaveKitTypeRegistry::Get(const SaveKitType& type) {
  EnsureFilled();
  auto& s = State();
  if (s.lastFound && s.lastFound->Type == type) return s.lastFound;
  if (auto it = s.byType.find(type.index()); it != s.byType.end()) {
    s.lastFound = s.entries[it->second];
    return s.lastFound;
  }
  // A miss by type clears the cache, whereas a miss by hash or by code leaves it alone.
  s.lastFound.reset();
  // The registered enumeration serialiser is filed under SaveKitEnum, so a game's own enumeration
  // is not found in byType and is answered here.
  if (type.isEnum()) return std::make_shared<SaveKitEnumSerializer>();
  return nullptr;
}

SaveKitSerializerPtr SaveKitTypeRegistry::GetByHash(int32_t hash) {
  EnsureFilled();
  auto& s = State();
  if (s.lastFound && s.lastFound->Hash == hash) return s.lastFound;
  for (const auto& e : s.entries)
    if (e->Hash == hash) return s.lastFound = e;
  return nullptr;
}

// With a shared code the answer depends on the lookup before: once Get has found the int8_t
// serialiser, GetByKey(32) returns that one and not the enumeration's.
SaveKitSerializerPtr SaveKitTypeRegistry::GetByKey(uint8_t key) {
  EnsureFilled();
  auto& s = State();
  if (s.lastFound && s.lastFound->Key == key) return s.lastFound;
  for (const auto& e : s.entries)
    if (e->Key == key) return s.lastFound = e;
  return nullptr;
}

SaveKitSerializerPtr SaveKitTypeRegistry::ResolveLegacyKey(uint8_t key) {
  EnsureFilled();
  for (const auto& e : State().entries)
    if (e->Key == key) return e;
  return nullptr;
}

void SaveKitTypeRegistry::Add(SaveKitSerializerPtr serializer) {
  if (!serializer) throw SaveKitNullReferenceException("no serialiser to register");
  auto& s = State();
  // Read before the moves below empty the pointer.
  const auto index = serializer->Type.index();
  if (auto it = s.byType.find(index); it != s.byType.end()) {
    s.entries[it->second] = std::move(serializer);
  } else {
    // The size before the push is the new entry's position: with 3 entries stored, the next one
    // gets 3.
    s.byType.emplace(index, s.entries.size());
    s.entries.push_back(std::move(serializer));
  }
}

}  // namespace trackway
