#pragma once
// Keeps the player's progress in step across devices through one document in the cloud key-value store: the
// two calls the run makes of it, which do nothing (no document is built, stored or merged).
#include "platform/core/mono_behaviour.h"

namespace trackway {

class CloudProgressSync : public MonoBehaviour {
  TRACKWAY_COMPONENT(CloudProgressSync, MonoBehaviour)

 public:
  // The component that woke last, or null.
  static CloudProgressSync* Instance() { return instance_.get(); }

  // Stores the document built from local progress (unless cloud sync is switched off).
  void Push() {}
  // Asks the store for the document; the merge follows the answer (unless cloud sync is switched off).
  void Pull() {}

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<CloudProgressSync> instance_;
};

}  // namespace trackway
