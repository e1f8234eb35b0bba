#pragma once
// File helpers for saved data. Writes that replace a file go through a temporary file in the same folder,
// flushed to disk and renamed over the target, so an interrupted write leaves the old file as it was.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace trackway {

class IOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileSystem {
 public:
  using Bytes = std::vector<uint8_t>;
  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Whole-file read; nullopt when the file is missing or unreadable.
  static std::optional<Bytes> ReadAllBytes(const std::string& path);
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Atomic replace: temporary file beside the target, flush, fsync, rename. Throws IOError on failure and
  // leaves the old file untouched. Creates missing parent folders.
  static void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);
  static void WriteAllTextAtomic(const std::string& path, const std::string& text);
  // Returns false when there was nothing to delete.
  static bool DeleteFile(const std::string& path);
  // Moves a file over a new path (replacing it). Returns false when the source is missing. Throws IOError
  // when the move itself fails.
  static bool MoveFile(const std::string& from, const std::string& to);
  static void CreateDirectories(const std::string& path);
  // Files directly inside a folder (names only, sorted); empty when the folder is missing.
  static std::vector<std::string> ListFiles(const std::string& folder);
  static std::vector<std::string> ListDirectories(const std::string& folder);
  // Moves a damaged file aside as "<path>.corrupt-<n>" so it is kept for inspection; returns the new path.
  static std::string KeepAside(const std::string& path);
  // True when the folder exists (or can be made) and a file can be written in it.
  static bool IsWritableDirectory(const std::string& folder);
};

}  // namespace trackway
