#pragma once
// A cube-map texture as state: its name and face size. Shipped cube maps are
// content/resources/PATH.cubemap.json: {"size": 128}.
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace trackway {

class Cubemap : public Object {
 public:
  static constexpr const char* kTypeName = "Cubemap";
  int size() const { return size_; }
  void ReadJson(const Json& doc);

 private:
  int size_ = 128;
};

}  // namespace trackway
