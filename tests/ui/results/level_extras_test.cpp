// The level extra entries' records and their two displays.
#include <gtest/gtest.h>

#include "flow/run/game_state.h"
#include "flow/run_fixture.h"
#include "platform/ui/text.h"
#include "ui/results/level_list_builder.h"
#include "ui/results/level_record_display.h"

namespace trackway::testing {
namespace {

// Each test calls Load first. It gives n1 six entries of kinds 0, 5 and 4 and n2 none, so both a
// filled and an empty level can be asked for.
class LevelExtrasTest : public RunFixture {
 protected:
  // The catalogue goes in before Play looks up n1. The extra text continues the scene's object
  // list, so a non-empty one has to begin with a comma.
  void Load(std::string_view extra = "") {
    LoadCatalogue(R"([{"Name": "n1", "ExtraEntries": [{"kind": 0, "value": 12}, {"kind": 5, "value": 2.5},
                      {"kind": 4, "value": 800}, {"kind": 0, "value": 30}, {"kind": 0, "value": 45},
                      {"kind": 4, "value": 1600}]}, {"Name": "n2"}])");
    LoadRunLevel(kLongLine, false, extra);
    Play("n1");
  }
  static std::string TextOf(const char* name) { return GameObject::Find(name)->GetComponent<Text>()->text(); }
};

TEST_F(LevelExtrasTest, RecordsKeepABestAndADoneFlagUnderTheirKey) {
  Load();
  auto records = LevelListBuilder::EntriesOf("n1");
  ASSERT_EQ(records.size(), 6u);
  // A key joins the level name, a word for the kind and the value: kind 0 with 12 gives Item_12,
  // kind 5 with 2.5 gives Time_2.5. Changing a value in the catalogue therefore also changes where
  // its record is saved.
  EXPECT_EQ(records[0].key, "extra_n1_Item_12");
  EXPECT_EQ(records[1].key, "extra_n1_Time_2.5");
  EXPECT_EQ(records[0].best, -1.0f);
  EXPECT_FALSE(records[0].done);
  EXPECT_TRUE(LevelListBuilder::EntriesOf("n2").empty());
  EXPECT_TRUE(LevelListBuilder::EntriesOf("unknown").empty());

  // A done flag without a best loads as not done.
  GameState::Save<bool>(true, records[1].DoneKey());
  records[1].Load();
  EXPECT_FALSE(records[1].done);
  EXPECT_EQ(records[1].best, -1.0f);

  // EntriesOf builds new records from the save, so reading 9 back shows that MarkDone stores the
  // best along with the flag.
  records[0].best = 9.0f;
  records[0].MarkDone();
  auto again = LevelListBuilder::EntriesOf("n1");
  EXPECT_EQ(again[0].best, 9.0f);
  EXPECT_TRUE(again[0].done);

  LevelListBuilder::DeleteAll("n1");
  for (const auto& r : LevelListBuilder::EntriesOf("n1")) {
    EXPECT_EQ(r.best, -1.0f) << r.key;
    EXPECT_FALSE(r.done) << r.key;
  }
  auto* builder = Create("Builder")->AddComponent<LevelListBuilder>();
  EXPECT_EQ(LevelListBuilder::Instance(), builder);
  builder->Build("n1");
  EXPECT_EQ(builder->records.size(), 6u);
  // The six records left here are still those of n1, so their presence does not show that the last
  // Build found its level.
  builder->Build("unknown");
  EXPECT_EQ(builder->records.size(), 6u) << "a level without entries leaves the records";
}

// Row A takes the kind-0 values, row B the kind-5 ones, the distance row the kind-4 ones; a full row takes no
// more (three kind-0 entries, two texts).
TEST_F(LevelExtrasTest, TheDisplaysFillTheirRowsAndStopWhenARowIsFull) {
  Load(R"(,
    {"id": 20, "name": "Records", "components": [{"type": "LevelRecordDisplay",
      "rowA": [{"ref": 21, "type": "Text"}, {"ref": 22, "type": "Text"}], "rowB": [{"ref": 23, "type": "Text"}]}]},
    {"id": 21, "name": "A0", "components": [{"type": "Text"}]}, {"id": 22, "name": "A1", "components": [{"type": "Text"}]},
    {"id": 23, "name": "B0", "components": [{"type": "Text"}]},
    {"id": 24, "name": "Distances", "components": [{"type": "DistanceRecordDisplay",
      "labels": [{"ref": 25, "type": "Text"}, {"ref": 26, "type": "Text"}], "distanceLabel": {"ref": 27, "type": "Text"}}]},
    {"id": 25, "name": "D0", "components": [{"type": "Text"}]}, {"id": 26, "name": "D1", "components": [{"type": "Text"}]},
    {"id": 27, "name": "Total", "components": [{"type": "Text"}]})");
  RunFrames(1);
  EXPECT_EQ(TextOf("A0"), "12");
  EXPECT_EQ(TextOf("A1"), "30");
  EXPECT_EQ(TextOf("B0"), "2.5");
  EXPECT_EQ(TextOf("D0"), "800");
  EXPECT_EQ(TextOf("D1"), "1600");
  // The total is set after the rows were filled, so the label needs its own ShowDistance call,
  // which prints 1234.0 without decimals.
  runner()->TotalDistance = 1234.0f;
  Object::FindObjectOfType<DistanceRecordDisplay>()->ShowDistance();
  EXPECT_EQ(TextOf("Total"), "1234");
}

}  // namespace
}  // namespace trackway::testing
