#pragma once
// Decides which spin stunt the craft performs at each launch and when the spin may start, and holds the two
// items chosen in the item carousels.
//
// Picks set the current entry and return its kind. After a pick of an entry that turns (total angle >= 1) the
// spin timer starts at 0.1 x (540 / angle, integer division) + 1 and falls by the fixed step while above 1;
// the spin is active while the timer lies strictly between 0 and 1. So 360 degrees wait 0.1 s, 180 degrees
// 0.3 s, 90 degrees 0.6 s, and angles above 540 start at exactly 1 and never spin.
#include <optional>
#include <string>
#include <vector>

#include "flow/craft/item_model_applier.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

// One stunt of the list.
struct StuntEntry {
  std::string Name;
  int Kind = 0;                // handed to the rider's launch pose
  int TotalAngle = 0;          // degrees about the craft's up axis; 0 is no spin
  int Value = 0;               // 1 or more gives a landing boost
  float Weight = 0.0f;         // weight in the random pick
  float SpeedFraction = 1.0f;  // turn speed as a fraction of 720 degrees per second
  int UseCount = 0;            // times the weighted pick drew it

  void Reflect(Fields& f) {
    f("Name", Name);
    f("Kind", Kind);
    f("TotalAngle", TotalAngle);
    f("Value", Value);
    f("Weight", Weight);
    f("SpeedFraction", SpeedFraction);
  }
};

class StuntPicker : public MonoBehaviour {
  TRACKWAY_COMPONENT(StuntPicker, MonoBehaviour)

 public:
  // Entries 5 and 6 of the list are the two special stunts of the special item.
  static constexpr int kSpecialA = 5;
  static constexpr int kSpecialB = 6;

  static StuntPicker* Instance() { return instance_.get(); }
  static void SetInstance(StuntPicker* picker) { instance_ = picker; }

  // ---- scene data ----
  StuntEntry DefaultEntry;
  StuntEntry NoSpinEntry;
  std::vector<StuntEntry> Entries;
  // ---- state ----
  // The marker of an offered link bobs slower and wider the smaller this is (1 unless set).
  int SlotA = 1;
  int SlotB = 0;
  // The item of the non-objective levels (from the secondary carousel) and of the objective levels (from the
  // item carousel); none until a carousel has applied its selection.
  std::optional<ItemModelApplier::Entry> SelectedSecondItem;
  std::optional<ItemModelApplier::Entry> SelectedItem;
  int ForcedIndex = -1;
  float TotalWeight = 0.0f;
  int EntryCount = 0;
  // The entry last picked (a copy; the use count lives on the list's own entry). None before Start.
  std::optional<StuntEntry> Current;
  float SpinTimer = 0.0f;

  void Reflect(Fields& f) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // The weighted pick (the special stunts on objective levels with the special item).
  int Pick();
  // The weighted pick for a drawn r in 0..TotalWeight: the forced entry, else the first entry whose running
  // sum of weights reaches r, else entry 0 without counting it or starting the timer.
  int PickByWeight(float r);
  // Entry 0 (or a special stunt).
  int PickFirst();
  // The default entry, spinning at once when it turns (or a special stunt).
  int PickDefault();
  // The no-spin entry with the spin off (or a special stunt).
  int PickNone();

  bool SpinActive() const { return SpinTimer > 0.0f && SpinTimer < 1.0f; }
  // Degrees per second of the current entry while the spin is active, else 0.
  int TurnRate() const;
  // The current entry's total angle while the spin is active, else 0.
  int TotalAngle() const;
  int CurrentValue() const { return Current ? Current->Value : 0; }
  std::string CurrentName() const { return Current ? Current->Name : std::string(); }
  int CountEntries() const { return static_cast<int>(Entries.size()); }

  // An objective level is running with the special item selected.
  bool SpecialApplies() const;
  // Entry 6 or 5 at even odds.
  int PickSpecial();

 private:
  // Makes the entry current and starts the spin timer when it turns; returns its kind.
  int Choose(const StuntEntry& entry);
  // The list's entry at an index; out of range (a short list, a bad forced index) is logged and gives entry
  // 0, or the no-spin entry when the list is empty.
  StuntEntry& EntryAt(int index);

  inline static Ref<StuntPicker> instance_;
};

}  // namespace trackway
