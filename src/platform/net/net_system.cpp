#include "platform/net/net_system.h"

namespace trackway {

NetSystem::~NetSystem() {
  worker_.reset();  // joins the worker before the jobs go
  inFlight_.clear();
}

NetSystem* NetSystem::Of(Engine* engine) { return engine ? engine->GetModule<NetSystem>() : nullptr; }

void NetSystem::Submit(const std::shared_ptr<WebRequest>& request, std::shared_ptr<HttpJob> job) {
  if (!worker_) worker_ = std::make_unique<HttpWorker>();
  inFlight_.emplace_back(request, job);
  worker_->Submit(std::move(job));
}

void NetSystem::OnFrameStart() {
  // Completing a request may resume nothing here (coroutines resume after Update), so the list is stable.
  std::vector<std::pair<std::shared_ptr<WebRequest>, std::shared_ptr<HttpJob>>> finished;
  std::erase_if(inFlight_, [&](const auto& entry) {
    if (!entry.second->finished.load(std::memory_order_acquire)) return false;
    if (auto request = entry.first.lock()) finished.emplace_back(std::move(request), entry.second);
    return true;
  });
  for (auto& [request, job] : finished) request->Complete(*job);
}

void InstallNet(Engine& engine) { engine.AddModule(std::make_unique<NetSystem>()); }

}  // namespace trackway
