/*
 * Gives files, preference entries, shipped resources and memory one shared shape: a settings
 * object plus an Inner byte stream that holds the image. Create picks the kind of stream, its
 * constructor fills or opens Inner, callers read or write there, and Store passes the image to the
 * StoreImage of that kind. File streams work in one of two buffer modes, either whole in memory or
 * through a temporary file that is renamed over the target, and the destructor clears up a
 * temporary file that is left. The folder helpers at the end are separate from the streams and
 * keep no state.
 */
#include "storage/save_kit_stream.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/storage/file_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/resources.h"
#include "platform/text/base64.h"
#include "storage/save_kit_errors.h"
#include "storage/save_kit_tag_index.h"

namespace trackway {

namespace cfg = storage_config;
namespace msg = storage_config::msg;
using storage_detail::LogError;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------------------
// Base

std::unique_ptr<SaveKitStream> SaveKitStream::Create(std::shared_ptr<SaveKitSettings> settings,
                                                     bool forWriting) {
  if (!settings) throw SaveKitNullReferenceException("no settings for the storage call");
  // Tested before the location, so a web address gets a memory stream whatever location the
  // settings name.
  if (settings->Path.Kind == SaveKitPathKind::Url) return std::make_unique<SaveKitMemoryStream>(settings);
  switch (settings->Location) {
    case SaveKitLocation::PlayerPrefs:
      return std::make_unique<SaveKitPlayerPrefsStream>(settings, forWriting);
    case SaveKitLocation::File:
      // A web player gets the preferences stream instead of a file, so the image is then kept
      // under the relative path as its key, not under the full path.
      if (storage_detail::IsWebPlayer(storage_detail::CurrentPlatform())) {
        LogError(msg::kFileOnWebPlayer);
        return std::make_unique<SaveKitPlayerPrefsStream>(settings, forWriting);
      }
      return std::make_unique<SaveKitFileStream>(settings, forWriting);
    // The writing flag is not passed on: a resource is loaded even when opened for writing, and
    // the refusal comes only at the store.
    case SaveKitLocation::Resources: return std::make_unique<SaveKitResourcesStream>(settings);
    case SaveKitLocation::Memory: return std::make_unique<SaveKitMemoryStream>(settings);
  }
  // Reached when the location holds a number outside the enum's cases, which a cast from an
  // integer can produce.
  throw SaveKitArgumentException(
      storage_detail::Format(msg::kNoStream, static_cast<int>(settings->Location)));
}

std::unique_ptr<SaveKitStream> SaveKitStream::CreateFromBytes(std::vector<uint8_t> bytes) {
  return std::make_unique<SaveKitMemoryStream>(std::move(bytes));
}

void SaveKitStream::Store(bool replaceWhole) {
  // A whole rewritten image (a merge or a rename) always replaces the old one, whatever the file mode.
  StoreImage(!replaceWhole && Settings && Settings->FileMode == storage_config::kFileModeAppend);
  // The index holds positions within the old image, so it must go once the new one is in place. If
  // StoreImage throws, this line is skipped and the index stays along with the old positions.
  if (Settings && Settings->Path.hasValues) SaveKitTagIndex::Remove(Settings->Path.FullPath);
}

std::vector<uint8_t> SaveKitStream::GetBytes() {
  Inner->SetPosition(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(Inner->Length()));
  const size_t read = Inner->Read(bytes.data(), bytes.size());
  // Cuts the array to what was really read, in case the read gives fewer bytes than the length
  // promised.
  bytes.resize(read);
  return bytes;
}

std::vector<uint8_t> SaveKitStream::ReadBytes(size_t n) {
  // The vector starts zeroed and the read count is not reported: asking for 8 bytes with 3 left
  // returns 3 bytes and five zeros, so the size of the result says nothing about the end.
  std::vector<uint8_t> bytes(n);
  Inner->Read(bytes.data(), n);
  return bytes;
}

int32_t SaveKitStream::bufferSize() const {
  const int32_t size = Settings ? Settings->BufferSize : SaveKitDefaults::bufferSize;
  // At least one byte, because CopyChunked takes a read of 0 bytes as the end; an empty buffer
  // would stop it before it copied anything.
  return std::max(size, 1);
}

void SaveKitStream::CopyWhole(SaveKitByteStream& target) {
  const std::vector<uint8_t> bytes = GetBytes();
  target.Write(bytes.data(), static_cast<size_t>(Inner->Position()));
}

void SaveKitStream::CopyChunked(SaveKitByteStream& target) {
  // Rewinds first, so the whole image is copied wherever the position stood. With full reads, 10
  // bytes and a buffer of 4 go over as 4, 4 and 2, and the next read of 0 ends the loop.
  Inner->SetPosition(0);
  std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize()));
  for (;;) {
    const size_t n = Inner->Read(buffer.data(), buffer.size());
    if (n == 0) break;
    target.Write(buffer.data(), n);
  }
}

