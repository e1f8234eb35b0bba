#pragma once
// The base of game scripts: life-cycle messages, coroutines, invokes and messages by name.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace trackway {

class Collider;
class Collision;

class MonoBehaviour : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MonoBehaviour";
  const char* typeName() const override { return kTypeName; }
  MonoBehaviour() { monoBehaviour_ = true; }
  ~MonoBehaviour() override;

  // The component as a MonoBehaviour, or null when it is none: a flag read, where a cast would walk the
  // type's bases.
  static MonoBehaviour* Of(Component* c) {
    return c && c->monoBehaviour_ ? static_cast<MonoBehaviour*>(c) : nullptr;
  }

  // Life cycle. Awake and OnEnable run when the object is created active (or first activated); Start before
  // the first Update; OnDisable and OnDestroy when it goes.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics callbacks (sent by the physics area).
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Messages by name (SendMessage, Invoke by name): return true when the name was handled.
  virtual bool OnMessage(const std::string& /*name*/, const std::any& /*arg*/) { return false; }

  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  // Calls fn after the delay in scaled seconds (and then every rate seconds for a repeating invoke).
  void Invoke(const std::string& name, std::function<void()> fn, float delay);
  // Calls OnMessage(name) on this behaviour after the delay.
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
  void InvokeRepeating(const std::string& name, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  void HandleEnabledChanged(bool nowActive) override;

 private:
  friend class Engine;
  friend class GameObject;
  friend struct CoroutineState;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waiting in the engine's list of behaviours to start
  bool enabledSent_ = false;  // OnEnable sent and no OnDisable since
  std::vector<CoroutineHandle> coroutines_;
};

}  // namespace trackway
