#pragma once
// The settings of one storage call, the static defaults they start from, and the parsed identifier.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/mono_behaviour.h"
#include "storage/storage_config.h"

namespace trackway {

class SaveKitSettings;

enum class SaveKitLocation : int32_t { PlayerPrefs = 0, File = 1, Resources = 2, Memory = 3 };
enum class SaveKitPathKind : int32_t { File = 0, Folder = 1, Url = 2 };

// An identifier parsed into its parts. A path made without an identifier names the default folder; the path
// of a settings object made without any identifier has no values at all (`hasValues` false).
struct SaveKitPath {
  std::string Identifier;
  std::string BaseFolder;
  std::string Directory;
  std::string FileName;
  std::string Extension;
  std::string Tag;
  std::string RelativePath;
  std::string FullPath;
  SaveKitPathKind Kind = SaveKitPathKind::File;
  bool IsAbsolute = false;
  bool hasValues = false;

  // A path made without an identifier: the default folder, kind Folder.
  static SaveKitPath WithoutIdentifier();

  // Fills the path from the identifier; with applyParameters the parameters after '?' are applied to this
  // path and to the settings. The tag starts as the settings' current tag. Throws SaveKitArgumentException
  // for an identifier that begins with '?' or a relative one that leads outside the save folder.
  void Parse(const std::string& identifier, SaveKitSettings& settings, bool applyParameters);

  static bool IsAbsolutePath(const std::string& text);
  static bool IsUrl(const std::string& text);
  static bool IsFolderPath(const std::string& text);
  static SaveKitPathKind GetKind(const std::string& text);
  // The folder relative identifiers are put under (the persistent-data folder unless a platform folder is
  // set).
  static std::string DefaultFolder();

  bool HasTag() const { return !hasValues || !Tag.empty(); }
  std::string FullDirectory() const;
  std::string ResourcesPath() const;
  std::string GetPath(int mode) const;
  bool IsFile() const { return Kind == SaveKitPathKind::File; }
  bool IsFolder() const { return Kind == SaveKitPathKind::Folder; }
  bool IsUrlKind() const { return Kind == SaveKitPathKind::Url; }

  // Applies one parameter: the tag to this path, every other kind to the settings. Unknown names and values
  // outside a kind's words are logged and change nothing.
  void ApplyParameter(const std::string& name, const std::string& value, SaveKitSettings& settings);
};

// Static defaults copied into every new settings object.
// The static defaults that every new settings object copies. Placed in a scene (or on a prefab) it is also a
// component whose values replace the static defaults when it wakes.
class SaveKitDefaults : public MonoBehaviour {
  TRACKWAY_COMPONENT(SaveKitDefaults, MonoBehaviour)

 public:
  static inline SaveKitLocation location = SaveKitLocation::File;
  static inline int32_t bufferMode = 0;
  static inline std::string windowsFolder;
  static inline std::string macFolder;
  static inline bool encrypt = false;
  static inline std::string password{storage_config::kDefaultPassword};
  static inline int32_t encryptionType = 0;
  static inline std::string webUsername{storage_config::kDefaultWebUsername};
  static inline std::string webPassword{storage_config::kDefaultWebPassword};
  static inline std::string webFilename{storage_config::kDefaultWebFilename};
  // Whether web requests may carry the web password over plain http (only https otherwise).
  static inline bool webAllowPlainHttp = false;
  static inline int32_t bufferSize = storage_config::kDefaultBufferSize;

  // Player-preferences on a web player, otherwise the stored default location.
  static SaveKitLocation DefaultLocation();
  static void SetDefaultLocation(SaveKitLocation location);

  // The values a defaults component carries in scene data; applied when it wakes.
  struct Inspector {
    int32_t bufferMode = 0;
    std::string windowsFolder;
    std::string macFolder;
    bool encrypt = false;
    std::string password{storage_config::kDefaultPassword};
    int32_t encryptionType = 0;
    std::string webUsername{storage_config::kDefaultWebUsername};
    std::string webPassword{storage_config::kDefaultWebPassword};
    int32_t bufferSize = storage_config::kDefaultBufferSize;
  };
  static void CopyInspectorValues(const Inspector& values);
  // Back to the built-in values (tests).
  static void Reset();

  // The component's own values (scene data).
  Inspector values;
  void Reflect(Fields& f) override;
  void Awake() override { CopyInspectorValues(values); }
};

class SaveKitSettings {
 public:
  SaveKitPath Path;
  SaveKitLocation Location = SaveKitLocation::File;
  int32_t BufferMode = 0;
  bool Encrypt = false;
  std::string Password;
  int32_t EncryptionType = 0;
  std::string WebUsername;
  std::string WebPassword;
  std::string WebFilename;
  // Web requests carry the web password; over plain http only when this is set.
  bool WebAllowPlainHttp = false;
  bool SaveNormals = true;
  bool SaveUV = true;
  bool SaveUV2 = true;
  bool SaveTangents = true;
  bool SaveSubmeshes = true;
  bool SaveSkinning = true;
  bool SaveColors = true;
  uint8_t MeshFlagCount = 7;
  int32_t FileMode = 0;
  int32_t BufferSize = storage_config::kDefaultBufferSize;

  // New settings with the defaults (and the start-up registration when it has not run yet).
  SaveKitSettings();
  explicit SaveKitSettings(SaveKitLocation location);

  static std::shared_ptr<SaveKitSettings> FromIdentifier(const std::string& identifier);
  static std::shared_ptr<SaveKitSettings> CreateDefault();
  static std::shared_ptr<SaveKitSettings> CtorWithLocation(SaveKitLocation location);
  // A copy of every field but BufferSize, which comes from the current default.
  std::shared_ptr<SaveKitSettings> Clone() const;
  std::shared_ptr<SaveKitSettings> CloneWithIdentifier(const std::string& identifier) const;

  const std::string& tag() const { return Path.Tag; }
  void setTag(std::string tag) { Path.Tag = std::move(tag); }

  std::array<uint8_t, 8> MeshFlagsToBytes() const;
  void MeshFlagsFromBytes(const uint8_t* bytes, size_t count);
  bool IsImageExtension() const;
};

namespace storage_detail {
// The running engine's platform; the Linux player when no engine runs (tools and fuzzing over bytes).
RuntimePlatform CurrentPlatform();
// Platform groups of the storage's platform branches. Platforms the engine does not model answer false.
bool IsWebPlayer(RuntimePlatform p);
bool IsWindowsStorePlayer(RuntimePlatform p);
bool IsWindowsPlatform(RuntimePlatform p);
bool IsMacPlatform(RuntimePlatform p);
std::string AsciiLower(std::string text);
}  // namespace storage_detail

}  // namespace trackway
