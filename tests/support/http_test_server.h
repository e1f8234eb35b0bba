#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web requests: routes by path, each answering with a
// status, headers and a body, or hanging until the server stops, or streaming a large body. Every request it
// received is kept (method and path). One thread accepts, one thread serves each connection.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace trackway::testing {

class HttpTestServer {
 public:
  struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool hang = false;       // accept the request and never answer
    size_t streamBytes = 0;  // > 0: send this many bytes of body (no Content-Length), slowly enough to cut
  };
  struct Received {
    std::string method;
    std::string path;
    std::string body;
    std::string head;  // the request line and headers
  };
  // Answers the requests of one path; called on the connection's thread, outside the server's lock.
  using Handler = std::function<Response(const Received&)>;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string url(const std::string& path) const;
  void Route(const std::string& path, Response response);
  void Handle(const std::string& path, Handler handler);
  std::vector<Received> received() const;
  // How many requests with this method asked for this path.
  int Count(const std::string& method, const std::string& path) const;

 private:
  void Accept();
  void Serve(int fd);

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<std::string, Response> routes_;
  std::map<std::string, Handler> handlers_;
  std::vector<Received> received_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  std::vector<int> openFds_;
};

}  // namespace trackway::testing