// ---------------------------------------------------------------------------------------------------------
// File

SaveKitFileStream::SaveKitFileStream(std::shared_ptr<SaveKitSettings> settings, bool forWriting) {
  Settings = std::move(settings);
  const std::string& path = Settings->Path.FullPath;
  if (forWriting) {
    if (Settings->BufferMode == storage_config::kBufferInFile) {
      // The folders must exist before the temporary file can be opened. Those made here are
      // remembered so that an abandoned write can take them away again.
      createdFolders_ = FileSystem::CreateDirectoriesTracked(Settings->Path.FullDirectory());
      tempPath_ = FileSystem::NewTemporaryPath(path);
      try {
        Inner = std::make_unique<SaveKitFileByteStream>(tempPath_, SaveKitFileByteStream::Mode::Create);
      } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the cleanup has to
        // be called here.
        AbandonTemporary();
        throw;
      }
    } else {
      // In this mode a write leaves the disk alone until StoreImage.
      Inner = std::make_unique<SaveKitMemoryByteStream>();
    }
    return;
  }
  if (Settings->BufferMode == storage_config::kBufferInFile) {
    if (!FileSystem::FileExists(path)) throw SaveKitNotFoundException("no file " + path);
    Inner = std::make_unique<SaveKitFileByteStream>(path, SaveKitFileByteStream::Mode::Read);
    return;
  }
  // The file is read whole here, so later changes to it do not reach this stream; the other mode
  // reads from the open file as it goes.
  auto bytes = FileSystem::ReadAllBytes(path);
  if (!bytes) throw SaveKitNotFoundException("no file " + path);
  Inner = std::make_unique<SaveKitMemoryByteStream>(std::move(*bytes));
}

SaveKitFileStream::~SaveKitFileStream() {
  // A write abandoned before its store leaves no temporary file, and no folder made for it, behind.
  if (!tempPath_.empty()) {
    // Lets go of the open file before deleting it, since Windows can refuse to delete a file that
    // is still open.
    Inner.reset();
    AbandonTemporary();
  }
}

void SaveKitFileStream::AbandonTemporary() {
  // An empty path means there is nothing to clean up, which makes a second call harmless. The file
  // goes before the folders because it lies inside them.
  if (tempPath_.empty()) return;
  FileSystem::DeleteFile(tempPath_);
  FileSystem::ReleaseTemporaryPath(tempPath_);
  tempPath_.clear();
  FileSystem::RemoveCreatedDirectories(createdFolders_);
  createdFolders_.clear();
}

std::string SaveKitFileStream::TempPath() const { return tempPath_; }

bool SaveKitFileStream::Exists() { return FileSystem::FileExists(Settings->Path.FullPath); }

std::string SaveKitFileStream::KeepDamagedImage() {
  if (!FileSystem::FileExists(Settings->Path.FullPath)) return {};
  return FileSystem::KeepAside(Settings->Path.FullPath);
}

