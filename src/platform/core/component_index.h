#pragma once
// The live components of every type that is looked up by type, kept current as components are attached and
// go, so that a lookup visits only the components of its type instead of every component of the world.
// A list is made from every attached component the first time its type is asked for; from then on each
// attached component joins the lists its dynamic type matches (found once per dynamic type), and a component
// that goes leaves them. Lists are in creation order (instance ids rise with creation).
// The index also keeps every attached component with its dynamic type in one list of its own, so that making
// a list reads only that list and touches no component's memory (on a large level the components do not fit
// the caches, and a walk over them waits on memory at each one).
#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace trackway {

class Component;
class Object;

class ComponentIndex {
 public:
  struct Entry {
    int id = 0;
    Component* component = nullptr;  // null once the component has gone
  };
  using Matcher = bool (*)(const Component*);

  // The live components that are T, in creation order; entries of components that went read null.
  template <class T>
  const std::vector<Entry>& Of() {
    static const size_t slot = NewSlot();
    return List(slot, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }

  // A component was attached to its game object.
  void Add(Component* c);
  // A component goes (destroyed, or deleted with its object); safe to call more than once.
  void Remove(Component* c);

 private:
  struct TypeList {
    Matcher matches = nullptr;
    bool built = false;
    std::vector<Entry> entries;
    size_t gone = 0;
    // Where the last removal found its entry: removals mostly come in creation order (a hierarchy, a scene,
    // the teardown), so the next one is searched for from there outwards.
    size_t finger = 0;
  };
  // What a dynamic type joins: the lists below 64 as bits, the others by number.
  struct Membership {
    uint64_t bits = 0;
    std::vector<size_t> more;
  };
  static constexpr size_t kBits = 64;
  // An attached component and its dynamic type.
  struct Attached {
    int id = 0;
    Component* component = nullptr;  // null once the component has gone
    const std::type_info* type = nullptr;
  };

  // Process-wide numbers of the types looked up, so that a lookup finds its list without a search.
  static size_t NewSlot();
  const std::vector<Entry>& List(size_t slot, Matcher matches);
  const Membership& MembershipOf(const Component* c);
  static void Insert(TypeList& list, Component* c);
  static bool Erase(TypeList& list, const Component* c);
  // The place of the first entry whose id is not below id, searched from the list's finger.
  static size_t LowerBoundNearFinger(const TypeList& list, int id);

  // Drops the entries of components that went and renumbers the rest (their places are kept on them).
  void CompactAttached();

  std::vector<TypeList> lists_;
  // Every attached component, in the order they were attached; a component keeps its place here.
  std::vector<Attached> attached_;
  size_t attachedGone_ = 0;
  std::unordered_map<std::type_index, Membership> memberships_;
};

}  // namespace trackway
