#include "platform/core/component_index.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/component.h"

namespace trackway {

size_t ComponentIndex::NewSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

const std::vector<ComponentIndex::Entry>& ComponentIndex::List(size_t slot, Matcher matches) {
  if (slot >= lists_.size()) lists_.resize(slot + 1);
  TypeList& list = lists_[slot];
  if (!list.built) {
    list.built = true;
    list.matches = matches;
    // Every attached component, in id order. Whether a component joins depends on its type only, so the
    // matcher runs once per dynamic type.
    std::unordered_map<const std::type_info*, bool> joins;
    for (const Attached& a : attached_) {
      if (!a.component) continue;
      auto [answer, added] = joins.try_emplace(a.type, false);
      if (added) answer->second = matches(a.component);
      if (!answer->second) continue;
      list.entries.push_back({a.id, a.component});
      if (slot < kBits) a.component->indexBits_ |= uint64_t{1} << slot;
    }
    // Components are mostly attached in the order they were made; the few that are not move to their place.
    const auto byId = [](const Entry& a, const Entry& b) { return a.id < b.id; };
    if (!std::is_sorted(list.entries.begin(), list.entries.end(), byId))
      std::sort(list.entries.begin(), list.entries.end(), byId);
    // The dynamic types' memberships are found again with the new list.
    memberships_.clear();
  } else if (list.gone > 0 && list.gone * 2 >= list.entries.size()) {
    std::erase_if(list.entries, [](const Entry& e) { return !e.component; });
    list.gone = 0;
  }
  return list.entries;
}

const ComponentIndex::Membership& ComponentIndex::MembershipOf(const Component* c) {
  auto [it, inserted] = memberships_.try_emplace(std::type_index(typeid(*c)));
  if (inserted)
    for (size_t slot = 0; slot < lists_.size(); ++slot) {
      if (!lists_[slot].built || !lists_[slot].matches(c)) continue;
      if (slot < kBits)
        it->second.bits |= uint64_t{1} << slot;
      else
        it->second.more.push_back(slot);
    }
  return it->second;
}

void ComponentIndex::Insert(TypeList& list, Component* c) {
  const int id = c->GetInstanceID();
  if (list.entries.empty() || list.entries.back().id < id) {
    list.entries.push_back({id, c});
    return;
  }
  auto at = std::lower_bound(list.entries.begin(), list.entries.end(), id,
                             [](const Entry& e, int v) { return e.id < v; });
  if (at != list.entries.end() && at->id == id && at->component == c) return;
  list.entries.insert(at, {id, c});
}

size_t ComponentIndex::LowerBoundNearFinger(const TypeList& list, int id) {
  const std::vector<Entry>& e = list.entries;
  const size_t n = e.size();
  const size_t finger = std::min(list.finger, n);
  // Steps away from the finger double until they pass id; the answer then lies in [lo, hi].
  size_t lo = 0, hi = n;
  size_t step = 1;
  if (finger < n && e[finger].id < id) {
    // Every entry before lo is below id.
    lo = finger + 1;
    for (; lo + step <= n && e[lo + step - 1].id < id; step *= 2) lo += step;
    hi = std::min(n, lo + step - 1);
  } else {
    // The entry at hi, if there is one, is not below id.
    hi = finger;
    for (; hi >= step && e[hi - step].id >= id; step *= 2) hi -= step;
    lo = hi >= step ? hi - step + 1 : 0;
  }
  const auto below = [](const Entry& entry, int v) { return entry.id < v; };
  return static_cast<size_t>(std::lower_bound(e.begin() + static_cast<std::ptrdiff_t>(lo),
                                              e.begin() + static_cast<std::ptrdiff_t>(hi), id, below) -
                             e.begin());
}

bool ComponentIndex::Erase(TypeList& list, const Component* c) {
  const int id = c->GetInstanceID();
  for (size_t at = LowerBoundNearFinger(list, id); at < list.entries.size() && list.entries[at].id == id;
       ++at)
    if (list.entries[at].component == c) {
      list.entries[at].component = nullptr;
      ++list.gone;
      list.finger = at;
      return true;
    }
  return false;
}

void ComponentIndex::CompactAttached() {
  std::erase_if(attached_, [](const Attached& a) { return !a.component; });
  attachedGone_ = 0;
  for (size_t i = 0; i < attached_.size(); ++i) attached_[i].component->attachedAt_ = static_cast<int>(i);
}

void ComponentIndex::Add(Component* c) {
  if (c->attachedAt_ < 0) {
    if (attachedGone_ > 0 && attachedGone_ * 2 >= attached_.size()) CompactAttached();
    c->attachedAt_ = static_cast<int>(attached_.size());
    attached_.push_back({c->GetInstanceID(), c, &typeid(*c)});
  }
  c->indexed_ = true;
  if (lists_.empty()) return;
  const Membership& m = MembershipOf(c);
  for (uint64_t bits = m.bits; bits; bits &= bits - 1) {
    const auto slot = static_cast<size_t>(std::countr_zero(bits));
    Insert(lists_[slot], c);
  }
  c->indexBits_ |= m.bits;
  for (size_t slot : m.more) Insert(lists_[slot], c);
}

void ComponentIndex::Remove(Component* c) {
  if (c->attachedAt_ >= 0) {
    attached_[static_cast<size_t>(c->attachedAt_)].component = nullptr;
    ++attachedGone_;
    c->attachedAt_ = -1;
  }
  for (uint64_t bits = c->indexBits_; bits; bits &= bits - 1)
    Erase(lists_[static_cast<size_t>(std::countr_zero(bits))], c);
  c->indexBits_ = 0;
  c->indexed_ = false;
  // Lists past the bits are searched by id (their types are rare).
  for (size_t slot = kBits; slot < lists_.size(); ++slot)
    if (lists_[slot].built) Erase(lists_[slot], c);
}

}  // namespace trackway
