#include "platform/storage/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/storage/file_system.h"

namespace trackway {

namespace {
// The room for the folder's entries that one read of them fills.
constexpr size_t kEntryBytes = 32 * 1024;
}  // namespace

std::span<const std::string> FolderListing::List(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  if (entries_.empty()) entries_.resize(kEntryBytes);
  size_t count = 0;
  for (;;) {
    const ssize_t got = ::getdents64(fd, entries_.data(), entries_.size());
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries_.data() + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      bool regular = entry->d_type == DT_REG;
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        struct stat target;
        regular = ::fstatat(fd, entry->d_name, &target, 0) == 0 && S_ISREG(target.st_mode);
      }
      if (!regular) continue;
      // Every name has room for the longest a file system allows: the names come in another order at each
      // listing, so a slot may take a longer name than it held.
      if (count == names_.size()) names_.emplace_back().reserve(NAME_MAX);
      names_[count].assign(entry->d_name);
      if (FileSystem::IsTemporaryName(names_[count])) continue;
      ++count;
    }
  }
  ::close(fd);
  std::sort(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(count));
  return {names_.data(), count};
}

}  // namespace trackway
