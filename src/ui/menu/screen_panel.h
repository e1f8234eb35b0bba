#pragma once
// The base of full-screen panels, switched by the flow manager by their panel id: at Awake a panel hides
// itself, registers under its id and is kept across scene loads; woken in its home scene it opens at once
// together with its scene root. Shown means its object is active.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class FogSettings;

class ScreenPanel : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenPanel, MonoBehaviour)

 public:
  int panelId = 0;
  // Objects of the panel's home scene (cameras, lights, backdrop), shown only in that scene.
  Ref<GameObject> sceneRoot;
  // Whether showing the panel applies its fog settings.
  bool applyFog = true;
  // The look of the panel: the FogSettings on its own object, taken at Awake.
  Ref<FogSettings> fogSettings;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("panelId", panelId);
    f("sceneRoot", sceneRoot);
    f("applyFog", applyFog);
  }

  // The base wake-up steps; subclasses set their id (and hide their content) before calling it.
  void Awake() override;
  // Applies the panel's fog settings when applyFog is set.
  void ApplyFog();
  // Hides the sub-panel of root and takes every selectable below root out of use (inactive ones too);
  // those on objects of the lock-hidden name are also deactivated.
  static void LockControls(GameObject* root);
  // Puts every selectable below root back in use and shows the lock-hidden ones again; the sub-panel of root
  // stays hidden (callers show it themselves).
  static void UnlockControls(GameObject* root);

  // The registry refused this panel because its id was taken: it stays hidden and is not kept.
  bool refused() const { return refused_; }

 protected:
  // The home-scene step of a subclass's Awake: in its home scene (the loaded scene of that name) the scene
  // root and the panel open at once; elsewhere the scene root is hidden. A refused panel skips it.
  void OpenInHomeScene(const std::string& homeScene);

 private:
  bool refused_ = false;
};

}  // namespace trackway
