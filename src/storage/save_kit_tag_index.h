#pragma once
// Per-image record positions by tag, kept in one process-wide registry by the image's full path, so that a
// reader can jump to a tag's header without scanning. Only an explicit build fills an index; any store,
// rename or delete of the path drops it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace trackway {

struct SaveKitTagEntry {
  std::string tag;
  int64_t recordStart = 0;
  int64_t headerStart = 0;
  int64_t nextRecord = 0;
  bool isEmpty = false;

  static SaveKitTagEntry Empty() { return SaveKitTagEntry{{}, 0, 0, 0, true}; }
};

class SaveKitTagIndex {
 public:
  static std::shared_ptr<SaveKitTagIndex> Create(const std::string& path);
  static void Remove(const std::string& path);
  static std::shared_ptr<SaveKitTagIndex> GetOrCreate(const std::string& path);
  static std::shared_ptr<SaveKitTagIndex> TryGet(const std::string& path);
  static std::string Describe();
  static void RemoveAll();

  void Add(const std::string& tag, int64_t recordStart, int64_t headerStart, int64_t nextRecord);
  void Set(const SaveKitTagEntry& entry);
  SaveKitTagEntry Update(const std::string& tag, int64_t recordStart, int64_t headerStart,
                         int64_t nextRecord);
  SaveKitTagEntry Get(const std::string& tag) const;
  void RemoveTag(const std::string& tag);
  void RenameTag(const std::string& oldTag, const std::string& newTag);
  std::string ToString() const;
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, SaveKitTagEntry> entries_;
};

}  // namespace trackway
