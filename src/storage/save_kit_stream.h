#pragma once
// The bytes of one storage location for one call: a file, a player-preferences entry (Base64 text), a
// read-only shipped resource, or memory. The location is read when the stream opens for reading and written
// only by Store, which replaces the stored image as a whole: a failed store leaves the old image as it was.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/save_kit_byte_stream.h"
#include "storage/save_kit_settings.h"

namespace trackway {

class SaveKitStream {
 public:
  virtual ~SaveKitStream() = default;

  // The stream of the settings' location. A web address always gets a memory stream. Throws
  // SaveKitArgumentException for a location code that names no location.
  static std::unique_ptr<SaveKitStream> Create(std::shared_ptr<SaveKitSettings> settings, bool forWriting);
  // A memory stream over the given bytes, without settings (readers over byte arrays).
  static std::unique_ptr<SaveKitStream> CreateFromBytes(std::vector<uint8_t> bytes);

  std::shared_ptr<SaveKitSettings> Settings;
  std::unique_ptr<SaveKitByteStream> Inner;

  // Puts the image held in Inner at the location, then drops the path's tag index. The file mode decides
  // whether it replaces the old image or is added behind it, unless replaceWhole (the image is a whole
  // rewrite of the old one: a merge, a tag delete or rename) makes it replace the old image in any mode.
  void Store(bool replaceWhole = false);
  virtual bool Exists() = 0;
  // The image as one array (position 0 to the end); the position then stands at the end.
  virtual std::vector<uint8_t> GetBytes();
  // Keeps a damaged stored image beside the location before it is replaced; returns where (empty when the
  // location keeps nothing).
  virtual std::string KeepDamagedImage() { return {}; }

  int64_t Length() const { return Inner->Length(); }
  void SetLength(int64_t n) { Inner->SetLength(n); }
  int64_t Position() const { return Inner->Position(); }
  void SetPosition(int64_t p) { Inner->SetPosition(p); }
  // n bytes from the position; bytes past the end stay 0.
  std::vector<uint8_t> ReadBytes(size_t n);
  void CopyWhole(SaveKitByteStream& target);
  void CopyChunked(SaveKitByteStream& target);

 protected:
  virtual void StoreImage(bool append) = 0;
  int32_t bufferSize() const;
};

class SaveKitFileStream : public SaveKitStream {
 public:
  SaveKitFileStream(std::shared_ptr<SaveKitSettings> settings, bool forWriting);
  ~SaveKitFileStream() override;
  bool Exists() override;
  std::string KeepDamagedImage() override;
  // The temporary file of a buffer-mode-1 write (empty otherwise, and once stored).
  std::string TempPath() const;

  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
  static bool FileExists(const std::string& path);
  static bool DeleteFile(const std::string& path);
  static bool MoveFile(const std::string& from, const std::string& to);

 protected:
  void StoreImage(bool append) override;

 private:
  void AbandonTemporary();
  std::string tempPath_;
  std::vector<std::string> createdFolders_;
};

class SaveKitPlayerPrefsStream : public SaveKitStream {
 public:
  SaveKitPlayerPrefsStream(std::shared_ptr<SaveKitSettings> settings, bool forWriting);
  bool Exists() override;
  std::string KeepDamagedImage() override;

 protected:
  void StoreImage(bool append) override;
};

class SaveKitMemoryStream : public SaveKitStream {
 public:
  SaveKitMemoryStream();
  explicit SaveKitMemoryStream(std::shared_ptr<SaveKitSettings> settings);
  explicit SaveKitMemoryStream(std::vector<uint8_t> bytes);
  bool Exists() override { return false; }
  std::vector<uint8_t> GetBytes() override;
  std::optional<std::vector<uint8_t>> Result;

 protected:
  void StoreImage(bool append) override;
};

class SaveKitResourcesStream : public SaveKitStream {
 public:
  explicit SaveKitResourcesStream(std::shared_ptr<SaveKitSettings> settings);
  // Logs the refusal and answers false: a resource is never written, so it never holds a stored image.
  bool Exists() override;

 protected:
  // Resources are read-only: logs and throws SaveKitArgumentException.
  void StoreImage(bool append) override;
};

// File-system helpers of the storage (thin wrappers of the platform's).
class SaveKitDirectory {
 public:
  static void Delete(const std::string& path, bool recursive);
  static bool Exists(const std::string& path);
  static void Move(const std::string& from, const std::string& to);
  static void Create(const std::string& path);
  static std::vector<std::string> GetFolders(const std::string& path);
  static std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern);
};

}  // namespace trackway
