#pragma once
// Component types by name, for scene and prefab data. Each subsystem registers its types explicitly.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace trackway {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void Register() {
    Register(T::kTypeName, [] { return Make<T>(); });
  }
  // A new T that knows which frame messages its type answers.
  template <class T>
  static std::unique_ptr<T> Make() {
    auto made = std::make_unique<T>();
    made->frameMessages_ = frame_messages::Of<T>();
    return made;
  }
  void Register(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
  bool Contains(const std::string& name) const { return factories_.count(name) > 0; }
  // Null for an unknown name.
  std::unique_ptr<Component> Create(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace trackway
