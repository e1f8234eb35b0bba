#pragma once
// The containers of stored collections. One-dimensional arrays are std::vector, hash sets std::unordered_set
// (or std::set), queues std::queue and stacks std::stack. The kinds that need their own type:
//   - SaveKitArray2D / SaveKitArray3D: rectangular arrays, row-major (the last index fastest);
//   - SaveKitList: a list, told apart from an array by its type (stored under another collection code);
//   - SaveKitDictionary: keeps its entries in insertion order, the order in which they are stored.
// Values read without a requested type (a whole image into SaveKitData) are std::any; their collections are
// SaveKitObjectArray, SaveKitObjectDictionary and SaveKitObjectCollection.
#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <stack>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "storage/save_kit_code.h"

namespace trackway {

template <class T>
class SaveKitArray2D {
 public:
  SaveKitArray2D() = default;
  SaveKitArray2D(size_t rows, size_t columns) : length0_(rows), length1_(columns), data_(rows * columns) {}
  size_t length(int dimension) const { return dimension == 0 ? length0_ : length1_; }
  size_t size() const { return data_.size(); }
  T& at(size_t i, size_t j) { return data_.at(Index(i, j)); }
  const T& at(size_t i, size_t j) const { return data_.at(Index(i, j)); }
  // Elements in row-major order.
  std::vector<T>& data() { return data_; }
  const std::vector<T>& data() const { return data_; }
  friend bool operator==(const SaveKitArray2D&, const SaveKitArray2D&) = default;

 private:
  size_t Index(size_t i, size_t j) const {
    if (i >= length0_ || j >= length1_) throw std::out_of_range("array index outside its bounds");
    return i * length1_ + j;
  }
  size_t length0_ = 0, length1_ = 0;
  std::vector<T> data_;
};

template <class T>
class SaveKitArray3D {
 public:
  SaveKitArray3D() = default;
  SaveKitArray3D(size_t l0, size_t l1, size_t l2) : lengths_{l0, l1, l2}, data_(l0 * l1 * l2) {}
  size_t length(int dimension) const { return lengths_[static_cast<size_t>(dimension)]; }
  size_t size() const { return data_.size(); }
  T& at(size_t i, size_t j, size_t k) { return data_.at(Index(i, j, k)); }
  const T& at(size_t i, size_t j, size_t k) const { return data_.at(Index(i, j, k)); }
  std::vector<T>& data() { return data_; }
  const std::vector<T>& data() const { return data_; }
  friend bool operator==(const SaveKitArray3D&, const SaveKitArray3D&) = default;

 private:
  size_t Index(size_t i, size_t j, size_t k) const {
    if (i >= lengths_[0] || j >= lengths_[1] || k >= lengths_[2])
      throw std::out_of_range("array index outside its bounds");
    return (i * lengths_[1] + j) * lengths_[2] + k;
  }
  std::array<size_t, 3> lengths_{0, 0, 0};
  std::vector<T> data_;
};

template <class T>
class SaveKitList : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  SaveKitList() = default;
  explicit SaveKitList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};

// A dictionary that enumerates in insertion order. Setting a key already present replaces its value in place.
template <class K, class V>
class SaveKitDictionary {
 public:
  using Entry = std::pair<K, V>;
  SaveKitDictionary() = default;
  SaveKitDictionary(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) Set(e.first, e.second);
  }

  void Set(const K& key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return;
    }
    if constexpr (kOrdered) index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  V* Find(const K& key) {
    if constexpr (kOrdered) {
      auto it = index_.find(key);
      return it == index_.end() ? nullptr : &entries_[it->second].second;
    } else {
      for (auto& e : entries_)
        if (e.first == key) return &e.second;
      return nullptr;
    }
  }
  const V* Find(const K& key) const { return const_cast<SaveKitDictionary*>(this)->Find(key); }
  bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
  const V& at(const K& key) const {
    if (const V* v = Find(key)) return *v;
    throw std::out_of_range("no such key");
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const std::vector<Entry>& entries() const { return entries_; }
  friend bool operator==(const SaveKitDictionary& a, const SaveKitDictionary& b) {
    return a.entries_ == b.entries_;
  }

 private:
  static constexpr bool kOrdered = requires(const K& a, const K& b) {
    { a < b } -> std::convertible_to<bool>;
  };
  std::vector<Entry> entries_;
  std::map<K, size_t> index_;
};

// Untyped collections (values of any stored type).
using SaveKitObjectArray = std::vector<std::any>;
using SaveKitObjectArray2D = SaveKitArray2D<std::any>;
using SaveKitObjectArray3D = SaveKitArray3D<std::any>;
using SaveKitObjectDictionary = std::vector<std::pair<std::any, std::any>>;
// A list, hash set, queue or stack of untyped values; items in stored order (a queue front first, a stack
// bottom first).
struct SaveKitObjectCollection {
  SaveKitCode kind = SaveKitCode::List;
  std::vector<std::any> items;
};

// The collection kind a C++ type is stored as.
template <class T>
struct SaveKitKindOf {
  static constexpr SaveKitCode value = SaveKitCode::Single;
};
template <class T, class A>
struct SaveKitKindOf<std::vector<T, A>> {
  static constexpr SaveKitCode value = SaveKitCode::Array;
};
template <class T>
struct SaveKitKindOf<SaveKitArray2D<T>> {
  static constexpr SaveKitCode value = SaveKitCode::Array;
};
template <class T>
struct SaveKitKindOf<SaveKitArray3D<T>> {
  static constexpr SaveKitCode value = SaveKitCode::Array;
};
template <class T>
struct SaveKitKindOf<SaveKitList<T>> {
  static constexpr SaveKitCode value = SaveKitCode::List;
};
template <class K, class V>
struct SaveKitKindOf<SaveKitDictionary<K, V>> {
  static constexpr SaveKitCode value = SaveKitCode::Dictionary;
};
template <class K, class V, class C, class A>
struct SaveKitKindOf<std::map<K, V, C, A>> {
  static constexpr SaveKitCode value = SaveKitCode::Dictionary;
};
template <class K, class V, class H, class E, class A>
struct SaveKitKindOf<std::unordered_map<K, V, H, E, A>> {
  static constexpr SaveKitCode value = SaveKitCode::Dictionary;
};
template <class T, class C, class A>
struct SaveKitKindOf<std::set<T, C, A>> {
  static constexpr SaveKitCode value = SaveKitCode::HashSet;
};
template <class T, class H, class E, class A>
struct SaveKitKindOf<std::unordered_set<T, H, E, A>> {
  static constexpr SaveKitCode value = SaveKitCode::HashSet;
};
template <class T, class C>
struct SaveKitKindOf<std::queue<T, C>> {
  static constexpr SaveKitCode value = SaveKitCode::Queue;
};
template <class T, class C>
struct SaveKitKindOf<std::stack<T, C>> {
  static constexpr SaveKitCode value = SaveKitCode::Stack;
};

template <class T>
struct SaveKitIs2D : std::false_type {};
template <class T>
struct SaveKitIs2D<SaveKitArray2D<T>> : std::true_type {};
template <class T>
struct SaveKitIs3D : std::false_type {};
template <class T>
struct SaveKitIs3D<SaveKitArray3D<T>> : std::true_type {};

}  // namespace trackway
