/*
 * Serves canned or computed HTTP answers to tests over the loopback interface. The accept thread
 * starts one thread per connection, which parses requests in turn, records each one and answers it
 * from a handler, a route or a 404. One mutex guards the routes, the record and the list of open
 * sockets, since tests and server threads use them at the same time. Destruction wakes every
 * blocked thread before joining it.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace trackway::testing {

namespace {

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return, where a signal could end the test program.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

HttpTestServer::HttpTestServer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listen_ < 0) throw std::runtime_error("test server: no socket");
  int yes = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which is read back below, so servers can run side
  // by side.
  addr.sin_port = 0;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, once the listening socket and the port are ready for the thread to use.
  acceptor_ = std::thread([this] { Accept(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a hanging connection cannot miss the wake-up between testing the
    // flag and going to sleep.
    stop_ = true;
    // Shutting the sockets down ends any recv or send that a connection thread is blocked in;
    // without this the joins could wait forever.
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  ::shutdown(listen_, SHUT_RDWR);
  // The accept thread goes first because it adds to connections_; after that the list no longer
  // changes. The lock is not held here, since each connection thread needs it to finish.
  acceptor_.join();
  for (auto& t : connections_) t.join();
  ::close(listen_);
}

std::string HttpTestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::Route(const std::string& path, Response response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

void HttpTestServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[path] = std::move(handler);
}

std::vector<HttpTestServer::Received> HttpTestServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int HttpTestServer::Count(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(received_.begin(), received_.end(), [&](const Received& r) {
    return r.method == method && r.path == path;
  }));
}

void HttpTestServer::Accept() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 50 ms limit makes the loop look at the stop flag regularly even when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // Checked again under the lock: a socket added after the destructor went through the list
    // would never be shut down.
    if (stop_) {
      ::close(fd);
      break;
    }
    openFds_.push_back(fd);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void HttpTestServer::Serve(int fd) {
  // Outlives a single request, because one recv may already bring the start of the next request on
  // the same connection.
  std::string buffer;
  char chunk[4096];
  while (!stop_) {
    size_t end = buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      continue;
    }
    std::string head = buffer.substr(0, end);
    size_t bodyLength = 0;
    {
      std::string lower = head;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      size_t at = lower.find("content-length:");
      // 15 is the length of "content-length:"; stoul skips the space that follows it.
      if (at != std::string::npos) bodyLength = std::stoul(lower.substr(at + 15));
    }
    while (buffer.size() < end + 4 + bodyLength) {
      ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    // The peer may close before the whole body has arrived, so the positions are limited to what
    // the buffer holds.
    std::string requestBody = buffer.substr(std::min(buffer.size(), end + 4), bodyLength);
    buffer.erase(0, std::min(buffer.size(), end + 4 + bodyLength));
    std::string method = head.substr(0, head.find(' '));
    size_t pathStart = head.find(' ') + 1;
    std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    Response response;
    Handler handler;
    const Received request{method, path, requestBody, head};
    {
      std::lock_guard lock(mutex_);
      // Recorded before answering, so requests that hang or are cut off are counted too.
      received_.push_back(request);
      auto it = routes_.find(path);
      // A handler wins over a fixed route for the same path.
      if (auto h = handlers_.find(path); h != handlers_.end())
        handler = h->second;
      else if (it != routes_.end())
        response = it->second;
      else
        response.status = 404;
    }
    // Called on a copy and without the lock, so a handler may block or call the server's own
    // methods.
    if (handler) response = handler(request);
    if (response.hang) {
      std::unique_lock lock(mutex_);
      stopped_.wait(lock, [this] { return stop_.load(); });
      break;
    }
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (response.streamBytes > 0) {
      // With no length given, the client knows the end of the body only by the connection closing.
      out += "Connection: close\r\n\r\n";
      if (!SendAll(fd, out)) break;
      std::string block(64 * 1024, 'x');
      for (size_t sent = 0; sent < response.streamBytes && !stop_; sent += block.size())
        if (!SendAll(fd, block)) break;
      break;
    }
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n\r\n";
    // An answer to HEAD states the length of the body but must not contain it.
    if (method != "HEAD") out += response.body;
    if (!SendAll(fd, out)) break;
  }
  std::lock_guard lock(mutex_);
  // Removed from the list under the same lock that covers the close, so the destructor cannot shut
  // down a descriptor number that has since been reused.
  std::erase(openFds_, fd);
  ::close(fd);
}

}  // namespace trackway::testing
