/*
 * Runs HTTP jobs on one background thread that alone drives the transfers of a curl multi handle.
 * Submit puts a job in incoming_ under the mutex and wakes the thread; Run takes it out, Start
 * sets up its curl handle, and the callbacks fill in headers and body as data arrives. The job's
 * finished flag is stored last, with release order, so a reader that loads it with acquire order
 * sees the complete result. Only incoming_ and stop_ are shared under the mutex; active_ is used
 * by the worker thread alone.
 */
#include "platform/net/http_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "platform/text/ascii_case.h"

namespace trackway {

namespace {

constexpr const char* kUserAgent = "trackway/1.0";
constexpr const char* kCancelled = "the request was cancelled";
constexpr const char* kOverCap = "the response is larger than {} bytes";
constexpr const char* kSetupFailed = "the request could not be set up";
constexpr int kPollMs = 100;

// curl's global setup must come before other curl use, and call_once keeps several workers from
// repeating it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<HttpJob*>(user);
  size_t n = size * count;
  // The cap is inclusive: with a limit of 1000 and 900 bytes held, a chunk of 100 fits and one of
  // 101 ends the transfer.
  if (job->body.size() + n > job->limits.maxBytes) {
    job->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  job->body.insert(job->body.end(), data, data + n);
  return n;
}

std::string Trim(std::string s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && space(s[i])) ++i;
  return s.substr(i);
}

// Called by curl once per header line. It must return the full length, or curl aborts the
// transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<HttpJob*>(user);
  size_t n = size * count;
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    job->headers.clear();  // a new response (after a redirect): only the last one's headers count
    return n;
  }
  size_t colon = line.find(':');
  // Skips lines without a name, such as the blank line that ends the headers. Splitting at the
  // first colon keeps later ones in the value.
  if (colon != std::string::npos && colon > 0)
    job->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return n;
}

}  // namespace

HttpWorker::HttpWorker() {
  GlobalInit();
  multi_ = curl_multi_init();
  // The thread starts last because Run reads multi_ right away.
  thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Cuts a running poll short so the join need not wait out its timeout. The multi handle may go
  // only after the join, as Run uses it to the end.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Submit(std::shared_ptr<HttpJob> job) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  // Without the wakeup, a new job could sit until the current poll ends, up to kPollMs.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

const char* HttpWorker::RedirectProtocols(const std::string& url) {
  return StartsWithIgnoreCase(url, "https:") ? "https" : "http,https";
}

void HttpWorker::Start(const std::shared_ptr<HttpJob>& job) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    job->error = kSetupFailed;
    job->finished.store(true, std::memory_order_release);
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
  // Keeps curl from using signals for timeouts, which is needed when it runs in a threaded
  // program.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job->limits.timeoutMs));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job->limits.connectTimeoutMs));
  // Lets curl refuse a response by its announced size; OnBody counts what really arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  // The callbacks get a raw pointer; the shared pointer in active_ keeps the job alive during the
  // transfer.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
  if (job->localFile) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "file");
  } else {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may keep or raise the protection of the first address, never lower it.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(job->url));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, job->limits.maxRedirects > 0 ? 1L : 0L);
    // Clamped because curl takes -1 as unlimited redirects.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job->limits.maxRedirects)));
  }
  if (job->method == WebRequest::kHead) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (job->hasForm) {
    // A form makes curl send a POST, whatever the job's method, unless it was HEAD.
    curl_mime* mime = curl_mime_init(easy);
    for (const WebForm::Part& part : job->form.parts()) {
      curl_mimepart* p = curl_mime_addpart(mime);
      curl_mime_name(p, part.name.c_str());
      curl_mime_data(p, reinterpret_cast<const char*>(part.data.data()), part.data.size());
      if (!part.fileName.empty()) {
        curl_mime_filename(p, part.fileName.c_str());
        curl_mime_type(p, part.mimeType.c_str());
      }
    }
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
    // Parked on the handle so that release can free it; jobs without a form leave this pointer
    // null.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, mime);
  } else if (job->method != WebRequest::kGet) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, job->method.c_str());
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  active_.emplace_back(easy, job);
}

void HttpWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  // The form is fetched before the cleanup destroys the handle that holds its pointer, and freed
  // after it, when curl no longer refers to it.
  auto release = [multi](CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    char* mime = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &mime);
    curl_easy_cleanup(easy);
    if (mime) curl_mime_free(reinterpret_cast<curl_mime*>(mime));
  };
  while (true) {
    std::vector<std::shared_ptr<HttpJob>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      fresh.swap(incoming_);
    }
    // Done outside the lock, so Submit does not wait for curl's setup.
    for (const auto& job : fresh) Start(job);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      auto it =
          std::find_if(active_.begin(), active_.end(), [easy](const auto& a) { return a.first == easy; });
      if (it == active_.end()) continue;
      // Copied before the erase, which drops the reference held by active_.
      std::shared_ptr<HttpJob> job = it->second;
      active_.erase(it);
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      // An HTTP error status is not a failed transfer: a 404 gives responseCode 404 and leaves
      // error untouched.
      job->responseCode = code;
      // Tested first because OnBody's abort reaches here as a plain write error. The partial body
      // is dropped here, while other failures keep what had arrived.
      if (job->overCap || result == CURLE_FILESIZE_EXCEEDED) {
        job->error = fmt::format(fmt::runtime(kOverCap), job->limits.maxBytes);
        job->body.clear();
      } else if (result != CURLE_OK) {
        job->error = curl_easy_strerror(result);
      }
      release(easy);
      // Comes after release, so no callback can touch the job once it is marked finished.
      job->finished.store(true, std::memory_order_release);
    }
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // Transfers still running at the stop are closed and marked finished with an error, so whoever
  // watches the flag does not wait forever.
  for (auto& [easy, job] : active_) {
    release(static_cast<CURL*>(easy));
    job->error = kCancelled;
    job->finished.store(true, std::memory_order_release);
  }
  active_.clear();
}

}  // namespace trackway
