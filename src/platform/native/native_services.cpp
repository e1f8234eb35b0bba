#include "platform/native/native_services.h"

namespace trackway {

NativeServices* NativeServices::Of(Engine* engine) {
  return engine ? engine->GetModule<NativeServices>() : nullptr;
}

void NativeServices::OnFrameStart() {
  std::vector<std::function<void()>> now;
  now.swap(pending_);
  for (auto& deliver : now) {
    Engine::Current().SafeCall(nullptr, "native result", deliver);
  }
}

void InstallNative(Engine& engine) { engine.AddModule(std::make_unique<NativeServices>()); }

}  // namespace trackway
