#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/storage/folder_listing.h"

namespace fs = std::filesystem;

namespace trackway {

namespace {
// The read past the size a file told, which finds its end (or what it grew by since).
constexpr size_t kEndProbeBytes = 4096;
// The blocks in which a file is compared with the bytes a store would put there.
constexpr size_t kCompareBlockBytes = 4096;

std::atomic<std::int64_t> dataSyncs{0};
std::atomic<std::int64_t> folderSyncs{0};
std::atomic<std::int64_t> replaces{0};
std::atomic<std::int64_t> syncBatches{0};

// Whether the regular file at the path holds exactly these bytes: read in blocks on the stack, compared as
// they come and given up at the first difference (a size that differs reads nothing).
bool HoldsBytes(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == size;
  std::array<uint8_t, kCompareBlockBytes> block;
  size_t at = 0;
  while (same) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && at == size;
      break;
    }
    const size_t got = static_cast<size_t>(n);
    same = got <= size - at && std::memcmp(block.data(), data + at, got) == 0;
    at += got;
  }
  ::close(fd);
  return same;
}

}  // namespace

FileSystem::SyncCounts FileSystem::syncCounts() {
  return {dataSyncs.load(std::memory_order_relaxed), folderSyncs.load(std::memory_order_relaxed),
          replaces.load(std::memory_order_relaxed), syncBatches.load(std::memory_order_relaxed)};
}

