#pragma once
// What the player prints about a run's results, one line each: the results tally as it opens (the run's count
// against its target, each medal won now, won before or still open at its threshold, and the award paid), and
// a map node's award badge when the map shows it on the return from a run.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "flow/run/level_database.h"
#include "flow/run/level_definition.h"
#include "flow/run/run_stats.h"
#include "found_objects.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/text_mesh.h"
#include "run_report.h"
#include "ui/map/level_map_node.h"
#include "ui/results/distance_medal_tally.h"
#include "ui/results/medal_tally.h"
#include "ui/results/results_tally.h"

namespace trackway {

class TallyReport {
 public:
  // After each frame.
  void Poll() {
    PollTallies();
    PollBadges();
  }

 private:
  static std::string LevelName() {
    LevelDatabase* levels = LevelDatabase::Instance();
    const LevelDefinition* level = levels ? levels->CurrentLevel().get() : nullptr;
    return level ? level->Name : std::string("?");
  }

  // The three medals of a medal tally: won now, won before, or open at their threshold.
  template <class Awards>
  static std::string Medals(const MedalTallyBase& tally, int measured, const Awards& awards) {
    std::string out;
    for (int i = 0; i < MedalTallyBase::kMedals; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (!out.empty()) out += ", ";
      const int threshold = tally.thresholds[k];
      if (tally.reachedBefore[k])
        out += fmt::format("medal {} won before", i + 1);
      else if (threshold <= measured)
        out += fmt::format("medal {} won ({} coins)", i + 1, awards[k]);
      else
        out += fmt::format("medal {} open at {}", i + 1, threshold);
    }
    return out;
  }

  std::string Describe(Behaviour* tally) {
    if (auto* medal = dynamic_cast<MedalTally*>(tally)) {
      RunStats* stats = RunStats::Instance();
      return fmt::format("items {} of {}, best before {}; {}; award {} coins", medal->itemCount,
                         stats ? stats->DefaultTarget() : 0, medal->previousBest,
                         Medals(*medal, medal->itemCount, MedalTally::kAwards), medal->award);
    }
    if (auto* distance = dynamic_cast<MedalTallyFixedStep*>(tally))
      return fmt::format(
          "distance {}, best before {}; {}; award {} coins", distance->distance, distance->previousBest,
          Medals(*distance, distance->distance, MedalTallyFixedStep::kAwards), distance->award);
    if (auto* results = dynamic_cast<ResultsTally*>(tally))
      return fmt::format("count {}, best before {}; credits {}", results->count, results->previousBest,
                         static_cast<int>(results->credits));
    return "";
  }

  void PollTallies() {
    using run_report_detail::Say;
    // The lists keep their memory from frame to frame: a frame in which no tally opens allocates nothing.
    tallies_.Refresh();
    showing_.clear();
    for (TallyBase* tally : tallies_.objects()) {
      const int id = tally->GetInstanceID();
      const bool before = std::find(shown_.begin(), shown_.end(), id) != shown_.end();
      // A tally shows its counts once it has prepared them (its machine no longer idle).
      if (!tally->isActiveAndEnabled() || (tally->state == TallyBase::kIdle && !before)) continue;
      showing_.push_back(id);
      if (!before)
        Say(fmt::format("results tally of {} at {:.2f} s: {}", LevelName(), Time::time(), Describe(tally)));
    }
    shown_.swap(showing_);
  }

  void PollBadges() {
    using run_report_detail::Say;
    std::map<int, bool> shown;
    for (LevelMapNode* node : Object::FindObjectsOfType<LevelMapNode>()) {
      TextMesh* label = node->awardLabel.get();
      if (!label || !label->gameObject()->activeInHierarchy()) continue;
      const int id = node->GetInstanceID();
      shown[id] = true;
      if (!badges_.count(id))
        Say(fmt::format("map node {} shows its award badge \"{}\" at {:.2f} s",
                        node->level ? node->level->Name : node->gameObject()->name(), label->text(),
                        Time::time()));
    }
    badges_ = std::move(shown);
  }

  FoundObjects<TallyBase> tallies_;
  // The tallies shown after the frame before and after this one, by instance id.
  std::vector<int> shown_;
  std::vector<int> showing_;
  // The award badges shown after the frame before, by instance id.
  std::map<int, bool> badges_;
};

}  // namespace trackway
