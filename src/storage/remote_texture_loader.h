#pragma once
// A sample of web transfer: when it starts it uploads the main texture of its object's material to Url (or,
// in DownloadMode, downloads it, shows it on the material and removes it from the endpoint). A scene that
// places it gives it the endpoint, the file name, the tag and the web account; without an endpoint (the
// default) it transfers nothing. A downloaded texture that does not read as a record of a decodable image is
// refused and the material keeps its texture; a request that gets no answer is an info line.
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "storage/save_kit_web.h"

namespace trackway {

class RemoteTextureLoader : public MonoBehaviour {
  TRACKWAY_COMPONENT(RemoteTextureLoader, MonoBehaviour)

 public:
  bool DownloadMode = false;
  std::string Url{storage_config::web::kLoaderDefaultUrl};
  std::string WebFilename{storage_config::web::kLoaderDefaultFilename};
  std::string Tag{storage_config::web::kLoaderDefaultTag};
  std::string WebUsername;
  std::string WebPassword;

  void Start() override;
  Coroutine UploadRoutine(Ref<Texture2D> texture);
  Coroutine DownloadRoutine();
  Coroutine DeleteRoutine();
  void Reflect(Fields& f) override;

 private:
  std::shared_ptr<SaveKitWeb> MakeWeb() const;
  Material* TargetMaterial() const;
  static void LogFailure(const SaveKitWeb& web);
};

}  // namespace trackway