bool FileSystem::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileSystem::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<FileSystem::Bytes> FileSystem::ReadAllBytes(const std::string& path) {
  // Non-blocking open, so that a FIFO in the file's place is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // One allocation of the file's size and reads of whole blocks. The end is then probed with a small buffer
  // on the stack, so that a file of the size it had reads no more than that; a file that grew meanwhile (or
  // one that tells no size, as those under /proc) is read on, appending only what each read returns.
  Bytes bytes(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0));
  size_t filled = 0;
  auto readInto = [fd](uint8_t* at, size_t room) {
    for (;;) {
      const ssize_t n = ::read(fd, at, room);
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  while (filled < bytes.size()) {
    const ssize_t n = readInto(bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  if (filled == static_cast<size_t>(st.st_size > 0 ? st.st_size : 0)) {
    std::array<uint8_t, kEndProbeBytes> probe;
    for (;;) {
      const ssize_t n = readInto(probe.data(), probe.size());
      if (n < 0) {
        ::close(fd);
        return std::nullopt;
      }
      if (n == 0) break;
      bytes.insert(bytes.end(), probe.begin(), probe.begin() + n);
    }
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> FileSystem::ReadAllText(const std::string& path) {
  auto bytes = ReadAllBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> FileSystem::ReadTextFile(const std::string& path, size_t maxBytes,
                                                    std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return fail(errno == ENOENT ? "not found" : std::string("cannot be opened: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(std::string("cannot be read: ") + std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("is larger than the limit of " + std::to_string(maxBytes >> 20) + " MiB");
  }
  std::string text;
  try {
    text.resize(static_cast<size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return fail("out of memory while reading it");
  }
  size_t filled = 0;
  while (filled < text.size()) {
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(std::string("cannot be read: ") + std::strerror(err));
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(filled);
  return text;
}

namespace {
void Step(FileSystem::ReplaceStep step, const std::string& path) {
  if (FileSystem::replaceStepHook) FileSystem::replaceStepHook(step, path);
}

void WriteFully(int fd, const uint8_t* data, size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOError("cannot write " + path + ": " + std::strerror(errno));
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}
}  // namespace

void FileSystem::WriteAllBytesAtomic(const std::string& path, const Bytes& bytes) {
  WriteAllBytesAtomic(path, bytes.data(), bytes.size());
}

void FileSystem::WriteAllBytesAtomic(const std::string& path, const uint8_t* data, size_t size) {
  // A file that holds these bytes already stays as it is: the replace would change nothing on the disk and
  // cost its flushes.
  if (HoldsBytes(path, data, size)) return;
  const fs::path target(path);
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  const std::vector<std::string> created =
      target.has_parent_path() ? CreateDirectoriesTracked(dir) : std::vector<std::string>{};
  const std::string tmp = NewTemporaryPath(path);
  auto fail = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    ReleaseTemporaryPath(tmp);
    RemoveCreatedDirectories(created);
    throw IOError(what + ": " + std::strerror(err));
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot create " + tmp, errno);
  ::flock(fd, LOCK_EX | LOCK_NB);  // marks the file live for the stale-file sweep of other processes
  try {
    Step(ReplaceStep::WriteTemporary, tmp);
    WriteFully(fd, data, size, tmp);
  } catch (const IOError&) {
    const int err = errno;
    ::close(fd);
    fail("cannot write " + tmp, err);
  }
  // The data reaches the disk before the new name does, so the name never stands for a part of the file.
  Step(ReplaceStep::FlushTemporary, tmp);
  if (!SyncFileData(fd)) {
    const int err = errno;
    ::close(fd);
    fail("cannot flush " + tmp, err);
  }
  if (::close(fd) != 0) fail("cannot close " + tmp, errno);
  Step(ReplaceStep::Rename, path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace " + path, errno);
  replaces.fetch_add(1, std::memory_order_relaxed);
  ReleaseTemporaryPath(tmp);
  // Make the rename itself durable.
  SyncDirectoryAfterRename(dir);
}

void FileSystem::WriteAllTextAtomic(const std::string& path, const std::string& text) {
  WriteAllBytesAtomic(path, Bytes(text.begin(), text.end()));
}

bool FileSystem::DeleteFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  return fs::remove(path, ec);
}

bool FileSystem::MoveFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  fs::path target(to);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::rename(from, to, ec);
  if (ec) throw IOError("cannot move " + from + " to " + to + ": " + ec.message());
  return true;
}

void FileSystem::MoveNoReplace(const std::string& from, const std::string& to) {
  int err = 0;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system without the no-replace move: a hard link fails on an existing target just the same;
    // a folder is moved after a check.
    std::error_code ec;
    if (fs::is_regular_file(from, ec)) {
      if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return;
      }
      err = errno;
    } else if (fs::exists(to, ec)) {
      err = EEXIST;
    } else {
      fs::rename(from, to, ec);
      if (!ec) return;
      err = ec.value();
    }
  }
  if (err == EEXIST || err == ENOTEMPTY) throw IOError("cannot move " + from + ": " + to + " exists");
  throw IOError("cannot move " + from + " to " + to + ": " + std::strerror(err));
}

std::vector<std::string> FileSystem::CreateDirectoriesTracked(const std::string& path) {
  std::vector<std::string> missing;
  std::error_code ec;
  for (fs::path p(path); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p.string());
    if (p == p.parent_path()) break;
  }
  std::reverse(missing.begin(), missing.end());
  fs::create_directories(path, ec);
  std::vector<std::string> created;
  for (const auto& m : missing)
    if (fs::is_directory(m, ec)) created.push_back(m);
  return created;
}

void FileSystem::RemoveCreatedDirectories(const std::vector<std::string>& created) {
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    if (::rmdir(it->c_str()) != 0) break;  // not empty: something else lives there now
  }
}

void FileSystem::SyncDirectory(const std::string& folder) {
  Step(ReplaceStep::FlushFolder, folder);
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  folderSyncs.fetch_add(1, std::memory_order_relaxed);
  ::fsync(dfd);
  ::close(dfd);
}

bool FileSystem::SyncFileData(int fd) {
  dataSyncs.fetch_add(1, std::memory_order_relaxed);
  for (;;) {
    if (::fdatasync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

namespace {
constexpr std::string_view kTempMarker = ".trackway-tmp-";

struct TemporaryFiles {
  std::mutex mutex;
  std::set<std::string> live;
  std::set<std::string> sweptFolders;
  uint64_t counter = 0;
};
TemporaryFiles& Temporaries() {
  static TemporaryFiles t;
  return t;
}

// The process id in a temporary file's name, or -1 when the name is not one of ours.
long TemporaryOwner(const std::string& name) {
  const auto at = name.rfind(kTempMarker);
  if (at == std::string::npos) return -1;
  const std::string rest = name.substr(at + kTempMarker.size());
  const auto dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return -1;
  auto digits = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(std::string_view(rest).substr(0, dash)) || !digits(std::string_view(rest).substr(dash + 1)) ||
      dash > 9)
    return -1;
  return std::stol(rest.substr(0, dash));
}

std::string FolderKey(const std::string& folder) {
  return fs::path(folder.empty() ? "." : folder).lexically_normal().string();
}

// Whether a temporary file of another process is left over: its process is gone, or it is old and no
// process holds the lock its writer takes.
bool IsAbandoned(const std::string& path, long owner) {
  if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) return true;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool abandoned = false;
  if (::fstat(fd, &st) == 0 && ::time(nullptr) - st.st_mtime > 60 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    abandoned = true;
  ::close(fd);
  return abandoned;
}
}  // namespace

namespace {
// The folders that replaces of this thread left to be flushed when its outermost batch closes, in the order
// of their first replace.
struct PendingFolderSyncs {
  int depth = 0;
  std::vector<std::string> folders;
};
thread_local PendingFolderSyncs pendingSyncs;
}  // namespace

FileSystem::FolderSyncBatch::FolderSyncBatch() { ++pendingSyncs.depth; }

FileSystem::FolderSyncBatch::~FolderSyncBatch() {
  if (--pendingSyncs.depth > 0) return;
  const std::vector<std::string> folders = std::move(pendingSyncs.folders);
  pendingSyncs.folders.clear();
  if (!folders.empty()) syncBatches.fetch_add(1, std::memory_order_relaxed);
  for (const std::string& folder : folders) SyncDirectory(folder);
}

void FileSystem::SyncDirectoryAfterRename(const std::string& folder) {
  if (pendingSyncs.depth == 0) {
    syncBatches.fetch_add(1, std::memory_order_relaxed);
    SyncDirectory(folder);
    return;
  }
  std::string key = FolderKey(folder);
  auto& folders = pendingSyncs.folders;
  if (std::find(folders.begin(), folders.end(), key) == folders.end()) folders.push_back(std::move(key));
}

std::string FileSystem::NewTemporaryPath(const std::string& target) {
  const fs::path t(target);
  if (t.has_parent_path())
    RemoveStaleTemporaryFiles(t.parent_path().string());
  else
    RemoveStaleTemporaryFiles(".");
  TemporaryFiles& tf = Temporaries();
  std::lock_guard lock(tf.mutex);
  const std::string path =
      target + std::string(kTempMarker) + std::to_string(::getpid()) + "-" + std::to_string(++tf.counter);
  tf.live.insert(path);
  return path;
}

void FileSystem::ReleaseTemporaryPath(const std::string& temp) {
  TemporaryFiles& tf = Temporaries();
  std::lock_guard lock(tf.mutex);
  tf.live.erase(temp);
}

bool FileSystem::IsTemporaryName(const std::string& name) { return TemporaryOwner(name) >= 0; }

void FileSystem::RemoveStaleTemporaryFiles(const std::string& folder) {
  TemporaryFiles& tf = Temporaries();
  {
    std::lock_guard lock(tf.mutex);
    // Once per folder and process: a store of this process that fails removes its own file.
    if (!tf.sweptFolders.insert(FolderKey(folder)).second) return;
  }
  std::error_code ec;
  const long self = static_cast<long>(::getpid());
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long owner = TemporaryOwner(name);
    if (owner < 0 || !it->is_regular_file(ec)) continue;
    const std::string path = it->path().string();
    bool stale;
    if (owner == self) {
      std::lock_guard lock(tf.mutex);
      stale = tf.live.count(path) == 0;
    } else {
      stale = IsAbandoned(path, owner);
    }
    if (stale) ::unlink(path.c_str());
  }
}

void FileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  std::error_code ignored;
  if (ec && !fs::is_directory(path, ignored))
    throw IOError("cannot create folder " + path + ": " + ec.message());
}

std::vector<std::string> FileSystem::ListFiles(const std::string& folder) {
  FolderListing listing;
  const std::span<const std::string> names = listing.List(folder);
  return {names.begin(), names.end()};
}

std::vector<std::string> FileSystem::ListDirectories(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string FileSystem::KeepAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) throw IOError("cannot keep " + path + " aside: " + ec.message());
    return aside;
  }
  throw IOError("cannot keep " + path + " aside: too many copies");
}

bool FileSystem::IsWritableDirectory(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
  std::string probe = folder + "/.write-probe-" + std::to_string(::getpid());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace trackway
