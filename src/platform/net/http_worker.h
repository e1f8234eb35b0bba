#pragma once
// The net worker: one thread that runs every transfer of an engine through libcurl's multi interface. Jobs go
// in from the main thread; the worker fills their results and raises their finished flag, which the main
// thread polls (the net system) to complete the request.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/web_request.h"

namespace trackway {

struct HttpJob {
  // ---- set by the main thread before submission ----
  std::string url;
  std::string method;
  WebRequestLimits limits;
  WebForm form;
  bool hasForm = false;
  bool localFile = false;
  // ---- written by the worker, read by the main thread after `finished` ----
  std::string error;
  long responseCode = 0;
  std::vector<uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool overCap = false;
  std::atomic<bool> finished{false};
};

class HttpWorker {
 public:
  HttpWorker();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  void Submit(std::shared_ptr<HttpJob> job);
  // The protocols a redirect from the address may go to: from https (in any case of letters) only https, so
  // that a redirect keeps or raises the protection of the first address, never lowers it.
  static const char* RedirectProtocols(const std::string& url);

 private:
  void Run();
  void Start(const std::shared_ptr<HttpJob>& job);

  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpJob>> incoming_;
  bool stop_ = false;
  void* multi_ = nullptr;                                           // CURLM*
  std::vector<std::pair<void*, std::shared_ptr<HttpJob>>> active_;  // CURL* and its job
  std::thread thread_;
};

}  // namespace trackway
