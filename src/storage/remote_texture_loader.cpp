/*
 * Runs one web transfer per start: Start picks the direction, and each routine makes its own web
 * object from the component's fields, waits for the request and tests IsError before going on. A
 * download then loads the record under Tag, hands the texture to the material and asks the
 * endpoint to delete its copy. Results are reported through the log alone.
 */
#include "storage/remote_texture_loader.h"

#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "storage/save_kit_errors.h"

namespace trackway {

namespace web = storage_config::web;

void RemoteTextureLoader::Reflect(Fields& f) {
  Super::Reflect(f);
  f("DownloadMode", DownloadMode);
  f("Url", Url);
  f("WebFilename", WebFilename);
  f("Tag", Tag);
  f("WebUsername", WebUsername);
  f("WebPassword", WebPassword);
}

// The fields are read anew for each request, so a field changed during a download already counts
// for the deletion that follows it.
std::shared_ptr<SaveKitWeb> RemoteTextureLoader::MakeWeb() const {
  std::shared_ptr<SaveKitSettings> settings = SaveKitSettings::CreateDefault();
  settings->WebFilename = WebFilename;
  settings->setTag(Tag);
  settings->WebUsername = WebUsername;
  settings->WebPassword = WebPassword;
  return SaveKitWeb::Create(Url, *settings);
}

// A missing renderer throws, while a null material is passed on for the callers to test.
Material* RemoteTextureLoader::TargetMaterial() const {
  Renderer* renderer = gameObject()->GetComponent<Renderer>();
  if (!renderer) throw SaveKitNullReferenceException("the remote texture loader's object has no renderer");
  return renderer->material();
}

void RemoteTextureLoader::LogFailure(const SaveKitWeb& w) {
  const std::string line = w.ErrorCode + std::string(web::msg::kLoaderErrorSeparator) + w.Error;
  // No answer at all (offline, an endpoint that is down) is an info line; an endpoint's refusal is an error.
  if (w.ErrorCode == web::kTransportErrorCode)
    Debug::Log(line);
  else
    Debug::LogError(line);
}

void RemoteTextureLoader::Start() {
  if (Url.empty()) {
    Debug::Log(std::string(web::msg::kLoaderNoEndpoint));
    return;
  }
  // A download needs no texture beforehand and looks for its material only once the data has
  // arrived; an upload must find its texture first.
  if (DownloadMode) {
    StartCoroutine(DownloadRoutine());
    return;
  }
  Material* material = TargetMaterial();
  Texture2D* texture = material ? material->mainTexture() : nullptr;
  if (!texture) {
    Debug::LogError(std::string(web::msg::kLoaderNoTexture));
    return;
  }
  StartCoroutine(UploadRoutine(texture));
}

// The texture is taken by value as a Ref, so the coroutine has its own handle after Start has
// returned.
Coroutine RemoteTextureLoader::UploadRoutine(Ref<Texture2D> texture) {
  std::shared_ptr<SaveKitWeb> w = MakeWeb();
  co_await StartCoroutine(w->Upload(static_cast<const Texture2D*>(texture.get())));
  if (w->IsError)
    LogFailure(*w);
  else
    Debug::Log(std::string(web::msg::kLoaderUploaded));
}

Coroutine RemoteTextureLoader::DownloadRoutine() {
  std::shared_ptr<SaveKitWeb> w = MakeWeb();
  co_await StartCoroutine(w->Download());
  if (w->IsError) {
    // An endpoint that has nothing stored is an ordinary end of the download and leaves no log
    // line.
    if (w->ErrorCode != web::kNothingStoredCode) LogFailure(*w);
    co_return;
  }
  // The answer is checked before it reaches the material: the request's byte cap, the record's header and
  // a PNG body that decodes within the texture size limit.
  TexturePtr texture;
  // A load that throws ends the routine here, before the material is changed and before the
  // deletion, so the endpoint is not asked to drop a record that could not be read.
  try {
    texture = w->Load<std::shared_ptr<Texture2D>>(Tag);
  } catch (const std::exception& e) {
    Debug::LogWarning(storage_detail::Format(web::msg::kLoaderRefused, e.what()));
    co_return;
  }
  // A load can also return without throwing and still give a null pointer, which is refused in the
  // same way.
  if (!texture) {
    Debug::LogWarning(storage_detail::Format(web::msg::kLoaderRefused, "no texture"));
    co_return;
  }
  if (Material* material = TargetMaterial())
    material->SetTexture(storage_config::kMaterialTextureProperties[0], texture);
  else
    Debug::LogError(std::string(web::msg::kLoaderNoMaterial));
  co_await StartCoroutine(DeleteRoutine());
  Debug::Log(std::string(web::msg::kLoaderDownloaded));
}

// A failed deletion is only logged; the texture already handed to the material stays there.
Coroutine RemoteTextureLoader::DeleteRoutine() {
  std::shared_ptr<SaveKitWeb> w = MakeWeb();
  co_await StartCoroutine(w->Delete());
  if (w->IsError) LogFailure(*w);
}

}  // namespace trackway
