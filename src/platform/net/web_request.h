#pragma once
// Web requests: header requests with a method, plain downloads and form posts. A request runs on the net
// worker and completes on the main thread at the start of a later frame, so a slow server never stalls a
// frame; a coroutine waits with `co_await request->Send();`. Every request has a total timeout, a cap on the
// bytes of its response and a small number of redirects (never from https to http). Only http and https are
// spoken, except for local file reads (ReadLocalFile).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trackway {

struct WebRequestLimits {
  int timeoutMs = 10000;
  int connectTimeoutMs = 5000;
  size_t maxBytes = 8u << 20;
  int maxRedirects = 3;
};

// The fields and files of a form post (multipart/form-data).
class WebForm {
 public:
  struct Part {
    std::string name;
    std::vector<uint8_t> data;
    std::string fileName;  // empty: a plain field
    std::string mimeType;
  };
  void AddField(std::string name, const std::string& value);
  void AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName = "file.dat",
                     std::string mimeType = "application/octet-stream");
  const std::vector<Part>& parts() const { return parts_; }

 private:
  std::vector<Part> parts_;
};

struct HttpJob;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static constexpr const char* kGet = "GET";
  static constexpr const char* kHead = "HEAD";
  static constexpr const char* kPost = "POST";

  // A request with the given method; the body of a HEAD request is not read.
  static std::shared_ptr<WebRequest> Create(std::string url, std::string method = kGet,
                                            WebRequestLimits limits = {});
  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestLimits limits = {});
  static std::shared_ptr<WebRequest> Post(std::string url, WebForm form, WebRequestLimits limits = {});
  // Reads a file of the local disk through the same worker (no network).
  static std::shared_ptr<WebRequest> ReadLocalFile(const std::string& path, WebRequestLimits limits = {});

  ~WebRequest();

  // Hands the request to the worker of the running engine (once); returns the request for co_await. Without a
  // running engine the request completes at once with an error.
  std::shared_ptr<WebRequest> Send();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

  // ---- results, valid once done ----
  bool isDone() const { return done_; }
  // The transport's error ("" when a response arrived): timeouts, refused connections, a response over the
  // byte cap, too many redirects.
  const std::string& error() const { return error_; }
  // The HTTP status of the last response (0 when none arrived).
  long responseCode() const { return responseCode_; }
  // No transport error and a 2xx status (a local file read: no error).
  bool succeeded() const {
    return done_ && error_.empty() && (localFile_ || (responseCode_ >= 200 && responseCode_ < 300));
  }
  const std::vector<uint8_t>& bytes() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  // The headers of the last response, names as sent.
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return headers_; }
  // A header by name (ASCII case-insensitive); none when absent.
  std::optional<std::string> GetResponseHeader(const std::string& name) const;

  // Used by the net area when the worker has finished the request.
  void Complete(HttpJob& job);

 private:
  WebRequest(std::string url, std::string method, WebRequestLimits limits);

  std::string url_;
  std::string method_;
  WebRequestLimits limits_;
  WebForm form_;
  bool localFile_ = false;
  bool sent_ = false;
  bool done_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::vector<uint8_t> body_;
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace trackway
