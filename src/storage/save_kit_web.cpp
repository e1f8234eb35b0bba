/*
 * Sends save data to a web server as form posts and interprets the answers. Every action goes
 * through the Post coroutine, which may refuse the request, builds the action's form, waits for
 * the answer and records the outcome in IsError, ErrorCode, Error and IsDone. The accessors at the
 * end read whatever Request currently holds, so they need a request to have been made and should
 * be used once it is done.
 */
#include "storage/save_kit_web.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "storage/save_kit_cipher.h"

namespace trackway {

namespace web = storage_config::web;
using storage_detail::Format;

std::shared_ptr<SaveKitWeb> SaveKitWeb::Create(const std::string& identifier) {
  // The object must be owned by a shared_ptr, because the request methods call shared_from_this.
  return std::shared_ptr<SaveKitWeb>(new SaveKitWeb(SaveKitSettings::FromIdentifier(identifier)));
}

std::shared_ptr<SaveKitWeb> SaveKitWeb::Create(const std::string& identifier,
                                               const SaveKitSettings& settings) {
  return std::shared_ptr<SaveKitWeb>(new SaveKitWeb(settings.CloneWithIdentifier(identifier)));
}

// ---- Requests ----

Coroutine SaveKitWeb::UploadRaw(std::vector<uint8_t> bytes) {
  return Post(shared_from_this(), Action::Upload, [bytes = std::move(bytes)](SaveKitWeb&) { return bytes; });
}

Coroutine SaveKitWeb::UploadRaw(const std::string& text) {
  // The characters are sent as they are, byte for byte, embedded zeros included.
  return UploadRaw(std::vector<uint8_t>(text.begin(), text.end()));
}

Coroutine SaveKitWeb::UploadImage(const Texture2D* texture) {
  Ref<Texture2D> kept(const_cast<Texture2D*>(texture));
  return Post(shared_from_this(), Action::Upload, [kept](SaveKitWeb&) {
    // The texture is checked and encoded when Post calls this source, not when UploadImage is
    // called.
    if (!kept) throw SaveKitNullReferenceException(Format(storage_config::msg::kNullObject, "Texture2D"));
    return kept->EncodeToPNG();
  });
}

Coroutine SaveKitWeb::UploadFile(std::string identifier) {
  return Post(shared_from_this(), Action::Upload,
              [identifier = std::move(identifier)](SaveKitWeb&) { return SaveKit::LoadRaw(identifier); });
}

Coroutine SaveKitWeb::Download() { return Post(shared_from_this(), Action::Download, nullptr); }
Coroutine SaveKitWeb::Delete() { return Post(shared_from_this(), Action::Delete, nullptr); }
Coroutine SaveKitWeb::Query() { return Post(shared_from_this(), Action::Query, nullptr); }

// Holding self by value keeps the object alive while the coroutine is suspended. The data source
// runs only for an upload that was not refused, so a refused one reads no file and encodes no
// image; the other actions pass a null source, which must not be called. A busy warning does not
// stop the new request.
Coroutine SaveKitWeb::Post(std::shared_ptr<SaveKitWeb> self, Action action, DataSource data) {
  self->WarnIfBusy();
  if (self->Refused()) co_return;
  WebForm form;
  switch (action) {
    case Action::Upload: form = self->BuildUploadForm(data(*self)); break;
    case Action::Download: form = self->BuildDownloadForm(false); break;
    case Action::Delete: form = self->BuildDownloadForm(true); break;
    case Action::Query: form = self->BuildQueryForm(); break;
  }
  std::shared_ptr<WebRequest> request = WebRequest::Post(self->Settings->Path.FullPath, std::move(form));
  self->Request = request;
  co_await request->Send();
  // A later request may have replaced Request meanwhile: this one's answer is what this request reports.
  self->CheckResponse(*request);
  // Set after CheckResponse, so the error fields already describe this answer when IsDone turns
  // true.
  self->IsDone = true;
}

bool SaveKitWeb::Refused() {
  const SaveKitSettings& s = *Settings;
  std::string code, message;
  if (s.WebUsername.empty() || s.WebPassword.empty()) {
    code = web::kMissingCredentialsCode;
    message = web::msg::kMissingCredentials;
  } else if (!s.WebAllowPlainHttp && !storage_detail::AsciiLower(s.Path.FullPath).starts_with("https:")) {
    code = web::kInsecureTransportCode;
    message = Format(web::msg::kInsecureTransport, s.Path.FullPath);
  } else {
    return false;
  }
  Debug::LogError(message);
  IsError = true;
  ErrorCode = code;
  Error = message;
  IsDone = true;
  return true;
}

// ---- The form ----

std::string SaveKitWeb::PasswordDigest(const std::string& password) {
  std::string digest = SaveKitMd5Hasher().Hash(password);
  const std::string removal(storage_config::kDigestRemovalText);
  // Each search restarts at the beginning, so an occurrence formed by joining the two sides of an
  // erased one goes too: removing "ab" from "aabb" leaves nothing. The removal text must not be
  // empty, since an empty one would be found at 0 forever.
  for (size_t at; (at = digest.find(removal)) != std::string::npos;) digest.erase(at, removal.size());
  return storage_detail::AsciiLower(digest);
}

WebForm SaveKitWeb::BuildForm() const {
  const SaveKitSettings& s = *Settings;
  WebForm form;
  form.AddField(std::string(web::kFileNameField), s.WebFilename);
  form.AddField(std::string(web::kTagField), s.Path.Tag);
  form.AddField(std::string(web::kUserNameField), s.WebUsername);
  form.AddField(std::string(web::kPasswordField),
                PasswordHashed == 0 ? PasswordDigest(s.WebPassword) : s.WebPassword);
  return form;
}

WebForm SaveKitWeb::BuildUploadForm(std::vector<uint8_t> data) const {
  WebForm form = BuildForm();
  form.AddField(std::string(web::kActionField), std::string(web::kUploadAction));
  form.AddBinaryData(std::string(web::kDataField), std::move(data), "", "");
  return form;
}

WebForm SaveKitWeb::BuildDownloadForm(bool remove) const {
  WebForm form = BuildForm();
  form.AddField(std::string(web::kActionField),
                std::string(remove ? web::kDeleteAction : web::kDownloadAction));
  // Tells the server whether the action covers the whole file or one tag; the tag's own name is
  // already in the form from BuildForm.
  form.AddField(std::string(web::kSelectorField),
                std::string(Settings->Path.Tag.empty() ? web::kWholeFileSelector : web::kTagField));
  return form;
}

WebForm SaveKitWeb::BuildQueryForm() const {
  WebForm form = BuildForm();
  form.AddField(std::string(web::kActionField), std::string(web::kQueryAction));
  return form;
}

// Returns true when the answer is an error. Earlier error fields are cleared first, so a success
// does not keep an old message.
bool SaveKitWeb::CheckResponse(const WebRequest& request) {
  IsError = false;
  Error.clear();
  ErrorCode.clear();
  if (!request.succeeded()) {
    IsError = true;
    Error =
        std::string(web::kTransportErrorPrefix) +
        (request.error().empty() ? Format(web::msg::kHttpStatus, request.responseCode()) : request.error());
    ErrorCode = web::kTransportErrorCode;
    return true;
  }
  const std::vector<uint8_t>& answer = request.bytes();
  // Server codes are two bytes long, so an answer of another length is data; two bytes that match
  // no listed code are data as well.
  if (answer.size() != 2) return false;
  const std::string_view text(reinterpret_cast<const char*>(answer.data()), answer.size());
  for (const web::ServerCode& code : web::kServerCodes)
    if (text == code.code) {
      IsError = true;
      ErrorCode = code.code;
      Error = code.message;
      return true;
    }
  return false;
}

void SaveKitWeb::WarnIfBusy() const {
  if (Request && !Request->isDone()) Debug::LogError(std::string(web::msg::kBusy));
}

void SaveKitWeb::WarnIfEmpty() const {
  if (Answered().bytes().empty()) Debug::LogError(std::string(web::msg::kEmptyAnswer));
}

// ---- The answer ----

const WebRequest& SaveKitWeb::Answered() const {
  // The returned reference belongs to the current Request, which a later Post replaces, so callers
  // should copy what they keep.
  if (!Request) throw SaveKitNullReferenceException(std::string(web::msg::kNoRequest));
  return *Request;
}

const std::vector<uint8_t>& SaveKitWeb::Bytes() const { return Answered().bytes(); }

std::string SaveKitWeb::Text() const { return Answered().text(); }

// Empty lines are dropped and a carriage return stays on its line: "a\n\nb\n" gives "a" and "b",
// while "a\r\nb" gives "a\r" and "b".
std::vector<std::string> SaveKitWeb::Lines() const {
  std::vector<std::string> lines;
  const std::string text = Text();
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// There is no value in between: 0 until the request is done, then 1.
float SaveKitWeb::Progress() const { return Answered().isDone() ? 1.0f : 0.0f; }

std::vector<uint8_t> SaveKitWeb::LoadRaw() {
  WarnIfBusy();
  // An empty answer is only logged, but with no request at all this throws through Answered.
  WarnIfEmpty();
  return Answered().bytes();
}

TexturePtr SaveKitWeb::Image() {
  WarnIfBusy();
  WarnIfEmpty();
  auto texture = std::make_shared<Texture2D>(1, 1);
  texture->LoadImage(Answered().bytes());
  return texture;
}

void SaveKitWeb::SaveToFile(const std::string& identifier) {
  // Answered is evaluated before the call, so without a request it throws and nothing is written.
  SaveKit::SaveRaw(Answered().bytes(), identifier);
}

void SaveKitWeb::SaveToFile(const std::string& identifier, const SaveKitSettings& settings) {
  SaveKit::SaveRaw(Answered().bytes(), identifier, settings);
}

void SaveKitWeb::AppendToFile(const std::string& identifier) {
  SaveKit::AppendRaw(Answered().bytes(), identifier);
}

void SaveKitWeb::AppendToFile(const std::string& identifier, const SaveKitSettings& settings) {
  SaveKit::AppendRaw(Answered().bytes(), identifier, settings);
}

}  // namespace trackway