void SaveKitFileStream::StoreImage(bool append) {
  const std::string& path = Settings->Path.FullPath;
  if (Settings->BufferMode != storage_config::kBufferInFile) {
    const auto* memory = dynamic_cast<const SaveKitMemoryByteStream*>(Inner.get());
    if (!memory) throw IOError("the image of " + path + " is not in memory");
    if (append) {
      // Appending rewrites the file as a whole: 5 old bytes and 3 new ones become one write of 8.
      // With no old file, control falls through to the plain write below.
      if (auto old = FileSystem::ReadAllBytes(path)) {
        old->insert(old->end(), memory->bytes().begin(), memory->bytes().end());
        FileSystem::WriteAllBytesAtomic(path, *old);
        return;
      }
    }
    // The image as the writer left it, in one write: no copy of it is made on the way.
    FileSystem::WriteAllBytesAtomic(path, memory->bytes());
    return;
  }
  // Buffer mode 1: the image is already in the temporary file beside the target.
  auto* temp = dynamic_cast<SaveKitFileByteStream*>(Inner.get());
  if (!temp) throw IOError("the temporary image of " + path + " is not open");
  if (append && FileSystem::FileExists(path)) {
    // Old bytes, then the new image, through a second temporary file renamed over the target at the end.
    const std::string joined = FileSystem::NewTemporaryPath(path);
    try {
      SaveKitFileByteStream out(joined, SaveKitFileByteStream::Mode::Create);
      SaveKitFileByteStream old(path, SaveKitFileByteStream::Mode::Read);
      std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize()));
      for (size_t n; (n = old.Read(buffer.data(), buffer.size())) > 0;) out.Write(buffer.data(), n);
      // Reads the new image back from the first temporary file, so a stream opened with
      // Mode::Create has to be readable too.
      CopyChunked(out);
      out.Flush();
      out.Close();
      FileSystem::MoveFile(joined, path);
    } catch (...) {
      // Both local streams are already destroyed when the handler runs, so the joined file is no
      // longer held open by them.
      FileSystem::DeleteFile(joined);
      FileSystem::ReleaseTemporaryPath(joined);
      throw;
    }
    // tempPath_ stays set on this branch: the first temporary file has been copied, not moved, and
    // is left for the destructor to delete.
    FileSystem::ReleaseTemporaryPath(joined);
    FileSystem::SyncDirectoryAfterRename(Settings->Path.FullDirectory());
    return;
  }
  // All bytes must be in the file and the file closed before the rename puts it in the target's
  // place.
  temp->Flush();
  temp->Close();
  FileSystem::MoveFile(tempPath_, path);
  FileSystem::ReleaseTemporaryPath(tempPath_);
  // Both are cleared so that the destructor does not remove folders that now hold the stored
  // image.
  tempPath_.clear();
  createdFolders_.clear();
  // The rename is durable only once the folder is.
  FileSystem::SyncDirectoryAfterRename(Settings->Path.FullDirectory());
  // The old Inner is closed, so an empty memory stream takes its place and the length reads 0 from
  // here on. A second Store in this mode ends in the IOError above, as Inner is no longer a file
  // stream.
  Inner = std::make_unique<SaveKitMemoryByteStream>();
}

std::optional<std::vector<uint8_t>> SaveKitFileStream::ReadAllBytes(const std::string& path) {
  return FileSystem::ReadAllBytes(path);
}
bool SaveKitFileStream::FileExists(const std::string& path) { return FileSystem::FileExists(path); }
bool SaveKitFileStream::DeleteFile(const std::string& path) { return FileSystem::DeleteFile(path); }
bool SaveKitFileStream::MoveFile(const std::string& from, const std::string& to) {
  return FileSystem::MoveFile(from, to);
}

// ---------------------------------------------------------------------------------------------------------
// Player preferences

SaveKitPlayerPrefsStream::SaveKitPlayerPrefsStream(std::shared_ptr<SaveKitSettings> settings,
                                                   bool forWriting) {
  Settings = std::move(settings);
  const std::string& key = Settings->Path.RelativePath;
  // Reading a key that does not exist gives an empty image, where the file stream throws
  // SaveKitNotFoundException.
  if (forWriting || !PlayerPrefs::HasKey(key)) {
    Inner = std::make_unique<SaveKitMemoryByteStream>();
    return;
  }
  // The exact bytes of the entry: appended images decode back to back, nothing is cut off.
  std::vector<uint8_t> bytes;
  try {
    bytes = Base64::Decode(PlayerPrefs::GetString(key));
  } catch (const Base64FormatError&) {
    throw SaveKitInvalidDataException();
  }
  Inner = std::make_unique<SaveKitMemoryByteStream>(std::move(bytes));
}

bool SaveKitPlayerPrefsStream::Exists() { return PlayerPrefs::HasKey(Settings->Path.RelativePath); }

std::string SaveKitPlayerPrefsStream::KeepDamagedImage() {
  const std::string& key = Settings->Path.RelativePath;
  if (!PlayerPrefs::HasKey(key)) return {};
  const std::string aside = key + std::string(cfg::kDamagedEntrySuffix);
  // The damaged entry itself stays under its key; a copy kept earlier under the same name is
  // overwritten.
  PlayerPrefs::SetString(aside, PlayerPrefs::GetString(key));
  return aside;
}

void SaveKitPlayerPrefsStream::StoreImage(bool append) {
  const std::string& key = Settings->Path.RelativePath;
  const std::vector<uint8_t> bytes = GetBytes();
  std::string text = Base64::Encode(bytes);
  // The new piece is encoded by itself and put behind the old text, so padding can stand in the
  // middle: the bytes A and then B give QQ==Qg==. Decoding has to accept that form.
  if (append && PlayerPrefs::HasKey(key)) text = PlayerPrefs::GetString(key) + text;
  PlayerPrefs::SetString(key, text);
  if (!PlayerPrefs::Save()) throw IOError("the player preferences could not be written");
}

// ---------------------------------------------------------------------------------------------------------
// Memory

SaveKitMemoryStream::SaveKitMemoryStream() : SaveKitMemoryStream(SaveKitSettings::CreateDefault()) {}

