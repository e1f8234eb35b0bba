/*
 * Chooses the next stunt, returns its Kind and keeps the entry in Current, from which TurnRate and
 * TotalAngle answer while the spin is active. Awake sums the weights and Start counts the entries,
 * and the weighted draw needs both. Pick, PickFirst, PickDefault and PickNone all give way to a
 * special stunt when SpecialApplies.
 */
#include "flow/craft/stunt_picker.h"

#include "flow/craft/item_model_applier.h"
#include "flow/flow_config.h"
#include "flow/run/level_database.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"

namespace trackway {

void StuntPicker::Reflect(Fields& f) {
  Super::Reflect(f);
  f("DefaultEntry", DefaultEntry);
  f("NoSpinEntry", NoSpinEntry);
  f("Entries", Entries);
}

void StuntPicker::Awake() {
  SetInstance(this);
  for (const StuntEntry& e : Entries) TotalWeight += e.Weight;
}

void StuntPicker::Start() {
  EntryCount = CountEntries();
  if (!Entries.empty()) Current = Entries.front();
}

void StuntPicker::FixedUpdate() {
  // The countdown stops once the timer is at or just under 1, so the 0.9 of PickDefault and the -1
  // of PickNone stay as set.
  if (SpinTimer > 1.0f) SpinTimer -= Time::fixedDeltaTime();
}

StuntEntry& StuntPicker::EntryAt(int index) {
  if (index >= 0 && index < CountEntries()) return Entries[static_cast<size_t>(index)];
  Debug::LogError("StuntPicker on {}: no stunt entry {} (the list has {})", gameObject()->name(), index,
                  CountEntries());
  // A bad index still yields a usable reference, even with an empty list.
  return Entries.empty() ? NoSpinEntry : Entries.front();
}

int StuntPicker::Choose(const StuntEntry& entry) {
  Current = entry;
  // The division is between whole numbers: 180 gives 1.3, 360 gives 1.1 and anything above 540
  // gives 1.0. An entry without an angle leaves the timer alone.
  if (entry.TotalAngle >= 1) SpinTimer = 0.1f * static_cast<float>(540 / entry.TotalAngle) + 1.0f;
  return entry.Kind;
}

int StuntPicker::TurnRate() const {
  if (!Current || !SpinActive()) return 0;
  return Mathf::FloorToInt(Current->SpeedFraction * 720.0f);
}

int StuntPicker::TotalAngle() const { return Current && SpinActive() ? Current->TotalAngle : 0; }

bool StuntPicker::SpecialApplies() const {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels) return false;
  auto level = levels->CurrentLevel();
  if (!level || !level->ObjectiveLevel) return false;
  return SelectedItem && SelectedItem->Name.find(flow_config::kSpecialItemText) != std::string::npos;
}

int StuntPicker::PickSpecial() { return Choose(EntryAt(Random::value() > 0.5f ? kSpecialB : kSpecialA)); }

int StuntPicker::Pick() {
  if (SpecialApplies()) return PickSpecial();
  return PickByWeight(Random::Range(0.0f, TotalWeight));
}

int StuntPicker::PickByWeight(float r) {
  // A forced entry skips the draw and does not raise its UseCount.
  if (ForcedIndex >= 0) return Choose(EntryAt(ForcedIndex));
  const int n = Mathf::Min(EntryCount, CountEntries());
  // Walks the running sum until it reaches r: with weights 2, 3 and 5, a draw of 4 passes 2 and
  // stops at 5, the second entry.
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    StuntEntry& e = Entries[static_cast<size_t>(i)];
    sum += e.Weight;
    if (r <= sum) {
      ++e.UseCount;
      return Choose(e);
    }
  }
  // Rounding left the last running sum below r: the first entry, uncounted and without the timer.
  const StuntEntry& first = EntryAt(0);
  Current = first;
  return first.Kind;
}

int StuntPicker::PickFirst() {
  if (SpecialApplies()) return PickSpecial();
  return Choose(EntryAt(0));
}

int StuntPicker::PickDefault() {
  if (SpecialApplies()) return PickSpecial();
  Current = DefaultEntry;
  if (DefaultEntry.TotalAngle >= 1) SpinTimer = 0.9f;
  return DefaultEntry.Kind;
}

int StuntPicker::PickNone() {
  if (SpecialApplies()) return PickSpecial();
  Current = NoSpinEntry;
  SpinTimer = -1.0f;
  return NoSpinEntry.Kind;
}

}  // namespace trackway
