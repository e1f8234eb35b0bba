/*
 * Fills the tag map and its order list, and gives the header's getters their lookup and
 * collection-kind check.
 */
#include "storage/save_kit_data.h"

namespace trackway {

void SaveKitData::Add(const std::string& tag, std::any value) {
  // Adding a known tag replaces its value but keeps its first place: a, b, a lists as a, b.
  auto [it, inserted] = values_.insert_or_assign(tag, std::move(value));
  if (inserted) order_.push_back(tag);
}

const std::any* SaveKitData::Find(const std::string& tag) const {
  auto it = values_.find(tag);
  return it == values_.end() ? nullptr : &it->second;
}

const std::any* SaveKitData::Lookup(const std::string& tag) const {
  const std::any* v = Find(tag);
  if (!v) storage_detail::LogError(storage_config::msg::kDataTagMissing, tag);
  return v;
}

std::vector<std::any> SaveKitData::Items(const std::string& tag, SaveKitCode kind) const {
  const std::any* v = Lookup(tag);
  if (!v) return {};
  const auto& c = Required<SaveKitObjectCollection>(*v);
  // Queues and stacks share one storage type, so only kind tells them apart.
  if (c.kind != kind)
    throw SaveKitInvalidCastException("a stored value is not of the collection kind asked for");
  return c.items;
}

}  // namespace trackway
