#pragma once
// What the hazards ask of the HUD: a shield icon to take, a one-time hint to show and the dialogue whose
// character reacts to a warp. The HUD installs its answer when its component types are registered; without
// one a hazard acts as it does when the HUD piece is absent (no shield, no hint, no dialogue).
namespace trackway {

class MonoBehaviour;

class HazardHud {
 public:
  virtual ~HazardHud() = default;

  // Takes one shield icon from the run's life-icon row when the row shows one; answers whether it did.
  virtual bool TakeShield() = 0;
  // Asks the one-time hint (a hint component of the HUD) to show after delay seconds.
  virtual void ShowHint(MonoBehaviour& hint, float delay) = 0;
  // The dialogue sequence of the loaded scenes, or null.
  virtual MonoBehaviour* FindDialogue() = 0;
  // Lets the dialogue's character react to a track object.
  virtual void SetDialogueStage(MonoBehaviour& dialogue) = 0;

  // The installed answer, or null.
  static HazardHud* Current() { return current_; }
  static void Install(HazardHud* hud) { current_ = hud; }

 private:
  inline static HazardHud* current_ = nullptr;
};

}  // namespace trackway
