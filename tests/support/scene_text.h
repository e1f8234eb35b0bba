#pragma once
// Scene text for tests, built as JSON values instead of glued strings: a scene's objects, the components and
// fields of an object, references, and object entries or fields that a test writes as JSON text.
#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace trackway::testing {

// A reference to an object, or to its component of the type: {"ref": id, "type": type}.
Json RefTo(int id, const char* type = nullptr);
// The object entries of text: a JSON list, one object, or entries each starting with a comma (",{...},
// {...}"). Empty text gives an empty list.
Json ObjectEntries(std::string_view text);
// The fields of text: a JSON object, or fields starting with a comma (", \"Key\": value"). Empty text gives
// no fields.
Json FieldEntries(std::string_view text);

class SceneText {
 public:
  // A scene whose objects are the entries of the text.
  explicit SceneText(std::string_view objects = "");

  // Adds the entries of the text, or one object or a list of them given as JSON.
  SceneText& Add(std::string_view entries);
  SceneText& Add(const Json& entries);
  // The object with the id; the test fails (and an empty object answers) when there is none.
  Json& Object(int id);
  // The component of the type on the object with the id (added when the object has none of that type).
  Json& Component(int id, std::string_view type);
  // Merges fields (a JSON object, or text for FieldEntries) into the component of the type on the object.
  SceneText& SetFields(int id, std::string_view type, const Json& fields);
  SceneText& SetFields(int id, std::string_view type, std::string_view fields);
  // A top-level key of the scene ("name", "loadTime").
  SceneText& Set(const std::string& key, Json value);

  std::string Text() const { return doc_.dump(); }

 private:
  Json doc_;
};

}  // namespace trackway::testing
