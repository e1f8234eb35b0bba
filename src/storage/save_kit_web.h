#pragma once
// Moves record images and raw bytes to and from a web endpoint by posting forms (file name, tag, web user,
// password digest, action, and the data or a selector). One object stands for one endpoint address and keeps
// the answer of its last request; each request is a coroutine that the caller runs on one of its behaviours:
//   auto web = SaveKitWeb::Create("https://example.org/save?tag=best");
//   co_await StartCoroutine(web->Upload(42));
// A request goes to the address without its parameters, so nothing of the identifier (a password among them)
// travels in the URL. A request without a web user name and password, or one that would carry them over
// plain http while the settings do not allow it, is refused before anything is sent.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/net/web_request.h"
#include "storage/save_kit.h"

namespace trackway {

class SaveKitWeb : public std::enable_shared_from_this<SaveKitWeb> {
 public:
  // The settings parsed from the identifier (a web address), or a copy of the given settings with the
  // identifier parsed in.
  static std::shared_ptr<SaveKitWeb> Create(const std::string& identifier);
  static std::shared_ptr<SaveKitWeb> Create(const std::string& identifier, const SaveKitSettings& settings);

  // Set once a request of this object has finished; never set back.
  bool IsDone = false;
  // The last finished request failed: ErrorCode is a server code, the transport code or a refusal code, and
  // Error says what happened. Both are empty after a success.
  bool IsError = false;
  std::string Error;
  std::string ErrorCode;
  // 0: the form carries the digest of the web password; any other value: the password as stored.
  int32_t PasswordHashed = 0;
  std::shared_ptr<SaveKitSettings> Settings;
  // The request last started, with its answer once finished.
  std::shared_ptr<WebRequest> Request;

  // ---- Requests: coroutines that post one form; nothing is sent before they first run ----
  Coroutine UploadRaw(std::vector<uint8_t> bytes);
  Coroutine UploadRaw(const std::string& text);
  // The texture's PNG bytes, encoded when the request runs.
  Coroutine UploadImage(const Texture2D* texture);
  // The raw bytes of a local location.
  Coroutine UploadFile(std::string identifier);
  // A one-record image of the value (any stored kind) under the settings' tag, written when the request runs.
  template <class T>
  Coroutine Upload(T value) {
    return Post(shared_from_this(), Action::Upload, [value = std::move(value)](SaveKitWeb& web) {
      auto writer = SaveKitWriter::Create(web.Settings);
      writer->WriteAny(value, web.Settings->tag());
      if (writer->refusedRecord())
        throw SaveKitUnsupportedTypeException(
            storage_detail::Format(storage_config::msg::kNoSerializerForRecord, web.Settings->tag()));
      writer->Save(true);
      return writer->stream().GetBytes();
    });
  }
  Coroutine Download();
  Coroutine Delete();
  Coroutine Query();

  // ---- The answer (SaveKitNullReferenceException before the first request) ----
  const std::vector<uint8_t>& Bytes() const;
  std::string Text() const;
  // The answer split at line feeds, empty lines dropped.
  std::vector<std::string> Lines() const;
  float Progress() const;
  // The answer bytes, after the busy and empty-answer warnings.
  std::vector<uint8_t> LoadRaw();
  // A texture of the answer bytes (1 x 1 when they do not decode), after the warnings.
  TexturePtr Image();

  // ---- Keeping the answer locally ----
  // Stores the answer at the location; the old content there is replaced only once the new one is written.
  void SaveToFile(const std::string& identifier);
  void SaveToFile(const std::string& identifier, const SaveKitSettings& settings);
  void AppendToFile(const std::string& identifier);
  void AppendToFile(const std::string& identifier, const SaveKitSettings& settings);

  // ---- Typed loads over the answer, as from a local image ----
  template <class T>
  T Load(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return storage_detail::LoadAs<T>::Read(r, tag); });
  }
  template <class T>
  void LoadInto(const std::string& tag, T& target) {
    WithAnswer([&](SaveKitReader& r) {
      r.ReadInto<T>(tag, target);
      return 0;
    });
  }
  template <class T>
  std::vector<T> LoadArray(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadArray<T>(tag); });
  }
  template <class T>
  void LoadArrayInto(const std::string& tag, std::vector<T>& target) {
    WithAnswer([&](SaveKitReader& r) {
      r.ReadArrayInto<T>(tag, target);
      return 0;
    });
  }
  template <class T>
  SaveKitArray2D<T> Load2DArray(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.Read2DArray<T>(tag); });
  }
  template <class T>
  SaveKitArray3D<T> Load3DArray(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.Read3DArray<T>(tag); });
  }
  template <class K, class V>
  SaveKitDictionary<K, V> LoadDictionary(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadDictionary<K, V>(tag); });
  }
  template <class T>
  SaveKitList<T> LoadList(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadList<T>(tag); });
  }
  template <class T>
  std::unordered_set<T> LoadHashSet(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadHashSet<T>(tag); });
  }
  template <class T>
  std::queue<T> LoadQueue(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadQueue<T>(tag); });
  }
  template <class T>
  std::stack<T> LoadStack(const std::string& tag) {
    return WithAnswer([&](SaveKitReader& r) { return r.ReadStack<T>(tag); });
  }

  // ---- The form ----
  // Lower-case hexadecimal MD5 digest of the password.
  static std::string PasswordDigest(const std::string& password);
  // Fields 1 to 4: file name, tag, user name, password (digest unless PasswordHashed).
  WebForm BuildForm() const;
  WebForm BuildUploadForm(std::vector<uint8_t> data) const;
  WebForm BuildDownloadForm(bool remove) const;
  WebForm BuildQueryForm() const;
  // Reads a finished request's answer into IsError, Error and ErrorCode; true when it failed.
  bool CheckResponse(const WebRequest& request);
  void WarnIfBusy() const;
  void WarnIfEmpty() const;

 private:
  enum class Action { Upload, Download, Delete, Query };
  using DataSource = std::function<std::vector<uint8_t>(SaveKitWeb&)>;

  explicit SaveKitWeb(std::shared_ptr<SaveKitSettings> settings) : Settings(std::move(settings)) {}
  // The request coroutine: warns when busy, refuses a request without credentials or over plain http, posts
  // the form, and once the answer is in, checks the answer of this very request.
  static Coroutine Post(std::shared_ptr<SaveKitWeb> self, Action action, DataSource data);
  // Empty when the request may be sent; otherwise sets the refusal and answers its message.
  bool Refused();
  const WebRequest& Answered() const;
  template <class F>
  auto WithAnswer(F&& read) {
    WarnIfBusy();
    WarnIfEmpty();
    auto reader = SaveKitReader::Create(Answered().bytes(), Settings);
    return read(*reader);
  }
};

}  // namespace trackway
