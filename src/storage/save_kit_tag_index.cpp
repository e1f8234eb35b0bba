/*
 * Remembers where tagged records lie in stored images, with one index per path in a registry
 * shared by the whole process. Callers fetch or create the index of a path, then record, look up
 * or rename its tags. Storing an image through SaveKitStream drops the index of that path, since
 * its positions describe the old bytes.
 */
#include "storage/save_kit_tag_index.h"

#include <fmt/format.h>

namespace trackway {

namespace {
std::map<std::string, std::shared_ptr<SaveKitTagIndex>>& Registry() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static std::map<std::string, std::shared_ptr<SaveKitTagIndex>> registry;
  return registry;
}
}  // namespace

std::shared_ptr<SaveKitTagIndex> SaveKitTagIndex::Create(const std::string& path) {
  auto index = std::make_shared<SaveKitTagIndex>();
  // Replaces an index already registered for the path; holders of the old pointer keep an object
  // that lookups no longer find.
  Registry()[path] = index;
  return index;
}

void SaveKitTagIndex::Remove(const std::string& path) { Registry().erase(path); }

void SaveKitTagIndex::RemoveAll() { Registry().clear(); }

std::shared_ptr<SaveKitTagIndex> SaveKitTagIndex::GetOrCreate(const std::string& path) {
  if (auto index = TryGet(path)) return index;
  return Create(path);
}

std::shared_ptr<SaveKitTagIndex> SaveKitTagIndex::TryGet(const std::string& path) {
  auto it = Registry().find(path);
  return it == Registry().end() ? nullptr : it->second;
}

std::string SaveKitTagIndex::Describe() {
  std::string text;
  for (const auto& [path, index] : Registry()) text += fmt::format("[{}]\n{}", path, index->ToString());
  return text;
}

void SaveKitTagIndex::Add(const std::string& tag, int64_t recordStart, int64_t headerStart,
                          int64_t nextRecord) {
  entries_[tag] = SaveKitTagEntry{tag, recordStart, headerStart, nextRecord, false};
}

void SaveKitTagIndex::Set(const SaveKitTagEntry& entry) { entries_[entry.tag] = entry; }

SaveKitTagEntry SaveKitTagIndex::Update(const std::string& tag, int64_t recordStart, int64_t headerStart,
                                        int64_t nextRecord) {
  // Makes the entry if the tag is new. Only four fields are set, so an existing entry keeps the
  // rest, whereas Add resets its last field to false.
  SaveKitTagEntry& e = entries_[tag];
  e.tag = tag;
  e.recordStart = recordStart;
  e.headerStart = headerStart;
  e.nextRecord = nextRecord;
  return e;
}

SaveKitTagEntry SaveKitTagIndex::Get(const std::string& tag) const {
  auto it = entries_.find(tag);
  return it == entries_.end() ? SaveKitTagEntry::Empty() : it->second;
}

void SaveKitTagIndex::RemoveTag(const std::string& tag) { entries_.erase(tag); }

void SaveKitTagIndex::RenameTag(const std::string& oldTag, const std::string& newTag) {
  auto it = entries_.find(oldTag);
  if (it == entries_.end()) return;
  // Copied before the erase, which makes the iterator invalid. An entry already under the new tag
  // is overwritten.
  SaveKitTagEntry e = it->second;
  entries_.erase(it);
  e.tag = newTag;
  entries_[newTag] = e;
}

std::string SaveKitTagIndex::ToString() const {
  std::string text;
  for (const auto& [tag, e] : entries_)
    text += fmt::format("  '{}': record {}, header {}, next {}\n", tag, e.recordStart, e.headerStart,
                        e.nextRecord);
  return text;
}

}  // namespace trackway
