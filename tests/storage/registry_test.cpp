// The serialiser registry: fixed order, lookups by type, hash and legacy code, and the one-entry cache.
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

class RegistryTest : public StorageFixture {};

TEST_F(RegistryTest, FirstLookupRegistersInTheFixedOrder) {
  SaveKitTypeRegistry::Clear();
  EXPECT_FALSE(SaveKit::Initialised);
  ASSERT_NE(SaveKitTypeRegistry::Get<int32_t>(), nullptr);
  EXPECT_TRUE(SaveKit::Initialised);
  std::vector<std::string> names;
  for (const auto& s : SaveKitTypeRegistry::Entries()) names.push_back(s->Type.fullName());
  // Rows present now, in the order of the fixed table (engine objects and game records come with their
  // libraries).
  std::vector<std::string> expected;
  for (const auto& row : SaveKitInit::Order())
    if (std::find(names.begin(), names.end(), row.fullName) != names.end()) expected.push_back(row.fullName);
  EXPECT_EQ(names, expected);
  EXPECT_GE(names.size(), 15u);
  // Registering twice gives the same lookups.
  SaveKitInit::RegisterAll();
  EXPECT_EQ(SaveKitTypeRegistry::Entries().size(), names.size());
}

TEST_F(RegistryTest, LookupsAndTheCache) {
  SaveKitTypeRegistry::Clear();
  EXPECT_EQ(SaveKitTypeRegistry::GetByKey(32)->Type.fullName(), "System.Enum");
  EXPECT_EQ(SaveKitTypeRegistry::GetByKey(0)->Type, SaveKitType::Of<uint8_t>());
  EXPECT_EQ(SaveKitTypeRegistry::LastFound()->Type, SaveKitType::Of<uint8_t>());
  const auto cached = SaveKitTypeRegistry::LastFound();
  for (uint8_t missing : {uint8_t{18}, uint8_t{28}, uint8_t{35}})
    EXPECT_EQ(SaveKitTypeRegistry::GetByKey(missing), nullptr);
  EXPECT_EQ(SaveKitTypeRegistry::LastFound(), cached);
  EXPECT_EQ(SaveKitTypeRegistry::GetByHash(SaveKitTypeSerializer::HashName("System.Int32"))->Type,
            SaveKitType::Of<int32_t>());
  SaveKitTypeRegistry::Get<int8_t>();
  EXPECT_EQ(SaveKitTypeRegistry::GetByKey(32)->Type, SaveKitType::Of<int8_t>());
  // An enumeration gets a fresh serialiser under the common hash, and the cache is emptied.
  enum class Kind : int32_t { X };
  auto e = SaveKitTypeRegistry::Get<Kind>();
  EXPECT_EQ(e->Key, 32);
  EXPECT_EQ(e->Hash, SaveKitTypeSerializer::HashName("System.Enum"));
  EXPECT_EQ(SaveKitTypeRegistry::LastFound(), nullptr);
  struct Unknown {};
  EXPECT_EQ(SaveKitTypeRegistry::Get<Unknown>(), nullptr);
}

struct GameRecord {
  int32_t level = 0;
};
class GameRecordSerializer : public SaveKitTypeSerializer {
 public:
  GameRecordSerializer()
      : SaveKitTypeSerializer(
            SaveKitType::Of<GameRecord>(std::string(storage_config::kLevelProgressRecordTypeName))) {}
  void Write(const std::any& v, SaveKitWriter& w) const override {
    w.WriteInt(std::any_cast<GameRecord>(v).level);
  }
  std::any Read(SaveKitReader& r) const override { return GameRecord{r.ReadInt()}; }
};

TEST_F(RegistryTest, AGameLibraryRegistersItsRecordTypeAtItsRow) {
  SaveKitTypeRegistry::Clear();
  SaveKitInit::AddStartupSerializer<GameRecord, GameRecordSerializer>(
      std::string(storage_config::kLevelProgressRecordTypeName));
  const auto& entries = SaveKitTypeRegistry::Entries();
  // It stands after the rows before it in the fixed order (the sbyte row), whatever the time of registration.
  auto pos = [&](const SaveKitType& t) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& s) { return s->Type == t; }) -
           entries.begin();
  };
  EXPECT_GT(pos(SaveKitType::Of<GameRecord>()), pos(SaveKitType::Of<int8_t>()));
  SaveKit::Save(GameRecord{12}, "game.dat?tag=level");
  EXPECT_EQ(SaveKit::Load<GameRecord>("game.dat?tag=level").level, 12);
}

TEST_F(RegistryTest, AddReplacesInPlaceAndTypeDescriptions) {
  const size_t before = SaveKitTypeRegistry::Entries().size();
  SaveKitTypeRegistry::Add(std::make_shared<SaveKitIntSerializer>());
  EXPECT_EQ(SaveKitTypeRegistry::Entries().size(), before);
  EXPECT_EQ(SaveKitHeaderCodes::TypeDescription(124, 2, 124), "System.Int32");
  EXPECT_EQ(SaveKitHeaderCodes::TypeDescription(81, 1, 124), "System.String[]");
  EXPECT_EQ(SaveKitHeaderCodes::TypeDescription(82, 2, 1), "Dictionary<System.String, System.Int32>");
  EXPECT_EQ(SaveKitHeaderCodes::TypeDescription(83, 2, 124), "List<System.Int32>");
  EXPECT_EQ(SaveKitHeaderCodes::ForValue(nullptr), (SaveKitHeaderCodes::Codes3{124, 124, 124}));
}

}  // namespace
}  // namespace trackway::testing
