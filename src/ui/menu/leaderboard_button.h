#pragma once
// A button that opens the current level's leaderboard and shows the player's rank on it.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text_mesh.h"
#include "ui/menu/activity_spinner_wait.h"

namespace trackway {

class LeaderboardButton : public MonoBehaviour {
  TRACKWAY_COMPONENT(LeaderboardButton, MonoBehaviour)

 public:
  // How long the activity spinner shows after the leaderboard is asked for (real time).
  static constexpr float kSpinnerSeconds = 1.0f;

  Ref<TextMesh> rankText;

  void Show() { gameObject()->SetActive(true); }
  // The rank text: the rank format of the player's rank on the current level, or the placeholder.
  void RefreshRank();
  // Opens the current level's leaderboard (or starts the sign-in), with the spinner shown for a second.
  void Open();

  void Start() override { RefreshRank(); }
  // Leaving mid-wait hides the spinner, which the stopped wait would otherwise leave on screen.
  void OnDisable() override;
  // Scene events: "Open", "Show", "RefreshRank".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("rankText", rankText);
  }

 private:
  ActivitySpinnerWait spinner_;
};

}  // namespace trackway
