#pragma once
// The engine module that makes the engine's teardown wait for the particle jobs still in flight: the
// teardown clears every object's handle before any destructor runs, and a running job reads the live
// manager, its systems and their objects through such handles.
#include "platform/core/engine.h"

namespace trackway {

class ParticleJobTeardown : public EngineModule {
 public:
  void OnTearDown() override;
  // Adds the module to the engine once.
  static void InstallIn(Engine& engine);
};

}  // namespace trackway
