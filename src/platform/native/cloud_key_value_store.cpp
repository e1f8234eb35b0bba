/*
 * Keeps each value in a file of its own and finds other writers' changes by comparing the folder
 * with seen_, the record of each file's time, size and content. A baseline fills that record
 * without events, SetString updates it after its own writes, and CheckForExternalChanges reports
 * what differs from it. OnFrameStart decides when a check is due. Reads go to the file and not to
 * the record, so GetString and request answers can show a change before its event is raised.
 */
#include "platform/native/cloud_key_value_store.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/native/native_services.h"
#include "platform/storage/file_system.h"

namespace trackway {

namespace {

constexpr const char* kFilePrefix = "k_";
constexpr const char* kFileSuffix = ".value";

// Two digits for each byte, leading zero included, so that KeyOfFile can read them back in pairs.
// The unsigned type keeps bytes above 127 from turning negative.
std::string Hex(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
  return out;
}

// Takes lower case only, as Hex writes it, so a key has just one file name that KeyOfFile accepts.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

CloudKeyValueStore* CloudKeyValueStore::Instance() {
  NativeServices* native = NativeServices::Current();
  return native ? native->cloudStore.get() : nullptr;
}

void CloudKeyValueStore::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  // What was seen in the old folder says nothing about the new one; left in place, it would make
  // equal keys there look changed or unchanged by mistake.
  seen_.clear();
  TakeBaseline();
}

std::string CloudKeyValueStore::folder() const { return CurrentFolder(); }

// Returns a reference to a member, so the text changes under the caller when the folder is set or
// the data folder moves; folder() gives a copy.
const std::string& CloudKeyValueStore::CurrentFolder() const {
  if (!folder_.empty()) return folder_;
  const std::string& data = Engine::Current().dataDir();
  if (defaultFolder_.empty() || defaultFolderBase_ != data) {
    defaultFolderBase_ = data;
    defaultFolder_ = data + "/" + kDefaultFolderName;
  }
  return defaultFolder_;
}

std::string CloudKeyValueStore::PathOf(const std::string& key) const {
  // The key's bytes in hexadecimal: no key can name another folder or a special file.
  return folder() + "/" + kFilePrefix + Hex(key) + kFileSuffix;
}

bool CloudKeyValueStore::KeyOfFile(std::string_view fileName, std::string& key) {
  const std::string_view prefix = kFilePrefix, suffix = kFileSuffix;
  // The length test ensures that the prefix and suffix do not share characters, so the subtraction
  // below cannot wrap around.
  if (fileName.size() < prefix.size() + suffix.size() || !fileName.starts_with(prefix) ||
      !fileName.ends_with(suffix))
    return false;
  const std::string_view hex =
      fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
  // Turns "k_6162.value" back into the key "ab". An odd number of digits or more than 128 cannot
  // come from a key that SetString accepts.
  if (hex.empty() || hex.size() % 2 != 0 || hex.size() > kMaxKeyBytes * 2) return false;
  key.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    // A false return here can leave key partly filled, so callers must use it only after true.
    if (hi < 0 || lo < 0) return false;
    key += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

bool CloudKeyValueStore::Stat(const std::string& path, int64_t* modified, uintmax_t* size) {
  // Leaves both outputs untouched on failure, which SetString relies on for its fallback. Folders
  // and other special files are refused.
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  *size = static_cast<uintmax_t>(status.st_size);
  return true;
}

// The result refers to path_ and is overwritten by the next call, so it must not be kept from one
// file to the next.
const std::string& CloudKeyValueStore::PathOfFile(const std::string& name) {
  path_.assign(CurrentFolder()).append("/").append(name);
  return path_;
}

void CloudKeyValueStore::TakeBaseline() {
  // Set even when the folder turns out empty, so files that arrive later count as changes.
  baselineTaken_ = true;
  for (const std::string& name : listing_.List(CurrentFolder())) {
    if (!KeyOfFile(name, key_)) continue;
    Seen seen;
    const std::string& path = PathOfFile(name);
    if (!Stat(path, &seen.modified, &seen.size)) continue;
    std::string error;
    // An unreadable file is still recorded, with empty content, so it is not looked at again until
    // its time or size changes.
    if (auto text = FileSystem::ReadTextFile(path, kMaxValueBytes, &error)) seen.content = std::move(*text);
    seen_[key_] = std::move(seen);
  }
}

NativeResult CloudKeyValueStore::SetString(const std::string& key, const std::string& value) {
  // Must come before the write: a baseline taken later would silently absorb values that other
  // devices stored in the meantime.
  if (!baselineTaken_) TakeBaseline();
  std::string reason;
  if (key.empty())
    reason = "the key is empty";
  else if (key.size() > kMaxKeyBytes)
    reason = fmt::format("the key is {} bytes long, more than the store's {}", key.size(), kMaxKeyBytes);
  else if (value.size() > kMaxValueBytes)
    reason = fmt::format("the value is {} bytes, more than the store's {}", value.size(), kMaxValueBytes);
  if (!reason.empty()) return NativeResult::Failure(reason);
  const std::string path = PathOf(key);
  // The same value again costs a read instead of a rewrite with its disk flushes.
  if (auto it = seen_.find(key); it != seen_.end() && it->second.content == value) {
    std::string error;
    // The record alone is not enough, since another device may have replaced the file since the
    // last look. A failed read gives no value, which does not equal the text, and so leads to a
    // write.
    if (FileSystem::ReadTextFile(path, kMaxValueBytes, &error) == value) {
      stores.emplace_back(key, value);
      return NativeResult::Success();
    }
  }
  try {
    FileSystem::WriteAllTextAtomic(path, value);
  } catch (const std::exception& e) {
    // Returns before seen_ and stores are touched, so both go on describing the last successful
    // state.
    return NativeResult::Failure(fmt::format("the value could not be written: {}", e.what()));
  }
  // Our own write is no external change.
  Seen seen;
  seen.content = value;
  // Without a time stamp, modified stays 0. The next look then finds a difference and reads the
  // file, but the equal content raises no event.
  if (!Stat(path, &seen.modified, &seen.size)) seen.size = value.size();
  seen_[key] = std::move(seen);
  stores.emplace_back(key, value);
  return NativeResult::Success();
}

std::optional<std::string> CloudKeyValueStore::GetString(const std::string& key) const {
  std::string error;
  return Read(key, &error);
}

std::optional<std::string> CloudKeyValueStore::Read(const std::string& key, std::string* error) const {
  if (key.empty() || key.size() > kMaxKeyBytes) {
    *error = "the key is empty or too long";
    return std::nullopt;
  }
  return FileSystem::ReadTextFile(PathOf(key), kMaxValueBytes, error);
}

void CloudKeyValueStore::RequestDataForKey(const std::string& key) {
  requests.push_back(key);
  NativeServices* native = NativeServices::Current();
  if (!native) return;
  // Captures the key and not this, because the engine and its store may be gone when the answer is
  // due; the store is looked up again then.
  native->DeliverAfter(requestDelayFrames, [key] {
    CloudKeyValueStore* store = Instance();
    if (!store) return;
    CloudKeyValueResult result;
    result.key = key;
    // The answer holds the value as it is when the answer comes.
    std::string error;
    result.data = store->Read(key, &error);
    if (!result.data) {
      result.error = true;
      std::error_code ec;
      // Looks at the entry itself without following a link, so a link to a missing file counts as
      // unreadable and not as absent. The error code form does not throw.
      const std::filesystem::file_status status = std::filesystem::symlink_status(store->PathOf(key), ec);
      result.absent = status.type() == std::filesystem::file_type::not_found;
      result.errorText = result.absent ? std::string("no value is stored under the key")
                                       : fmt::format("the stored value cannot be read: {}", error);
    }
    store->onDataReceived.Invoke(result);
  });
}

void CloudKeyValueStore::CheckForExternalChanges() {
  // A folder that is not there holds no files: nothing to take as seen or to report (and no listing).
  struct stat folderStatus;
  if (::stat(CurrentFolder().c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode)) {
    // Counts as an empty baseline: if the folder appears later, the files in it are reported as
    // changes.
    baselineTaken_ = true;
    return;
  }
  if (!baselineTaken_) {
    TakeBaseline();
    return;
  }
  // A look that finds nothing changed allocates nothing: the listing, the key and the path reuse their
  // memory from one look to the next.
  std::vector<CloudKeyValueResult> changed;
  for (const std::string& name : listing_.List(CurrentFolder())) {
    if (!KeyOfFile(name, key_)) continue;
    const std::string& path = PathOfFile(name);
    int64_t modified = 0;
    uintmax_t size = 0;
    if (!Stat(path, &modified, &size)) continue;
    auto it = seen_.find(key_);
    // Matching time and size spare the read. If either differs, the content decides below.
    if (it != seen_.end() && it->second.modified == modified && it->second.size == size) continue;
    std::string error;
    std::optional<std::string> text = FileSystem::ReadTextFile(path, kMaxValueBytes, &error);
    if (!text) {
      Debug::LogWarning("Cloud store: the value of '{}' could not be read: {}", key_, error);
      // The record keeps its old time and size, so the next look tries this file again.
      continue;
    }
    Seen& seen = seen_[key_];
    // Inserting into a map leaves its iterators valid, so it still tells whether the key was new
    // before the line above. A new key is therefore reported even when its value is empty.
    const bool differs = it == seen_.end() || seen.content != *text;
    seen.modified = modified;
    seen.size = size;
    if (!differs) continue;  // touched, not changed
    seen.content = *text;
    changed.push_back({key_, std::move(*text), false, false, {}});
  }
  // Raised once for all changed keys and after the loop, so a handler that calls back into the
  // store cannot disturb the listing or the shared key_ and path_.
  if (!changed.empty()) onStoreChanged.Invoke(changed);
}

void CloudKeyValueStore::OnFrameStart() {
  if (!pollEveryFrame) return;
  // The folder follows the data folder while none is set.
  if (const std::string& current = CurrentFolder(); current != watch_.folder()) watch_.SetFolder(current);
  const double now = Time::realtimeSinceStartup();
  const bool notified = watch_.Changed();
  // With a last look at 10.0 and no notice, a frame at 10.4 returns here and one at 11.0 goes on.
  // A look caused by a notice also restarts the second.
  if (!notified && now - lastCheck_ < kUnnotifiedCheckSeconds) return;
  // Set before the check, so a handler that fails does not bring the timed look back on the next
  // frame.
  lastCheck_ = now;
  // A handler's failure ends that handler's event only, as every native event's does.
  Engine::Current().SafeCall(nullptr, "cloud store change", [this] { CheckForExternalChanges(); });
}

EventSubscription CloudKeyValueStore::OnDataReceived(std::function<void(CloudKeyValueResult)> handler) {
  CloudKeyValueStore* store = Instance();
  return store ? store->onDataReceived.Subscribe(std::move(handler)) : EventSubscription();
}

EventSubscription CloudKeyValueStore::OnStoreChanged(
    std::function<void(std::vector<CloudKeyValueResult>)> handler) {
  CloudKeyValueStore* store = Instance();
  return store ? store->onStoreChanged.Subscribe(std::move(handler)) : EventSubscription();
}

}  // namespace trackway
