#pragma once
// A menu control's way to the screens outside its own scene: its scene events ask the flow manager for a
// full-screen panel (the music picker, say), play a movie on the movie screen, or start the scene
// transition to another scene. The flow manager, the panels and the transition live in the start scenes,
// which a control's event cannot point at, so the link finds them when it is used.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class ScreenLink : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenLink, MonoBehaviour)

 public:
  // The scene that EnterScene goes to.
  std::string sceneName;
  // Whether a movie played through the link can be cut short by input.
  bool cancelable = true;

  // Asks the flow manager for the registered panel; an id with no panel does nothing.
  void ShowPanel(int id);
  // Sets the movie of the movie screen and asks for that screen; nothing without one.
  void PlayMovie(int movieId);
  // Starts the scene transition to sceneName; nothing without a transition or a name.
  void EnterScene();

  // Scene events: "ShowPanel" (int), "PlayMovie" (int), "EnterScene".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("sceneName", sceneName);
    f("cancelable", cancelable);
  }
};

}  // namespace trackway
