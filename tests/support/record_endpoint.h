#pragma once
// A web endpoint for record images on 127.0.0.1, speaking the save storage's form protocol: it keeps byte
// images per user, file name and tag, answers a download with the stored image (a whole file: every tag's
// image, one after the other), removes on delete, lists a file's tags on a query, and reports failures with
// the five two-character server codes. Users are added with their password; a form must carry the password's
// digest. Answers can be held back to keep requests in flight.
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/http_test_server.h"

namespace trackway::testing {

class RecordEndpoint {
 public:
  static constexpr const char* kPath = "/savekit";

  RecordEndpoint();
  ~RecordEndpoint();

  // The endpoint's address (plain http on the loopback interface).
  std::string url() const { return server_.url(kPath); }
  void AddUser(const std::string& name, const std::string& password);
  // Every answer is this text (a server code, say) until set back to empty.
  void ForceAnswer(std::string answer);
  // While held, requests wait for Release before they are answered.
  void Hold();
  void Release();
  // How many requests are waiting while held.
  int waiting() const;

  // The fields of every form received, in order (binary data as its bytes).
  std::vector<std::map<std::string, std::string>> forms() const;
  std::vector<HttpTestServer::Received> received() const { return server_.received(); }
  // The image stored for a user's file and tag (empty when none).
  std::string Stored(const std::string& user, const std::string& file, const std::string& tag) const;

 private:
  HttpTestServer::Response Answer(const HttpTestServer::Received& request);

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool hold_ = false;
  bool closing_ = false;
  int waiting_ = 0;
  std::string forced_;
  std::map<std::string, std::string> digests_;                       // user -> password digest
  std::map<std::string, std::map<std::string, std::string>> files_;  // user/file -> tag -> image
  std::vector<std::map<std::string, std::string>> forms_;
  HttpTestServer server_;  // last: it stops (and joins its threads) before the state above goes
};

}  // namespace trackway::testing
