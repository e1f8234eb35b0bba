#pragma once
// The Animator: a store of parameters by name hash, and per layer a weight and a current state whose
// normalised time advances each frame by deltaTime × speed / the state's nominal length (past 1 it goes on
// counting, so its whole part is the number of finished passes). States, lengths, layers and the declared
// parameters come from its controller (see runtime_animator_controller.h); there are no transitions or
// blending. Without a controller the parameters are a free store and there are no states.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/runtime_animator_controller.h"
#include "platform/core/component.h"
#include "platform/math/mathf.h"

namespace trackway {

class AnimationSystem;

struct AnimatorStateInfo {
  int fullPathHash = 0;
  int shortNameHash = 0;
  int nameHash = 0;  // the full path hash
  int tagHash = 0;
  float normalizedTime = 0;
  float length = 0;  // seconds, the state's nominal length
  float speed = 1;
  bool loop = false;

  // Compares with the state's short name or its "Layer.State" path.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

class Animator : public Behaviour {
  TRACKWAY_COMPONENT(Animator, Behaviour)

 public:
  Animator();
  ~Animator() override;

  static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

  RuntimeAnimatorController* runtimeAnimatorController() const;
  // A new controller resets parameters, layers and states to the controller's defaults.
  void setRuntimeAnimatorController(RuntimeAnimatorController* controller);
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = std::isfinite(s) ? s : 1.0f; }

  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name);
  bool GetBool(int id);
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name);
  float GetFloat(int id);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name);
  int GetInteger(int id);
  // A trigger stays set until ResetTrigger (nothing consumes it: there are no transitions).
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  int layerCount();
  std::string GetLayerName(int layer);
  // -1 when no layer has the name.
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);

  // Starts a state by name or hash (short name or "Layer.State"). Layer -1 takes the first layer that has the
  // state. A normalised time of -Infinity keeps the state's time when it is already current and starts it
  // from 0 otherwise; any other value starts it there.
  // Leaves the recorder's playback mode. The animator keeps no recording, so the current state plays on.
  void StopPlayback() {}
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = Mathf::NegativeInfinity);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // Whether the layer has a state of that hash (short or full).
  bool HasState(int layer, int stateHash);

  // Advances every layer's state; the animation system calls it each frame with the frame's deltaTime.
  void Advance(float deltaTime);

  void Reflect(Fields& f) override;

 private:
  friend class AnimationSystem;
  struct Parameter {
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    float weight = 1;
    int state = -1;
    float normalizedTime = 0;
  };
  // Whether Advance moves the states on: enabled, on an active object of a scene (not a prefab asset).
  bool Advances() const;
  // Advance without that test.
  void AdvanceLayers(float deltaTime);
  void Bind();
  void PlayState(int hash, int layer, float normalizedTime, std::string_view name);
  void Ensure();
  Parameter* Find(int hash, AnimatorControllerParameterType type, std::string_view name, bool create);
  bool ValidLayer(int layer, const char* what);
  void WarnOnce(int key, const std::string& message);

  // What advancing reads first, together.
  const RuntimeAnimatorController* bound_ = nullptr;
  float speed_ = 1.0f;
  int systemIndex_ = -1;  // place in the animation area's list
  std::vector<LayerState> layers_;
  Ref<RuntimeAnimatorController> controller_;
  AnimationSystem* system_ = nullptr;
  std::vector<Parameter> parameters_;
  std::vector<int> warned_;
};

}  // namespace trackway
