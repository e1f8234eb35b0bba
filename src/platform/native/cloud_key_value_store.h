#pragma once
// The cloud key-value store: strings under short keys, kept in a folder that several devices (engines with
// data folders of their own) can share. Each key is one file named by the key's bytes in hexadecimal, written
// atomically (temporary file and rename), so a reader on another device sees the old value or the new one,
// never a part.
//
// A request is answered in a later frame on the data-received event; an absent key answers with the error
// and absent flags, a value that cannot be read (or is over-size) with the error flag alone. A write by
// another device is seen when the store polls the files' modification times and is raised on the
// store-changed event with the changed keys' values. While polling is on, the store looks at the start of
// each frame in which the system's change notices report something in the folder, and at least once a second
// of real time (for writes on network folders, which send no notices); CheckForExternalChanges looks at once.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/native/native_result.h"
#include "platform/storage/folder_listing.h"
#include "platform/storage/folder_watch.h"

namespace trackway {

// One key's value as an event reports it.
struct CloudKeyValueResult {
  std::string key;
  std::optional<std::string> data;  // none with the error flag
  bool error = false;
  // With the error flag: the key holds no value at all (rather than one that cannot be read, or is larger
  // than the store allows).
  bool absent = false;
  std::string errorText;
};

class CloudKeyValueStore {
 public:
  // The limits of the device store: key length and value size, in UTF-8 bytes.
  static constexpr size_t kMaxKeyBytes = 64;
  static constexpr size_t kMaxValueBytes = 1u << 20;
  // The store's folder under the data folder when none is set.
  static constexpr const char* kDefaultFolderName = "cloud_store";

  // The store of the current engine; null when there is none (the application is quitting).
  static CloudKeyValueStore* Instance();

  // The shared folder; an empty text means the default folder under the engine's data folder. Setting it
  // takes the values already there as seen (they raise no store-changed event).
  void SetFolder(std::string folder);
  std::string folder() const;

  // Stores the value under the key. A key that is empty or longer than kMaxKeyBytes, a value larger than
  // kMaxValueBytes, or a failed write gives a failure with the reason, and the stored value stays. A value
  // that the key's file holds already is not written again.
  NativeResult SetString(const std::string& key, const std::string& value);
  // The file that holds the key's value.
  std::string PathOf(const std::string& key) const;
  // The stored value, read now (none when absent or unreadable).
  std::optional<std::string> GetString(const std::string& key) const;
  // Asks for the key's value: the data-received event answers in a later frame (after requestDelayFrames).
  void RequestDataForKey(const std::string& key);

  // Raises the store-changed event for every key whose file another device changed since it was last seen.
  void CheckForExternalChanges();
  // Polls at the start of frames (see above) while true.
  bool pollEveryFrame = true;
  // Real seconds after which a frame looks at the folder even without a change notice.
  static constexpr double kUnnotifiedCheckSeconds = 1.0;
  // Frames between a request and its answer (at least 1).
  int requestDelayFrames = 1;
  // Requests asked for, in order.
  std::vector<std::string> requests;
  // Successful stores, in order (key and value).
  std::vector<std::pair<std::string, std::string>> stores;

  Event<CloudKeyValueResult> onDataReceived;
  Event<std::vector<CloudKeyValueResult>> onStoreChanged;

  // Static forms over the current engine's store, for subscribers.
  [[nodiscard]] static EventSubscription OnDataReceived(std::function<void(CloudKeyValueResult)> handler);
  [[nodiscard]] static EventSubscription OnStoreChanged(
      std::function<void(std::vector<CloudKeyValueResult>)> handler);

  void OnFrameStart();

 private:
  // What was last seen of a key's file: its modification time, size and content.
  struct Seen {
    int64_t modified = 0;
    uintmax_t size = 0;
    std::string content;
  };
  // The stored value, or none with the reason.
  std::optional<std::string> Read(const std::string& key, std::string* error) const;
  // The key a file of the store is named by, into key; false for a file of another name.
  static bool KeyOfFile(std::string_view fileName, std::string& key);
  static bool Stat(const std::string& path, int64_t* modified, uintmax_t* size);
  // The path of a file of the folder, in memory kept from one call to the next.
  const std::string& PathOfFile(const std::string& name);
  // Takes every file of the folder as seen, without events.
  void TakeBaseline();

  // The folder in use: the set one, or the default under the data folder, built again only when the data
  // folder changes (the frame's poll compares it without building a text).
  const std::string& CurrentFolder() const;

  std::string folder_;
  mutable std::string defaultFolderBase_, defaultFolder_;
  bool baselineTaken_ = false;
  std::map<std::string, Seen> seen_;  // by key
  FolderWatch watch_;
  // The looks' listing of the folder and their last file's key and path.
  FolderListing listing_;
  std::string key_, path_;
  double lastCheck_ = 0;  // real time of the frame's last look
};

}  // namespace trackway
