#pragma once
// An Animator's content: its parameters, layers and states with their nominal lengths, shipped as
// content/resources/PATH.controller.json:
//   {"parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Land", "type": "Bool"}, ...],
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Ride",
//                "states": [{"name": "Ride", "length": 1.0, "speed": 1, "loop": true, "tag": ""}, ...]},
//                ...]}
// Parameter types are "Float", "Int", "Bool" and "Trigger"; a state's length is in seconds (1 when left out).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/storage/resources.h"

namespace trackway {

// The engine's name hash of states, layers and parameters (CRC-32 of the UTF-8 text, as an int).
int AnimatorNameHash(std::string_view name);

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorStateDefinition {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "Layer.State"
  float length = 1.0f;
  float speed = 1.0f;
  bool loop = false;
  std::string tag;
  int tagHash = 0;
};

struct AnimatorLayerDefinition {
  std::string name;
  float defaultWeight = 1.0f;
  int defaultState = 0;  // index into states, -1 when the layer has none
  std::vector<AnimatorStateDefinition> states;
};

class RuntimeAnimatorController : public Object {
 public:
  static constexpr const char* kTypeName = "RuntimeAnimatorController";

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayerDefinition>& layers() const { return layers_; }
  // Builds the controller from its resource form; throws ContentError naming what is wrong.
  void ReadJson(const Json& doc);
  // For controllers made in code.
  void AddParameter(const std::string& name, AnimatorControllerParameterType type);
  // Adds a layer and returns its index.
  int AddLayer(const std::string& name, float defaultWeight = 1.0f);
  // Adds a state to a layer (the first state of a layer is its default).
  void AddState(int layer, const std::string& name, float length, bool loop = false, float speed = 1.0f);

 private:
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorLayerDefinition> layers_;
};

// Resources::Load of a controller: null (with an error logged) when missing or malformed.
template <>
RuntimeAnimatorController* Resources::Load<RuntimeAnimatorController>(const std::string& path);

}  // namespace trackway
