/*
 * Checks which segment prefabs a track layout uses for the current stage and which of the built
 * clones are shown. A clone builder holds the spline and the prefabs; a randomizer or refresher on
 * the same object builds from them in its first frame and lists the clones. From then on a window
 * of active clones slides along that list as the craft advances. The stage is read through the
 * shared level database, so it and the builder's prefabs must be set before the component's first
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "platform/core/transform.h"
#include "platform/spline/spline_clone_builder.h"
#include "progress/level_progress_record.h"
#include "track/spawners/clone_builder_refresher.h"
#include "track/spawners/level_layout_randomizer.h"
#include "track/spawners/random_object_set.h"
#include "track/spawners/random_object_spawner.h"
#include "track/spawners/segment_difficulty.h"
#include "track/spawners/segment_window.h"
#include "track/track_level.h"

namespace trackway::testing {
namespace {

class LayoutRandomizerTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }

  // A segment prefab (inactive) for the stage, with one extra stage when given.
  GameObject* Segment(const std::string& name, int difficulty, std::vector<int> extra = {},
                      bool spawner = false) {
    GameObject* p = Create(name);
    auto* d = p->AddComponent<SegmentDifficulty>();
    d->Difficulty = difficulty;
    d->ExtraDifficulties = std::move(extra);
    // This decides which list the clones can appear in: the randomizer collects object sets, the
    // refresher collects spawners.
    if (spawner)
      p->AddComponent<RandomObjectSpawner>();
    else
      p->AddComponent<RandomObjectSet>();
    p->SetActive(false);
    return p;
  }
  // A clone builder over a straight spline of n segments along +x, with the prefabs, on one object.
  SplineCloneBuilder* Track(int segments, std::vector<Ref<GameObject>> prefabs) {
    GameObject* go = Create("Layout");
    auto* spline = go->AddComponent<TrackSpline>();
    // n segments need n + 1 points: 12 segments take 13 points, from x = 0 to 240.
    for (int i = 0; i <= segments; ++i)
      spline->ControlPoints.push_back({20.0f * static_cast<float>(i), 0, 0});
    // The points were written straight into the field, so the spline has to take them in before
    // the builder uses it.
    spline->Refresh();
    auto* b = go->AddComponent<SplineCloneBuilder>();
    b->Spline = spline;
    b->Prefabs = std::move(prefabs);
    return b;
  }
  // Makes a level with the given stage the current one. The test can later reach the same record
  // through LevelDatabase::Instance() and change its stage in place.
  void CurrentStage(int stage) {
    auto* db = Create("Catalogue")->AddComponent<LevelDatabase>();
    auto level = std::make_shared<LevelDefinition>();
    level->Record = std::make_shared<LevelProgressRecord>();
    level->Record->Stage = stage;
    db->SetCurrentLevel(level);
  }
  // The indices of the shown segments, in order.
  template <class T>
  static std::vector<int> Shown(const std::vector<Ref<T>>& entries) {
    // Empty and inactive entries leave a gap in the indices, so a match with Range also proves
    // that the shown segments are contiguous.
    std::vector<int> out;
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] && entries[i]->gameObject()->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  // Both ends are included: Range(0, 5) holds six indices.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
};

TEST_F(LayoutRandomizerTest, StageSevenFiltersAsStageFiveAndNoMatchKeepsTheList) {
  CurrentStage(7);
  GameObject* every = Segment("Every", SegmentDifficulty::kEveryStage);
  GameObject* five = Segment("Five", 5);
  GameObject* extra = Segment("Extra", 3, {5});
  GameObject* seven = Segment("Seven", 7);
  GameObject* bare = Create("Bare");
  SplineCloneBuilder* b = Track(12, {every, five, seven, bare, extra});
  b->gameObject()->AddComponent<LevelLayoutRandomizer>();
  RunFrames(1);
  // Stage 7 is looked up as 5. Every suits any stage, Five matches by its difficulty and Extra by
  // its additional 5, though its own is 3. Seven drops out because 7 itself is not looked up, and
  // Bare because it has no difficulty component. The survivors keep their order in the list.
  ASSERT_EQ(b->Prefabs.size(), 3u);
  EXPECT_EQ(b->Prefabs[0].get(), every);
  EXPECT_EQ(b->Prefabs[1].get(), five);
  EXPECT_EQ(b->Prefabs[2].get(), extra);

  // Stage 2 suits none of these: the builder keeps them all.
  EXPECT_TRUE(LevelLayoutRandomizer::SuitingPrefabs({five, seven, bare}, 2).empty());
  SplineCloneBuilder* other = Track(12, {five, seven});
  // Changed before the second randomizer is added, since the filter runs in that component's first
  // frame.
  LevelDatabase::Instance()->CurrentLevel()->Record->Stage = 2;
  other->gameObject()->AddComponent<LevelLayoutRandomizer>();
  RunFrames(1);
  // An empty filter result leaves the list untouched, so the track still has something to build
  // from.
  EXPECT_EQ(other->Prefabs.size(), 2u);
}

TEST_F(LayoutRandomizerTest, RebuildShowsSixSegmentsAndAdvancesGrowTheWindowToEightAndSlideIt) {
  SplineCloneBuilder* b = Track(12, {Segment("A", 0), Segment("B", 0)});
  auto* layout = b->gameObject()->AddComponent<LevelLayoutRandomizer>();
  RunFrames(1);
  ASSERT_TRUE(layout->Built);
  ASSERT_EQ(layout->Sets.size(), 12u);
  EXPECT_EQ(Shown(layout->Sets), Range(0, 5));
  // The craft entering segment 3 slides the window through the segment's own trigger.
  layout->Sets[3]->OnTriggerEnter(craftCollider());
  // Until eight segments are shown an advance only adds one in front. After that it also hides the
  // rearmost, so the window goes 0–6, 0–7, 1–8, 2–9.
  EXPECT_EQ(Shown(layout->Sets), Range(0, 6));
  layout->AdvanceWindow();
  EXPECT_EQ(Shown(layout->Sets), Range(0, 7));
  layout->AdvanceWindow();
  EXPECT_EQ(Shown(layout->Sets), Range(1, 8));
  layout->AdvanceWindow();
  EXPECT_EQ(Shown(layout->Sets), Range(2, 9));

  // A respawn builds new clones with the window back at the start; the old ones go at the frame's end.
  const Ref<RandomObjectSet> old = layout->Sets[0];
  layout->ResetState(false);
  // The old segment still exists at this point, so the new one cannot have taken over its address.
  EXPECT_NE(layout->Sets[0].get(), old.get());
  EXPECT_EQ(Shown(layout->Sets), Range(0, 5));
  // The clones waiting to be destroyed are no longer counted; otherwise this would be 24.
  EXPECT_EQ(b->cloneCount(), 12);
  RunFrames(1);
  // A Ref turns false once its object is destroyed, which is why the old segment is held by one
  // and not by a raw pointer.
  EXPECT_FALSE(old);
}

TEST_F(LayoutRandomizerTest, TheRefresherWindowGrowsToSevenAndEmptyOrMissingEntriesAreSkipped) {
  SplineCloneBuilder* b = Track(12, {Segment("S", 0, {}, true)});
  auto* refresher = b->gameObject()->AddComponent<CloneBuilderRefresher>();
  RunFrames(1);
  ASSERT_EQ(refresher->Spawners.size(), 12u);
  EXPECT_EQ(Shown(refresher->Spawners), Range(0, 5));
  refresher->AdvanceWindow();
  // This window stops growing at seven, one short of the randomizer's eight, so the second advance
  // already hides segment 0.
  EXPECT_EQ(Shown(refresher->Spawners), Range(0, 6));
  refresher->AdvanceWindow();
  EXPECT_EQ(Shown(refresher->Spawners), Range(1, 7));

  // A layout without segments, and entries that are gone, are left alone.
  auto* bare = Create("Bare")->AddComponent<LevelLayoutRandomizer>();
  // This object has neither a builder nor segments; both calls have to return without touching a
  // list entry.
  bare->AdvanceWindow();
  bare->ResetState(false);
  std::vector<Ref<RandomObjectSet>> gaps(3);
  int head = 0;
  int tail = -1;
  // All three entries are empty, yet head still moves from 0 to 1: an empty entry counts as a step
  // and is merely not switched.
  segment_window::Advance(gaps, head, tail);
  segment_window::ShowFirst(gaps, gaps.size());
  EXPECT_EQ(head, 1);
}

}  // namespace
}  // namespace trackway::testing
