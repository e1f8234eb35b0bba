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
  // The text of a regular file of at most maxBytes bytes; nullopt with *error set for a missing file, a
  // folder, a FIFO or other non-regular file (never waited on), a larger file, a read error or a lack of
  // memory.
  static std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes,
                                                 std::string* error);
  // Atomic replace: temporary file beside the target, its data flushed to the disk, rename over the target,
  // flush of the folder (at once, or at the end of the open FolderSyncBatch). Throws IOError on failure and
  // leaves the old file untouched. Creates missing parent folders, and removes the ones it created when it
  // fails. Temporary files that stores killed earlier left in that folder are removed by the first store
  // into it. A file that holds these bytes already is left as it is (no step is made).
  static void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);
  static void WriteAllBytesAtomic(const std::string& path, const uint8_t* data, size_t size);
  static void WriteAllTextAtomic(const std::string& path, const std::string& text);
  // Returns false when there was nothing to delete.
  static bool DeleteFile(const std::string& path);
  // Moves a file over a new path (replacing it). Returns false when the source is missing. Throws IOError
  // when the move itself fails.
  static bool MoveFile(const std::string& from, const std::string& to);
  // Moves a file or folder to a path that must not exist yet: an existing target is kept and the move
  // raises IOError ("... exists"), decided by the system in the same step as the move.
  static void MoveNoReplace(const std::string& from, const std::string& to);
  static void CreateDirectories(const std::string& path);
  // As CreateDirectories; answers the folders it made, deepest last, for RemoveCreatedDirectories.
  static std::vector<std::string> CreateDirectoriesTracked(const std::string& path);
  // Removes folders that CreateDirectoriesTracked made, deepest first, as long as they are empty.
  static void RemoveCreatedDirectories(const std::vector<std::string>& created);
  // Makes the folder's entries (a rename into it) durable.
  static void SyncDirectory(const std::string& folder);
  // The flush of a folder after a rename into it: now, or, while a FolderSyncBatch is open on this thread,
  // once for the folder when the outermost batch closes.
  static void SyncDirectoryAfterRename(const std::string& folder);
  // Flushes a file's data and what is needed to read it back (its size and blocks, not its times). False
  // with errno set when the flush fails.
  static bool SyncFileData(int fd);

  // The flushes this process asked of the disk so far (files' data, folders), on any thread: what a run
  // waits on; beside them the atomic replaces made (a store of the bytes a file holds already makes none)
  // and the moments whose folders were flushed together (a replace outside a batch, or an outermost batch
  // that flushed a folder).
  struct SyncCounts {
    std::int64_t data = 0;
    std::int64_t folders = 0;
    std::int64_t replaces = 0;
    std::int64_t batches = 0;
  };
  static SyncCounts syncCounts();

  // Several saves at one moment (a run's end, the quit): while a batch is open on a thread, the replaces
  // made on that thread flush each file as always but leave the flush of their folders to the end of the
  // outermost batch, which flushes each folder once. A crash at any point still leaves every file old or
  // new; what moves to the batch's end is only the moment at which a replace is sure to outlive a power
  // loss. Batches nest; other threads are not affected.
  class FolderSyncBatch {
   public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;
  };

  // The steps of an atomic replace, in their order.
  enum class ReplaceStep { WriteTemporary, FlushTemporary, Rename, FlushFolder };
  // Called before each step with the file (or folder) it acts on, when set. Tests stop the process there to
  // see what a crash at that point leaves on the disk.
  using ReplaceStepHook = void (*)(ReplaceStep step, const std::string& path);
  static inline ReplaceStepHook replaceStepHook = nullptr;

  // Temporary files beside a target: a name of their own ("<target>.trackway-tmp-<pid>-<n>") that listings
  // leave out. While a store is writing one it is live; any other such file is the remains of a store that
  // was killed, and the first store into its folder removes it.
  static std::string NewTemporaryPath(const std::string& target);
  static void ReleaseTemporaryPath(const std::string& temp);
  static bool IsTemporaryName(const std::string& name);
  static void RemoveStaleTemporaryFiles(const std::string& folder);

  // Files directly inside a folder (names only, sorted, without temporary files); empty when the folder is
  // missing.
  static std::vector<std::string> ListFiles(const std::string& folder);
  static std::vector<std::string> ListDirectories(const std::string& folder);
  // Moves a damaged file aside as "<path>.corrupt-<n>" so it is kept for inspection; returns the new path.
  static std::string KeepAside(const std::string& path);
  // True when the folder exists (or can be made) and a file can be written in it.
  static bool IsWritableDirectory(const std::string& folder);
};

}  // namespace trackway
