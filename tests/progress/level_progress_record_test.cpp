// The level progress record and the avatar frame record: golden body bytes, their place in the save storage's
// registry, typed save and load, the dictionary export and the merge by maximum.
#include "progress/level_progress_record.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "flow/run/game_state.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "progress/transform_state.h"
#include "storage/save_kit.h"
#include "support/bytes.h"
#include "support/game_fixture.h"

namespace trackway::testing {
namespace {

namespace key = progress_config::record_key;

std::string RecordKey(std::string_view k) { return std::string(k); }

// The hashes of the records' full names, as stored in their headers: fixed forever by shipped files.
const Bytes kRecordHash = Hex("1F 57 20 B3");  // "LevelProgressRecord"
const Bytes kFrameHash = Hex("B4 03 28 91");   // "TransformState"

LevelProgressRecord Sample() {
  LevelProgressRecord r;
  r.Unlocked = true;
  r.Flags = {1, 0, 0, 0, -1};
  r.BestCount = 12.5f;
  r.BestTarget = 7;
  r.TotalDistance = 1000.0f;
  r.Crashes = -1;
  r.Stage = 3;
  r.RecordTarget = 9;
  r.BestDistance = 5000.5f;
  return r;
}

// Unlocked, flags (reserved byte, count 5, five ints), best count 12.5, best target 7, total distance 1000,
// crashes -1, stage 3, record target 9, best distance 5000.5.
const Bytes kSampleBody =
    Hex("01"
        "00 05000000 01000000 00000000 00000000 00000000 FFFFFFFF"
        "00004841 07000000 00007A44 FFFFFFFF 03000000 09000000 0044 9C45");

void ExpectSameRecord(const LevelProgressRecord& a, const LevelProgressRecord& b) {
  EXPECT_EQ(a.Unlocked, b.Unlocked);
  EXPECT_EQ(a.Flags, b.Flags);
  EXPECT_EQ(a.BestCount, b.BestCount);
  EXPECT_EQ(a.BestTarget, b.BestTarget);
  EXPECT_EQ(a.TotalDistance, b.TotalDistance);
  EXPECT_EQ(a.Crashes, b.Crashes);
  EXPECT_EQ(a.Stage, b.Stage);
  EXPECT_EQ(a.RecordTarget, b.RecordTarget);
  EXPECT_EQ(a.BestDistance, b.BestDistance);
}

// A record as the level catalogue makes it for a level that has none saved.
LevelProgressRecord NewRecord(bool unlocked, int stage) {
  LevelProgressRecord r;
  r.Unlocked = unlocked;
  r.Flags = {0, 0, 0, 0, 0};
  r.Crashes = -1;
  r.Stage = stage;
  return r;
}

class LevelProgressRecordTest : public GameFixture {
 protected:
  // The body bytes a serialiser writes for the value into a fresh memory image.
  static Bytes Body(const SaveKitTypeSerializer& serializer, const std::any& value) {
    SaveKitWriter writer(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    serializer.Write(value, writer);
    return writer.stream().GetBytes();
  }
  template <class T>
  static T ReadBody(const SaveKitTypeSerializer& serializer, const Bytes& body) {
    SaveKitReader reader(body, SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    return std::any_cast<T>(serializer.Read(reader));
  }
  Bytes FileBytes(const std::string& name) { return ReadFileBytes(dataDir() + "/" + name); }
  void WriteFile(const std::string& name, const Bytes& bytes) {
    WriteFileBytes(dataDir() + "/" + name, bytes);
  }
};

TEST_F(LevelProgressRecordTest, RecordBodyGoldenBytes) {
  const LevelProgressRecordSerializer serializer;
  const Bytes body = Body(serializer, Sample());
  EXPECT_EQ(body.size(), 54u);
  EXPECT_EQ(body, kSampleBody);
  ExpectSameRecord(ReadBody<LevelProgressRecord>(serializer, body), Sample());

  // Other flag counts, the empty list included, keep the inline list form.
  LevelProgressRecord none;
  EXPECT_EQ(Body(serializer, none),
            Hex("00 00 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"));
  none.Flags = {42};
  const Bytes one = Body(serializer, none);
  EXPECT_EQ(one.size(), 38u);
  EXPECT_EQ(ReadBody<LevelProgressRecord>(serializer, one).Flags, std::vector<int32_t>{42});
}

TEST_F(LevelProgressRecordTest, FrameBodyGoldenBytes) {
  TransformState s;
  s.Position = Vector3(1.0f, -2.0f, 0.5f);
  s.Rotation = Quaternion(0.0f, 0.5f, 0.0f, 2.0f);  // stored and read as it is, not normalised
  s.AnimatorBoolA = true;
  s.AnimatorBoolB = false;
  s.AnimatorInt = 258;
  s.AnimatorBoolC = true;
  s.AnimatorBoolD = false;
  s.AnimatorBoolE = true;
  s.EffectFlagA = false;
  s.EffectFlagB = true;
  const TransformStateSerializer serializer;
  const Bytes body = Body(serializer, s);
  EXPECT_EQ(body.size(), 39u);
  EXPECT_EQ(body, Hex("0000803F 000000C0 0000003F 00000000 0000003F 00000000 00000040"
                      "01 00 02010000 01 00 01 00 01"));
  const auto back = ReadBody<TransformState>(serializer, body);
  EXPECT_EQ(back.Position, s.Position);
  EXPECT_EQ(back.Rotation.x, 0.0f);
  EXPECT_EQ(back.Rotation.y, 0.5f);
  EXPECT_EQ(back.Rotation.w, 2.0f);
  EXPECT_EQ(back.AnimatorInt, 258);
  EXPECT_TRUE(back.AnimatorBoolA && !back.AnimatorBoolB && back.AnimatorBoolC && !back.AnimatorBoolD &&
              back.AnimatorBoolE && !back.EffectFlagA && back.EffectFlagB);
}

TEST_F(LevelProgressRecordTest, WrongValueTypeIsRefusedAndNothingWritten) {
  const LevelProgressRecordSerializer records;
  const TransformStateSerializer frames;
  for (const SaveKitTypeSerializer* s : {static_cast<const SaveKitTypeSerializer*>(&records),
                                         static_cast<const SaveKitTypeSerializer*>(&frames)}) {
    SaveKitWriter writer(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    try {
      s->Write(std::any(5), writer);
      ADD_FAILURE() << "no error for an int given to " << s->Type.fullName();
    } catch (const SaveKitInvalidCastException& e) {
      EXPECT_NE(std::string(e.what()).find("int"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(s->Type.fullName()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(writer.stream().GetBytes().empty());
  }
  SaveKitWriter writer(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
  EXPECT_THROW(records.Write(std::any(TransformState{}), writer), SaveKitInvalidCastException);
}

// Both types are in the storage's start-up registration: after the registry is emptied the next lookup
// registers them again, in their fixed places, one after the other.
TEST_F(LevelProgressRecordTest, SerialisersAreRegisteredOnTheStoragesFirstUse) {
  SaveKitTypeRegistry::Clear();
  const auto record = SaveKitTypeRegistry::Get<LevelProgressRecord>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Key, 255);
  EXPECT_EQ(record->Type.fullName(), "LevelProgressRecord");
  const auto frame = SaveKitTypeRegistry::GetByHash(SaveKitTypeSerializer::HashName("TransformState"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Type, SaveKitType::Of<TransformState>());
  const auto& entries = SaveKitTypeRegistry::Entries();
  size_t recordAt = entries.size(), frameAt = entries.size(), stringAt = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == record) recordAt = i;
    if (entries[i] == frame) frameAt = i;
    if (entries[i]->Type == SaveKitType::Of<std::string>()) stringAt = i;
  }
  EXPECT_EQ(recordAt, frameAt + 1);
  EXPECT_LT(stringAt, frameAt);
}

TEST_F(LevelProgressRecordTest, SaveAndLoadKeepAllNineFields) {
  GameState::Save(Sample(), "level_a");
  // One single-value record: marker, empty tag, length, hash marker and the type's hash, body, terminator.
  EXPECT_EQ(FileBytes("level_a"), Concat({Hex("7E 00 3C000000 FF"), kRecordHash, kSampleBody, Hex("7B")}));
  ASSERT_TRUE(GameState::SaveExists("level_a"));
  ExpectSameRecord(GameState::Load<LevelProgressRecord>("level_a"), Sample());

  // Beside other values in one file, and after a restart.
  GameState::Save(5, "levels.dat?tag=count");
  LevelProgressRecord other = NewRecord(false, 4);
  GameState::Save(other, "levels.dat?tag=b");
  RestartEngine();
  ExpectSameRecord(GameState::Load<LevelProgressRecord>("levels.dat?tag=b"), other);
  EXPECT_EQ(GameState::Load<int>("levels.dat?tag=count"), 5);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

TEST_F(LevelProgressRecordTest, DamagedBodiesFailInTheStorageRead) {
  const Bytes header = Concat({Hex("7E 00"), Hex("3C000000 FF"), kRecordHash});
  // A flag count far beyond the bytes left must not allocate or read past the end.
  Bytes hugeCount = kSampleBody;
  hugeCount[2] = 0xFF;
  hugeCount[3] = 0xFF;
  hugeCount[4] = 0xFF;
  hugeCount[5] = 0x7F;
  WriteFile("huge", Concat({header, hugeCount, Hex("7B")}));
  EXPECT_ANY_THROW(GameState::Load<LevelProgressRecord>("huge"));
  // A body cut short.
  WriteFile("short", Concat({Hex("7E 00 10000000 FF"), kRecordHash,
                             Bytes(kSampleBody.begin(), kSampleBody.begin() + 10)}));
  EXPECT_ANY_THROW(GameState::Load<LevelProgressRecord>("short"));
}

TEST_F(LevelProgressRecordTest, ExportHasEightEntriesWithoutTheFlags) {
  const JsonDictionary d = Sample().ToDictionary();
  std::vector<std::string> keys;
  for (const auto& [k, v] : d) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{RecordKey(key::kUnlocked), RecordKey(key::kBestCount),
                                            RecordKey(key::kBestTarget), RecordKey(key::kBestDistance),
                                            RecordKey(key::kTotalDistance), RecordKey(key::kCrashes),
                                            RecordKey(key::kStage), RecordKey(key::kRecordTarget)}));
  EXPECT_EQ(key::kBestDistance, progress_config::stat_key::kBestDistance);
  EXPECT_EQ(*d.Find(key::kUnlocked), JsonValue(true));
  EXPECT_EQ(*d.Find(key::kBestCount), JsonValue(12.5f));
  EXPECT_EQ(*d.Find(key::kBestTarget), JsonValue(7));
  EXPECT_EQ(*d.Find(key::kBestDistance), JsonValue(5000.5f));
  EXPECT_EQ(*d.Find(key::kCrashes), JsonValue(-1));
}

TEST_F(LevelProgressRecordTest, MergeTakesTheLargerValues) {
  // A new record merged with a copy that lacks the crashes: 0, not -1.
  LevelProgressRecord fresh = NewRecord(false, 2);
  fresh.MergeFrom(JsonDictionary{{RecordKey(key::kStage), 1}});
  EXPECT_EQ(fresh.Crashes, 0);
  EXPECT_EQ(fresh.Stage, 2);
  EXPECT_FALSE(fresh.Unlocked);

  struct FlagCase {
    bool local;
    JsonDictionary entries;
    bool expected;
  };
  const FlagCase flags[] = {
      {false, {{RecordKey(key::kUnlocked), false}}, false},
      {false, {{RecordKey(key::kUnlocked), true}}, true},
      {false, {}, false},
      {true, {{RecordKey(key::kUnlocked), false}}, true},
      {true, {{RecordKey(key::kUnlocked), 0}}, true},  // an unlocked record does not look at its entry
  };
  for (const FlagCase& c : flags) {
    LevelProgressRecord r;
    r.Unlocked = c.local;
    r.MergeFrom(c.entries);
    EXPECT_EQ(r.Unlocked, c.expected);
  }

  LevelProgressRecord r = Sample();
  r.MergeFrom(JsonDictionary{
      {RecordKey(key::kBestCount), 13},         // larger int for a float field
      {RecordKey(key::kBestTarget), 2.5},       // smaller (rounds to 2)
      {RecordKey(key::kBestDistance), 4000.0},  // smaller
      {RecordKey(key::kTotalDistance), 1500.25},
      {RecordKey(key::kCrashes), "6"},
      {RecordKey(key::kStage), 3.5},  // rounds half to even: 4
      {RecordKey(key::kRecordTarget), JsonValue()},
  });
  EXPECT_EQ(r.BestCount, 13.0f);
  EXPECT_EQ(r.BestTarget, 7);
  EXPECT_EQ(r.BestDistance, 5000.5f);
  EXPECT_EQ(r.TotalDistance, 1500.25f);
  EXPECT_EQ(r.Crashes, 6);
  EXPECT_EQ(r.Stage, 4);
  EXPECT_EQ(r.RecordTarget, 9);
  EXPECT_EQ(r.Flags, Sample().Flags);  // never merged
}

// The cloud road: export, JSON text, merge into a new record: everything but the flags arrives.
TEST_F(LevelProgressRecordTest, ExportThroughJsonIntoANewRecord) {
  LevelProgressRecord source = Sample();
  source.BestCount = 0.1f;
  source.TotalDistance = 10000000.0f;
  const JsonParseResult received = JsonCodec::TryDeserialize(JsonCodec::Serialize(source.ToDictionary()));
  ASSERT_TRUE(received.ok()) << received.error;
  LevelProgressRecord target = NewRecord(false, 0);
  target.MergeFrom(received.value.AsDictionary());
  LevelProgressRecord expected = source;
  expected.Flags = {0, 0, 0, 0, 0};  // the new record's own
  ExpectSameRecord(target, expected);
}

// A wrong-kind entry costs only its own field: it is skipped with a warning and the fields after it merge.
TEST_F(LevelProgressRecordTest, AnUnconvertibleEntryIsSkippedAndTheOthersMerge) {
  LevelProgressRecord r = NewRecord(false, 0);
  r.MergeFrom(JsonDictionary{{RecordKey(key::kUnlocked), true},
                             {RecordKey(key::kBestCount), 5},
                             {RecordKey(key::kBestTarget), "many"},  // no number: skipped
                             {RecordKey(key::kStage), 8}});
  EXPECT_TRUE(r.Unlocked);
  EXPECT_EQ(r.BestCount, 5.0f);
  EXPECT_EQ(r.BestTarget, 0);
  EXPECT_EQ(r.Stage, 8);
  EXPECT_EQ(log().Count(LogType::Warning, key::kBestTarget), 1);
  r.Stage = 0;
  r.MergeFrom(JsonDictionary{{RecordKey(key::kCrashes), JsonList{}}, {RecordKey(key::kStage), 3}});
  EXPECT_EQ(r.Stage, 3);
  EXPECT_EQ(log().Count(LogType::Warning, key::kCrashes), 1);
  // Numbers beyond the field's range and non-finite ones are ignored: the fields keep their values and the
  // merge goes on to the next field.
  r.BestDistance = 40.0f;
  r.TotalDistance = 9.0f;
  r.MergeFrom(JsonDictionary{{RecordKey(key::kBestTarget), 1e12},
                             {RecordKey(key::kBestDistance), 1e300},
                             {RecordKey(key::kTotalDistance), std::nan("")},
                             {RecordKey(key::kStage), 8}});
  EXPECT_EQ(r.BestTarget, 0);
  EXPECT_EQ(r.BestDistance, 40.0f);
  EXPECT_EQ(r.TotalDistance, 9.0f);
  EXPECT_EQ(r.Stage, 8);
}

}  // namespace
}  // namespace trackway::testing
