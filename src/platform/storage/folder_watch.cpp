#include "platform/storage/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace trackway {

namespace fs = std::filesystem;

namespace {

// Anything that adds, removes, replaces or changes a file of the watched folder, or moves the folder. A
// parent watched while the folder is missing needs only the creations and moves in, but takes the same
// mask, so that one watch of a folder serves both uses.
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Looks again this many times when folders appear or go while the watch is put on.
constexpr int kArmAttempts = 8;

// Closing a notice instance that held watches waits for the system to retire them (milliseconds), while
// removing a watch retires it in the background: instances that are no longer used keep open here, without
// watches, for the next watch to take.
struct IdleInstances {
  std::mutex mutex;
  std::vector<int> fds;
};
IdleInstances& Idle() {
  static IdleInstances* idle = new IdleInstances;  // kept to the process's end, which closes the files
  return *idle;
}

int TakeInstance() {
  IdleInstances& idle = Idle();
  {
    std::lock_guard lock(idle.mutex);
    if (!idle.fds.empty()) {
      const int fd = idle.fds.back();
      idle.fds.pop_back();
      return fd;
    }
  }
  return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

void GiveBack(int fd) {
  // Notices still queued are of the removed watch; a later watch gets a new number and passes them by.
  IdleInstances& idle = Idle();
  std::lock_guard lock(idle.mutex);
  idle.fds.push_back(fd);
}

}  // namespace

FolderWatch::~FolderWatch() { Close(); }

void FolderWatch::Close() {
  if (fd_ < 0) return;
  if (wd_ >= 0) ::inotify_rm_watch(fd_, wd_);
  GiveBack(fd_);
  fd_ = -1;
  wd_ = -1;
}

void FolderWatch::SetFolder(const std::string& folder) {
  if (fd_ >= 0 && wd_ >= 0) ::inotify_rm_watch(fd_, wd_);
  wd_ = -1;
  if (failed_) Close();
  folder_ = folder;
  awaited_.clear();
  failed_ = false;
  pending_ = true;
}

bool FolderWatch::Changed() {
  if (failed_) return true;
  if (fd_ < 0) {
    fd_ = TakeInstance();
    if (fd_ < 0) {
      failed_ = true;
      return true;
    }
  }
  if (wd_ < 0) Arm();
  if (!failed_ && Drain()) pending_ = true;
  if (failed_) return true;
  const bool changed = pending_;
  pending_ = false;
  return changed;
}

void FolderWatch::Arm() {
  fs::path target = fs::path(folder_.empty() ? "." : folder_).lexically_normal();
  if (!target.has_filename() && target.has_parent_path() && target != target.root_path())
    target = target.parent_path();
  std::error_code ec;
  for (int attempt = 0; attempt < kArmAttempts; ++attempt) {
    fs::path at = target;
    std::string child;
    while (!fs::is_directory(at, ec)) {
      if (!at.has_parent_path() || at.parent_path() == at) break;
      child = at.filename().string();
      at = at.parent_path();
    }
    if (!fs::is_directory(at, ec)) {
      if (at.has_parent_path()) break;  // not even the root: give up on notices
      child = at.string();
      at = ".";
    }
    const bool atFolder = child.empty();
    if (wd_ >= 0) ::inotify_rm_watch(fd_, wd_);
    wd_ = ::inotify_add_watch(fd_, at.c_str(), kEvents);
    // Whatever happened before the watch was on is found by the scan that the next ask's yes brings.
    pending_ = true;
    if (wd_ < 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;  // gone meanwhile: look again
      break;
    }
    awaited_ = child;
    // A child that appeared between the look and the watch sent no notice: look again.
    if (!atFolder && fs::is_directory(at / child, ec)) continue;
    return;
  }
  failed_ = true;
  Close();
}

bool FolderWatch::Drain() {
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  bool rearm = false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      // The instance itself fails: it is not given back.
      ::close(fd_);
      fd_ = -1;
      wd_ = -1;
      failed_ = true;
      return true;
    }
    for (const char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      p += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;  // notices were lost
        continue;
      }
      if (event->wd != wd_) continue;  // a watch removed earlier
      if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
        rearm = true;
      } else if (awaited_.empty()) {
        changed = true;
      } else if (event->len > 0 && awaited_ == event->name) {
        rearm = true;
      }
    }
  }
  if (rearm) {
    Arm();
    changed = true;
  }
  return changed;
}

}  // namespace trackway
