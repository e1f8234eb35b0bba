#pragma once
// The net area of one engine: its worker and the requests in flight. At the start of every frame the requests
// whose transfer has finished are completed on the main thread.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/http_worker.h"

namespace trackway {

class NetSystem final : public EngineModule {
 public:
  NetSystem() = default;
  ~NetSystem() override;
  static NetSystem* Of(Engine* engine);

  void Submit(const std::shared_ptr<WebRequest>& request, std::shared_ptr<HttpJob> job);
  void OnFrameStart() override;
  size_t inFlight() const { return inFlight_.size(); }

 private:
  std::unique_ptr<HttpWorker> worker_;
  std::vector<std::pair<std::weak_ptr<WebRequest>, std::shared_ptr<HttpJob>>> inFlight_;
};

void InstallNet(Engine& engine);

}  // namespace trackway
