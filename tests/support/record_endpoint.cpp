/*
 * Answers save requests from in-memory maps, so a test can check both what was sent and what is
 * stored. The constructor binds Answer to the test server; Answer parses and records the form,
 * waits while the endpoint is held, then works through a forced answer, the required fields, the
 * account and the action, in that order. One mutex guards all the state that the server's handlers
 * and the test share. Users have to be added before their requests can pass the account check.
 */
#include "support/record_endpoint.h"

#include <algorithm>

#include "storage/save_kit_cipher.h"
#include "storage/storage_config.h"

namespace trackway::testing {

namespace web = trackway::storage_config::web;

namespace {

// Brings the MD5 text to lower case without dashes, because Answer compares it with the form's
// password field as plain text. A form whose digest is written in another style does not match.
std::string Digest(const std::string& password) {
  std::string d = SaveKitMd5::HashString(password);
  std::erase(d, '-');
  std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::tolower(c); });
  return d;
}

std::string Code(size_t i) { return std::string(web::kServerCodes[i].code); }

// The fields of a multipart/form-data body; empty when the body is not one.
std::map<std::string, std::string> ParseForm(const std::string& head, const std::string& body) {
  std::map<std::string, std::string> fields;
  const size_t at = head.find("boundary=");
  if (at == std::string::npos) return fields;
  // The value starts 9 characters on, after "boundary=", and ends at a line break or semicolon.
  // When neither follows, the count is huge and substr stops at the end of the head.
  std::string boundary = head.substr(at + 9, head.find_first_of("\r\n;", at + 9) - (at + 9));
  if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.size() - 2);
  const std::string delimiter = "--" + boundary;
  size_t pos = body.find(delimiter);
  while (pos != std::string::npos) {
    pos += delimiter.size();
    // Two dashes right after a delimiter mark the closing one, so no further part follows.
    if (body.compare(pos, 2, "--") == 0) break;
    pos += 2;  // CRLF after the delimiter
    const size_t headersEnd = body.find("\r\n\r\n", pos);
    if (headersEnd == std::string::npos) break;
    const std::string partHead = body.substr(pos, headersEnd - pos);
    // The search includes the line break before the delimiter, so that break stays out of the
    // value while line breaks inside binary data are kept. A part with no delimiter after it is
    // dropped.
    const size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
    if (next == std::string::npos) break;
    const size_t nameAt = partHead.find("name=\"");
    if (nameAt != std::string::npos) {
      const std::string name = partHead.substr(nameAt + 6, partHead.find('"', nameAt + 6) - (nameAt + 6));
      // A repeated field name keeps the last value.
      fields[name] = body.substr(headersEnd + 4, next - (headersEnd + 4));
    }
    // Skips only the line break, leaving pos on the delimiter itself, which the top of the loop
    // then steps over.
    pos = next + 2;
  }
  return fields;
}

// A missing field and an empty one both read as empty. Where the difference matters, as for upload
// data, Answer asks the map itself.
std::string Field(const std::map<std::string, std::string>& form, std::string_view name) {
  auto it = form.find(std::string(name));
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

RecordEndpoint::RecordEndpoint() {
  server_.Handle(kPath, [this](const HttpTestServer::Received& r) { return Answer(r); });
}

// Wakes held requests even if the test never called Release; otherwise joining the server's
// threads would wait on them forever. The lock ends with this body, before the members are
// destroyed, so the woken handlers can take the mutex again.
RecordEndpoint::~RecordEndpoint() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  released_.notify_all();
}

void RecordEndpoint::AddUser(const std::string& name, const std::string& password) {
  std::lock_guard lock(mutex_);
  digests_[name] = Digest(password);
}

void RecordEndpoint::ForceAnswer(std::string answer) {
  std::lock_guard lock(mutex_);
  forced_ = std::move(answer);
}

void RecordEndpoint::Hold() {
  std::lock_guard lock(mutex_);
  hold_ = true;
}

void RecordEndpoint::Release() {
  std::lock_guard lock(mutex_);
  hold_ = false;
  released_.notify_all();
}

int RecordEndpoint::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

std::vector<std::map<std::string, std::string>> RecordEndpoint::forms() const {
  std::lock_guard lock(mutex_);
  return forms_;
}

std::string RecordEndpoint::Stored(const std::string& user, const std::string& file,
                                   const std::string& tag) const {
  std::lock_guard lock(mutex_);
  auto f = files_.find(user + "/" + file);
  if (f == files_.end()) return {};
  auto t = f->second.find(tag);
  return t == f->second.end() ? std::string() : t->second;
}

HttpTestServer::Response RecordEndpoint::Answer(const HttpTestServer::Received& request) {
  // The wait below gives this lock up, so other requests can arrive and the test can call forms,
  // waiting or Release while requests are held.
  std::unique_lock lock(mutex_);
  const auto form = ParseForm(request.head, request.body);
  // Recorded before the wait, so forms() already shows a request that is still held.
  forms_.push_back(form);
  ++waiting_;
  // When nothing is held this returns without unlocking, so waiting() never sees such a request
  // counted.
  released_.wait(lock, [this] { return !hold_ || closing_; });
  --waiting_;
  HttpTestServer::Response response;
  auto answer = [&](std::string text) {
    response.body = std::move(text);
    return response;
  };
  // A forced answer comes before every check and changes no stored image.
  if (!forced_.empty()) return answer(forced_);
  const std::string user = Field(form, web::kUserNameField), file = Field(form, web::kFileNameField),
                    action = Field(form, web::kActionField);
  if (request.method != "POST" || user.empty() || file.empty() || action.empty()) return answer(Code(0));
  auto account = digests_.find(user);
  if (account == digests_.end() || account->second != Field(form, web::kPasswordField))
    return answer(Code(1));
  // Creates an empty entry for a file not seen before, whatever the action. Stored still gives an
  // empty text for it.
  auto& tags = files_[user + "/" + file];
  const std::string tag = Field(form, web::kTagField);
  // A request is for one tag when the selector field's value is the name of the tag field;
  // otherwise download and delete take the whole file.
  const bool oneTag = Field(form, web::kSelectorField) == web::kTagField;
  if (action == web::kUploadAction) {
    // Only a missing data field is refused; an empty one stores an empty image.
    if (!form.count(std::string(web::kDataField))) return answer(Code(0));
    tags[tag] = Field(form, web::kDataField);
    return answer("OK");
  }
  if (action == web::kDownloadAction) {
    if (oneTag) {
      auto it = tags.find(tag);
      return it == tags.end() ? answer(Code(4)) : answer(it->second);
    }
    if (tags.empty()) return answer(Code(4));
    std::string all;
    // The map is sorted, so images come in tag order and not in upload order: "b" uploaded before
    // "a" still follows it.
    for (const auto& [name, image] : tags) all += image;
    return answer(all);
  }
  if (action == web::kDeleteAction) {
    // For one tag the test itself does the removal, since erase returns how many entries went. For
    // a whole file it only looks for emptiness, and the next line clears.
    if (oneTag ? tags.erase(tag) == 0 : tags.empty()) return answer(Code(4));
    if (!oneTag) tags.clear();
    return answer("OK");
  }
  if (action == web::kQueryAction) {
    // A file without tags gives an empty list here, not a failure code as in download and delete.
    std::string lines;
    for (const auto& [name, image] : tags) lines += name + "\n";
    return answer(lines);
  }
  return answer(Code(3));
}

}  // namespace trackway::testing
