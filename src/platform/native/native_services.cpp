/*
 * Holds callbacks until their frame comes: DeliverAfter stamps each with a due frame counted from
 * frame_, and OnFrameStart takes out the due ones and runs them before the cloud store's own frame
 * start.
 */
#include "platform/native/native_services.h"

#include <algorithm>

#include "platform/native/cloud_key_value_store.h"
#include "platform/native/game_center.h"

namespace trackway {

NativeServices::NativeServices()
    : cloudStore(std::make_unique<CloudKeyValueStore>()), gameCenter(std::make_unique<GameCenterState>()) {}

NativeServices::~NativeServices() = default;

NativeServices* NativeServices::Of(Engine* engine) {
  return engine ? engine->GetModule<NativeServices>() : nullptr;
}

void NativeServices::DeliverAfter(int frames, std::function<void()> result) {
  // With frame_ at 7, delays of 0 and 1 both give due frame 8; a delay of 3 gives 10.
  pending_.push_back({frame_ + std::max(frames, 1), std::move(result)});
}

void NativeServices::OnFrameStart() {
  ++frame_;
  // Results due now, in the order they were queued; those they queue wait for a later frame.
  std::vector<Pending> due;
  // Waiting entries move to the front; the due tail is cut off before any callback can grow
  // pending_.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [this](const Pending& p) { return p.dueFrame > frame_; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (Pending& p : due) Engine::Current().SafeCall(nullptr, "native result", p.deliver);
  if (cloudStore) cloudStore->OnFrameStart();
}

void InstallNative(Engine& engine) { engine.AddModule(std::make_unique<NativeServices>()); }

}  // namespace trackway
