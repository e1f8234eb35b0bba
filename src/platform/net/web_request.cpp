/*
 * Carries a request to the net worker and its results back. Sending fills a job with the settings
 * and hands it to the running engine's net system; once the worker has finished, the net system
 * calls Complete on the main thread. The net system holds the request weakly, so the caller must
 * keep the shared pointer until then or the results are dropped.
 */
#include "platform/net/web_request.h"

#include <algorithm>

#include "platform/net/net_system.h"

namespace trackway {

namespace {
constexpr const char* kNoEngine = "no running engine to send the request";

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The size test comes first because the three-iterator std::equal reads as many characters of b
  // as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
}  // namespace

void WebForm::AddField(std::string name, const std::string& value) {
  parts_.push_back({std::move(name), std::vector<uint8_t>(value.begin(), value.end()), {}, {}});
}

void WebForm::AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName,
                            std::string mimeType) {
  parts_.push_back({std::move(name), std::move(data), std::move(fileName), std::move(mimeType)});
}

WebRequest::WebRequest(std::string url, std::string method, WebRequestLimits limits)
    : url_(std::move(url)), method_(std::move(method)), limits_(limits) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method, WebRequestLimits limits) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(method), limits));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestLimits limits) {
  return Create(std::move(url), kGet, limits);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form, WebRequestLimits limits) {
  auto request = Create(std::move(url), kPost, limits);
  request->form_ = std::move(form);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::ReadLocalFile(const std::string& path, WebRequestLimits limits) {
  auto request = Create("file://" + path, kGet, limits);
  request->localFile_ = true;
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Send() {
  auto self = shared_from_this();
  if (sent_) return self;
  // Set before the engine lookup, so a request that failed for want of an engine is not sent again
  // by a later call.
  sent_ = true;
  NetSystem* net = NetSystem::Of(Engine::CurrentOrNull());
  if (!net) {
    error_ = kNoEngine;
    done_ = true;
    return self;
  }
  auto job = std::make_shared<HttpJob>();
  job->url = url_;
  job->method = method_;
  job->limits = limits_;
  job->hasForm = method_ == kPost;
  // The form is moved, not copied, which works because a request is sent once; the address and
  // method stay readable through their accessors.
  job->form = std::move(form_);
  job->localFile = localFile_;
  net->Submit(self, std::move(job));
  return self;
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
  // When a header occurs more than once, the first one received in the list wins.
  for (const auto& [key, value] : headers_)
    if (EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

void WebRequest::Complete(HttpJob& job) {
  // Moving empties the job's error, body and headers, so a job can complete one request once.
  error_ = std::move(job.error);
  responseCode_ = job.responseCode;
  body_ = std::move(job.body);
  headers_ = std::move(job.headers);
  done_ = true;
}

}  // namespace trackway
