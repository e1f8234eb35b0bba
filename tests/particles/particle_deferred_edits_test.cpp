// The waiting edits of a system on their own, without a scene: the order in which they land, and the job
// edits whose work has not ended staying behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particles/particle_deferred_edits.h"

namespace trackway::testing {
namespace {

using Edits = ParticleDeferredEdits;

// What landed, in order: "d", "c", "n<count>", "+<tag>" for an added entry, "-<index>" for a removal.
struct Landed {
  std::vector<std::string> order;
  void Land(Edits& edits, int runningSource = -100) {
    edits.Land([runningSource](const Edits::JobEntryEdit& e) { return e.source != runningSource; },
               [this] { order.push_back("d"); },
               [this](Edits::EntryEdit& e) {
                 order.push_back(e.remove ? "-" + std::to_string(e.index)
                                          : "+" + std::to_string(static_cast<int>(e.entry.interval)));
               },
               [this] { order.push_back("c"); }, [this](int n) { order.push_back("n" + std::to_string(n)); });
  }
};

Edits::JobEntryEdit Key(int frame, int source, std::uint64_t sequence, bool remove = false, int index = 0) {
  Edits::JobEntryEdit key;
  key.frame = frame;
  key.source = source;
  key.sequence = sequence;
  key.remove = remove;
  key.index = index;
  return key;
}

TEST(ParticleDeferredEditsTest,
     EditsLandMainThreadsFirstThenEndedJobsByFrameSourceSequenceThenClearAndCount) {
  Edits edits;
  EXPECT_FALSE(edits.Waiting([](const Edits::JobEntryEdit&) { return true; }));
  edits.SetCount(5);
  edits.Clear();
  edits.SetCount(-3);  // the last count asked for, at least 0
  edits.AddEntry().interval = 1;
  edits.RemoveEntry(-1);
  // Job edits arriving out of order, one of them from work still running (source 9).
  edits.AddJobEdit(Key(4, 2, 1)).entry.interval = 12;
  edits.AddJobEdit(Key(3, 7, 0, true, 2));
  edits.AddJobEdit(Key(4, 9, 0)).entry.interval = 90;
  edits.AddJobEdit(Key(4, 2, 0)).entry.interval = 11;
  EXPECT_EQ(edits.EntryCountAfter(3), 3 + 1 - 1 + 1 - 1 + 1 + 1);
  EXPECT_EQ(Edits().EntryCountAfter(0), 0);
  Landed landed;
  landed.Land(edits, 9);
  EXPECT_EQ(landed.order, (std::vector<std::string>{"+1", "--1", "-2", "+11", "+12", "c", "n0"}));
  // The running work's edit waits until that work has ended.
  EXPECT_FALSE(edits.Waiting([](const Edits::JobEntryEdit& e) { return e.source != 9; }));
  EXPECT_TRUE(edits.Waiting([](const Edits::JobEntryEdit&) { return true; }));
  EXPECT_EQ(edits.EntryCountAfter(0), 1);
  landed.order.clear();
  landed.Land(edits);
  EXPECT_EQ(landed.order, (std::vector<std::string>{"+90"}));
  EXPECT_FALSE(edits.Waiting([](const Edits::JobEntryEdit&) { return true; }));
}

TEST(ParticleDeferredEditsTest, ADestroyLandsAloneAndTheEditsCopyStartsEmpty) {
  Edits edits;
  edits.Clear();
  edits.AddEntry();
  edits.SetCount(2);
  edits.Destroy();
  const Edits copy(edits);
  EXPECT_FALSE(copy.Waiting([](const Edits::JobEntryEdit&) { return true; }));
  Landed landed;
  landed.Land(edits);
  EXPECT_EQ(landed.order, (std::vector<std::string>{"d"}));
}

}  // namespace
}  // namespace trackway::testing
