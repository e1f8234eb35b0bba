/*
 * Keeps an Animator's parameter values and, for each layer, the current state and its normalised
 * time. Definitions stay in the controller, while Bind copies the defaults into parameters_ and
 * layers_, whose layer indices match the controller's. Most calls go through Ensure first, so a
 * controller that arrived by Reflect is bound on first use. Parameters are found by name hash in
 * Find, states in PlayState, and AdvanceLayers moves time on. Misuse is logged once per key and
 * otherwise ignored.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animation_system.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

namespace {

using Type = AnimatorControllerParameterType;

const char* TypeName(Type t) {
  switch (t) {
    case Type::Float: return "Float";
    case Type::Int: return "Int";
    case Type::Bool: return "Bool";
    case Type::Trigger: return "Trigger";
  }
  return "?";
}

// Calls made by id have no name to show, so the message falls back to the hash.
std::string Label(int hash, std::string_view name) {
  return name.empty() ? fmt::format("Hash {}", hash) : std::string(name);
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // One hash serves both forms: "Run" can match the short name and "Base Layer.Run" the full path.
  int h = AnimatorNameHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorNameHash(tag) == tagHash; }

Animator::Animator() {
  system_ = AnimationSystem::Of(Engine::CurrentOrNull());
  if (system_) system_->Register(this);
}

Animator::~Animator() {
  if (system_) system_->Unregister(this);
}

void Animator::Reflect(Fields& f) {
  Super::Reflect(f);
  f("controller", controller_);
  f("speed", speed_);
  // The same rule as setSpeed: a non-finite speed would spoil the normalised time of every layer
  // it is multiplied into.
  if (f.reading() && !std::isfinite(speed_)) speed_ = 1.0f;
}

RuntimeAnimatorController* Animator::runtimeAnimatorController() const { return controller_.get(); }

void Animator::setRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  controller_ = controller;
  // Binds even when the controller is the same one, so setting it again resets parameters, weights
  // and states.
  Bind();
}

// Detects a changed controller by address. Call it before using parameters_, layers_ or bound_,
// since Reflect replaces controller_ without binding.
void Animator::Ensure() {
  if (controller_.get() != bound_) Bind();
}

// Drops all current values, including parameters stored while there was no controller, and forgets
// past warnings so that the new controller can report its own.
void Animator::Bind() {
  bound_ = controller_.get();
  parameters_.clear();
  layers_.clear();
  warned_.clear();
  if (!bound_) return;
  for (const auto& p : bound_->parameters()) {
    Parameter out;
    out.hash = p.nameHash;
    out.type = p.type;
    out.f = p.defaultFloat;
    out.i = p.defaultInt;
    out.b = p.defaultBool;
    parameters_.push_back(out);
  }
  // Each layer starts in its default state at time 0; a default of -1 leaves it without a state.
  for (const auto& l : bound_->layers()) layers_.push_back({l.defaultWeight, l.defaultState, 0.0f});
}

void Animator::WarnOnce(int key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogWarning("Animator on {}: {}", gameObject() ? gameObject()->name() : name(), message);
}

// Returns the parameter with this hash, or null when its type does not fit or it is missing and
// may not be created. Setters pass create as true and getters as false. The pointer goes into
// parameters_, so use it before the next Find or Bind, either of which can move or clear the
// entries.
Animator::Parameter* Animator::Find(int hash, Type type, std::string_view name, bool create) {
  Ensure();
  for (Parameter& p : parameters_) {
    if (p.hash != hash) continue;
    // A trigger reads as a bool.
    bool compatible = p.type == type || (!create && type == Type::Bool && p.type == Type::Trigger);
    if (compatible) return &p;
    WarnOnce(hash, fmt::format("parameter '{}' is a {}, not a {}", Label(hash, name), TypeName(p.type),
                               TypeName(type)));
    return nullptr;
  }
  // A controller fixes the set of parameters, so an unknown one is an error even for a setter.
  if (bound_) {
    WarnOnce(hash, fmt::format("parameter '{}' does not exist", Label(hash, name)));
    return nullptr;
  }
  // In the free store, reading an unknown parameter adds nothing and the getter returns its
  // default. The first setter creates the entry and fixes its type.
  if (!create) return nullptr;
  Parameter p;
  p.hash = hash;
  p.type = type;
  parameters_.push_back(p);
  return &parameters_.back();
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Find(StringToHash(name), Type::Bool, name, true)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Find(id, Type::Bool, {}, true)) p->b = value;
}
bool Animator::GetBool(std::string_view name) {
  Parameter* p = Find(StringToHash(name), Type::Bool, name, false);
  return p && p->b;
}
bool Animator::GetBool(int id) {
  Parameter* p = Find(id, Type::Bool, {}, false);
  return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Find(StringToHash(name), Type::Float, name, true)) p->f = value;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Find(id, Type::Float, {}, true)) p->f = value;
}
float Animator::GetFloat(std::string_view name) {
  Parameter* p = Find(StringToHash(name), Type::Float, name, false);
  return p ? p->f : 0.0f;
}
float Animator::GetFloat(int id) {
  Parameter* p = Find(id, Type::Float, {}, false);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Find(StringToHash(name), Type::Int, name, true)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
  if (Parameter* p = Find(id, Type::Int, {}, true)) p->i = value;
}
int Animator::GetInteger(std::string_view name) {
  Parameter* p = Find(StringToHash(name), Type::Int, name, false);
  return p ? p->i : 0;
}
int Animator::GetInteger(int id) {
  Parameter* p = Find(id, Type::Int, {}, false);
  return p ? p->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // Triggers share the b field with bools, which is what lets GetBool read them.
  if (Parameter* p = Find(StringToHash(name), Type::Trigger, name, true)) p->b = true;
}
void Animator::SetTrigger(int id) {
  if (Parameter* p = Find(id, Type::Trigger, {}, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  // In the free store this creates a cleared trigger if none exists, so a later SetBool with the
  // same name is refused.
  if (Parameter* p = Find(StringToHash(name), Type::Trigger, name, true)) p->b = false;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id, Type::Trigger, {}, true)) p->b = false;
}

// Checks a layer index after binding. Without a controller layers_ is empty and every index fails,
// so a caller that gets true can read bound_ without a null test.
bool Animator::ValidLayer(int layer, const char* what) {
  Ensure();
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  // The key leaves out the calling method, so a bad layer is reported once, by whichever method
  // meets it first. Layer 3 gives the key 0x5A5A0003.
  WarnOnce(layer ^ 0x5A5A0000,
           fmt::format("{}: there is no layer {} ({} layers)", what, layer, layers_.size()));
  return false;
}

int Animator::layerCount() {
  Ensure();
  return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) {
  if (!ValidLayer(layer, "GetLayerName")) return {};
  return bound_->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) {
  Ensure();
  if (!bound_) return -1;
  const auto& ls = bound_->layers();
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i].name == name) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0.0f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!ValidLayer(layer, "SetLayerWeight")) return;
  // Weights are not clamped to 0..1. They are only stored and returned; AdvanceLayers does not
  // read them.
  layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? weight : 0.0f;
}

bool Animator::HasState(int layer, int stateHash) {
  if (!ValidLayer(layer, "HasState")) return false;
  for (const auto& s : bound_->layers()[static_cast<size_t>(layer)].states)
    if (s.shortNameHash == stateHash || s.fullPathHash == stateHash) return true;
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  PlayState(stateNameHash, layer, normalizedTime, {});
}

// Shared by both Play overloads; name serves only the messages. The state is looked up before
// anything is written, so a failed call leaves every layer as it was.
void Animator::PlayState(int hash, int layer, float normalizedTime, std::string_view name) {
  Ensure();
  if (!bound_) {
    WarnOnce(hash, fmt::format("state '{}' cannot play: the Animator has no controller", Label(hash, name)));
    return;
  }
  const auto& defs = bound_->layers();
  auto search = [&](size_t l) {
    const auto& states = defs[l].states;
    for (size_t k = 0; k < states.size(); ++k)
      if (states[k].shortNameHash == hash || states[k].fullPathHash == hash) return static_cast<int>(k);
    return -1;
  };
  int foundLayer = -1, foundState = -1;
  if (layer == -1) {
    // Stops at the first layer with a match, so a short name used in several layers starts only in
    // the lowest one.
    for (size_t l = 0; l < defs.size() && foundState < 0; ++l)
      if ((foundState = search(l)) >= 0) foundLayer = static_cast<int>(l);
  } else if (ValidLayer(layer, "Play")) {
    foundState = search(static_cast<size_t>(layer));
    foundLayer = layer;
  } else {
    // ValidLayer has already logged the bad index, so no second warning about the state follows.
    return;
  }
  if (foundState < 0) {
    WarnOnce(hash, fmt::format("state '{}' could not be found", Label(hash, name)));
    return;
  }
  LayerState& ls = layers_[static_cast<size_t>(foundLayer)];
  // Negative infinity is the default argument, which makes repeated Play calls harmless: a state
  // at 0.4 stays at 0.4. Passing 0.25 moves it to 0.25 even when it is current, while NaN or
  // positive infinity starts it at 0.
  if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
    if (ls.state != foundState) {
      ls.state = foundState;
      ls.normalizedTime = 0.0f;
    }
  } else {
    ls.state = foundState;
    ls.normalizedTime = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  AnimatorStateInfo info;
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return info;
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  // A layer without states gives the default info, the same result as a bad layer.
  if (ls.state < 0) return info;
  const auto& s = bound_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.shortNameHash;
  info.nameHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = ls.normalizedTime;
  info.length = s.length;
  // This is the state's own speed; the Animator's speed is not multiplied in.
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

// The animation system caches this answer until the structure version or its list of animators
// changes.
bool Animator::Advances() const { return gameObject() && !gameObject()->isAsset() && isActiveAndEnabled(); }

void Animator::Advance(float deltaTime) {
  if (Advances()) AdvanceLayers(deltaTime);
}

void Animator::AdvanceLayers(float deltaTime) {
  Ensure();
  if (!bound_) return;
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerState& ls = layers_[l];
    if (ls.state < 0) continue;
    const auto& s = bound_->layers()[l].states[static_cast<size_t>(ls.state)];
    // With deltaTime 0.5, Animator speed 1, state speed 2 and length 4 this adds 0.25. A negative
    // speed runs time backwards. The loop flag is not used here, so any state counts on past 1.
    // The length is above 0 because both AddState and ReadJson ensure it.
    ls.normalizedTime += deltaTime * speed_ * s.speed / s.length;
  }
}

}  // namespace trackway
