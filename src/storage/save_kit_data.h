/*
 * Keeps the values of one image untyped and converts them when a getter asks for a type. A getter
 * looks up the tag, casts the stored value to its untyped collection, and passes each element
 * through FromAny into a new container, so changing the result does not touch the stored data. A
 * missing tag is logged and gives an empty or default result, while a value of the wrong type
 * throws.
 */
#pragma once
// Every value of one image by tag, as a whole-image read gives them, with typed getters.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "storage/save_kit_collections.h"
#include "storage/save_kit_errors.h"
#include "storage/save_kit_type.h"

namespace trackway {

namespace storage_detail {
// A stored value as a T: none gives T's default (a none value type is refused), an enumeration comes from
// its 32-bit integer, any other type mismatch is an invalid cast.
template <class T>
T FromAny(std::any value) {
  if constexpr (std::is_same_v<T, std::any>) {
    return value;
  } else {
    if (!value.has_value()) {
      // A none read as int throws, while a none read as std::string gives an empty string.
      if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        throw SaveKitNullReferenceException("a none value where a " + SaveKitTypeName<T>::Get() +
                                            " is needed");
      else
        return T{};
    }
    if constexpr (std::is_enum_v<T>) {
      if (auto* i = std::any_cast<int32_t>(&value)) return static_cast<T>(*i);
    } else {
      // The cast needs the exact type: a stored int32_t is not read as a float or an int64_t. The
      // move takes from this function's own copy, so the stored value stays whole.
      if (auto* p = std::any_cast<T>(&value)) return std::move(*p);
    }
    throw SaveKitInvalidCastException("a stored value is not a " + SaveKitTypeName<T>::Get());
  }
}
}  // namespace storage_detail

class SaveKitData {
 public:
  void Add(const std::string& tag, std::any value);
  bool TagExists(const std::string& tag) const { return values_.count(tag) != 0; }
  // Tags in the order they were first added.
  std::vector<std::string> GetTags() const { return order_; }
  // The raw stored value, or none.
  const std::any* Find(const std::string& tag) const;

  template <class T>
  T Load(const std::string& tag) const {
    const std::any* v = Lookup(tag);
    // A none value is caught before FromAny, so Load<int> gives 0 for it, whereas a none element
    // inside LoadArray<int> throws.
    if (!v || !v->has_value()) return T{};
    return storage_detail::FromAny<T>(*v);
  }
  template <class T>
  std::vector<T> LoadArray(const std::string& tag) const {
    const std::any* v = Lookup(tag);
    if (!v) return {};
    const auto& items = Required<SaveKitObjectArray>(*v);
    std::vector<T> out;
    for (const auto& e : items) out.push_back(storage_detail::FromAny<T>(e));
    return out;
  }
  template <class T>
  SaveKitArray2D<T> Load2DArray(const std::string& tag) const {
    const std::any* v = Lookup(tag);
    if (!v) return {};
    const auto& a = Required<SaveKitObjectArray2D>(*v);
    SaveKitArray2D<T> out(a.length(0), a.length(1));
    // Both arrays have the same lengths and row-major order, so one flat index serves: a 2 by 3
    // array copies elements 0 to 5.
    for (size_t i = 0; i < a.size(); ++i) out.data()[i] = storage_detail::FromAny<T>(a.data()[i]);
    return out;
  }
  template <class T>
  SaveKitArray3D<T> Load3DArray(const std::string& tag) const {
    const std::any* v = Lookup(tag);
    if (!v) return {};
    const auto& a = Required<SaveKitObjectArray3D>(*v);
    SaveKitArray3D<T> out(a.length(0), a.length(1), a.length(2));
    for (size_t i = 0; i < a.size(); ++i) out.data()[i] = storage_detail::FromAny<T>(a.data()[i]);
    return out;
  }
  template <class K, class V>
  SaveKitDictionary<K, V> LoadDictionary(const std::string& tag) const {
    const std::any* v = Lookup(tag);
    if (!v) return {};
    SaveKitDictionary<K, V> out;
    // Set replaces the value of a repeated key, so the pairs (1, a) and (1, b) load as one entry
    // holding b.
    for (const auto& [k, val] : Required<SaveKitObjectDictionary>(*v))
      out.Set(storage_detail::FromAny<K>(k), storage_detail::FromAny<V>(val));
    return out;
  }
  template <class T>
  SaveKitList<T> LoadList(const std::string& tag) const {
    SaveKitList<T> out;
    for (auto& e : Items(tag, SaveKitCode::List)) out.push_back(storage_detail::FromAny<T>(e));
    return out;
  }
  template <class T>
  std::unordered_set<T> LoadHashSet(const std::string& tag) const {
    std::unordered_set<T> out;
    for (auto& e : Items(tag, SaveKitCode::HashSet)) out.insert(storage_detail::FromAny<T>(e));
    return out;
  }
  template <class T>
  std::queue<T> LoadQueue(const std::string& tag) const {
    std::queue<T> out;
    for (auto& e : Items(tag, SaveKitCode::Queue)) out.push(storage_detail::FromAny<T>(e));
    return out;
  }
  template <class T>
  std::stack<T> LoadStack(const std::string& tag) const {
    std::stack<T> out;
    // Items are stored bottom first, so pushing them in order rebuilds the stack: 1, 2, 3 leaves 3
    // on top.
    for (auto& e : Items(tag, SaveKitCode::Stack)) out.push(storage_detail::FromAny<T>(e));
    return out;
  }

 private:
  // The value under the tag; a missing tag is logged and gives null.
  const std::any* Lookup(const std::string& tag) const;
  template <class C>
  static const C& Required(const std::any& value) {
    // The reference points into the stored value, without a copy. A none value matches no
    // collection type and throws too.
    if (const C* c = std::any_cast<C>(&value)) return *c;
    throw SaveKitInvalidCastException("a stored value is not of the collection kind asked for");
  }
  std::vector<std::any> Items(const std::string& tag, SaveKitCode kind) const;

  // The map sorts by tag, so the order of first adding is kept apart in order_. Add has to update
  // both, or GetTags and TagExists would disagree.
  std::map<std::string, std::any> values_;
  std::vector<std::string> order_;
};

}  // namespace trackway
