#pragma once
// Empty components that only mark objects of a scene. A LoadHiddenMarker marks an object that exists for
// building the level only (guides, previews): the level load deactivates it.
#include "platform/core/mono_behaviour.h"

namespace trackway {

class EmptyMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(EmptyMarker, MonoBehaviour)
};

class LoadHiddenMarker : public EmptyMarker {
  TRACKWAY_COMPONENT(LoadHiddenMarker, EmptyMarker)
};

}  // namespace trackway