SaveKitMemoryStream::SaveKitMemoryStream(std::shared_ptr<SaveKitSettings> settings) {
  Settings = std::move(settings);
  Inner = std::make_unique<SaveKitMemoryByteStream>();
}

SaveKitMemoryStream::SaveKitMemoryStream(std::vector<uint8_t> bytes) {
  // Settings stays null here, which is why Store, bufferSize and StoreImage test it before use.
  Inner = std::make_unique<SaveKitMemoryByteStream>(std::move(bytes));
}

std::vector<uint8_t> SaveKitMemoryStream::GetBytes() {
  // Once a store has filled Result, callers get a copy of it and Inner keeps its position; bytes
  // written to Inner later do not show up here.
  if (Result) return *Result;
  return SaveKitStream::GetBytes();
}

// The append flag is ignored: Result is replaced in any file mode.
void SaveKitMemoryStream::StoreImage(bool) {
  SaveKitMemoryByteStream copy;
  if (Settings && Settings->BufferMode == storage_config::kBufferInFile)
    CopyChunked(copy);
  else
    CopyWhole(copy);
  Result = copy.TakeBytes();
}

// ---------------------------------------------------------------------------------------------------------
// Resources

SaveKitResourcesStream::SaveKitResourcesStream(std::shared_ptr<SaveKitSettings> settings) {
  Settings = std::move(settings);
  const SaveKitPath& path = Settings->Path;
  // A different extension is only logged, and loading goes on; a resource that cannot be loaded is
  // what ends in an exception.
  if (path.Extension != cfg::kResourceExtension)
    LogError(msg::kResourceExtensionMismatch, cfg::kResourceExtension, path.Identifier);
  auto bytes = Resources::LoadBytes(path.ResourcesPath());
  if (!bytes) {
    LogError(msg::kResourceMissing, path.ResourcesPath());
    throw SaveKitNotFoundException(storage_detail::Format(msg::kResourceMissing, path.ResourcesPath()));
  }
  Inner = std::make_unique<SaveKitMemoryByteStream>(std::move(*bytes));
}

bool SaveKitResourcesStream::Exists() {
  LogError(msg::kResourceReadOnly, Settings->Path.Identifier);
  return false;
}

void SaveKitResourcesStream::StoreImage(bool) {
  LogError(msg::kResourceReadOnly, Settings->Path.Identifier);
  throw SaveKitArgumentException(storage_detail::Format(msg::kResourceReadOnly, Settings->Path.Identifier));
}

// ---------------------------------------------------------------------------------------------------------
// Directories

namespace {
// Matches the whole name, byte by byte and with regard to case: * stands for any run of bytes,
// even none, and ? for exactly one. For *.sav and a.sav, the star first tries to take nothing,
// which fails on a, then takes a, and the rest matches to the end.
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The bound includes the full length so that the star can take all that is left, or nothing at
    // the end of the name: a* matches a.
    for (size_t i = 0; i <= name.size(); ++i)
      if (Matches(pattern.substr(1), name.substr(i))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && pattern[0] != name[0]) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

// Adds a slash only where the folder does not end in a separator: saves and saves/ both give
// saves/a for the name a.
std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder + name;
  return folder + "/" + name;
}
}  // namespace

void SaveKitDirectory::Delete(const std::string& path, bool recursive) {
  std::error_code ec;
  if (recursive)
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  // The error_code overloads report failure through ec, turned into the storage's exception here.
  // A path that does not exist is no error to them, while a folder with content fails unless
  // recursive is set.
  if (ec) throw IOError("cannot delete folder " + path + ": " + ec.message());
}

bool SaveKitDirectory::Exists(const std::string& path) { return FileSystem::DirectoryExists(path); }

void SaveKitDirectory::Move(const std::string& from, const std::string& to) {
  FileSystem::MoveNoReplace(from, to);
}

void SaveKitDirectory::Create(const std::string& path) { FileSystem::CreateDirectories(path); }

std::vector<std::string> SaveKitDirectory::GetFolders(const std::string& path) {
  // Throwing here lets an empty result mean that the folder exists but has no subfolders.
  if (!Exists(path)) throw IOError("no folder " + path);
  std::vector<std::string> out;
  for (const auto& name : FileSystem::ListDirectories(path)) out.push_back(Join(path, name));
  return out;
}

std::vector<std::string> SaveKitDirectory::GetFiles(const std::string& path, const std::string& pattern) {
  if (!Exists(path)) throw IOError("no folder " + path);
  std::vector<std::string> out;
  // The pattern is tested against the bare name, before the folder is joined on, so it cannot
  // select by folder.
  for (const auto& name : FileSystem::ListFiles(path))
    if (Matches(pattern, name)) out.push_back(Join(path, name));
  return out;
}

}  // namespace trackway
