/*
 * Builds scene documents as JSON and lets a test change them by object id and component type. Text
 * is first brought to a plain list or object by ObjectEntries or FieldEntries, and malformed text
 * fails the test and then counts as empty. Object and Component return references into the
 * document, so edits through them show up in Text().
 */
#include "support/scene_text.h"

#include <gtest/gtest.h>

namespace trackway::testing {

namespace {

// Text after a leading comma (and the white space around it).
std::string_view AfterComma(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  // Takes one comma only; a second one is left for the parser to reject.
  if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  return text;
}

Json Parse(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value. It is neither a list nor an
  // object, so both callers turn it into an empty one.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) ADD_FAILURE() << "malformed scene text in a test: " << text;
  return value;
}

}  // namespace

Json RefTo(int id, const char* type) {
  Json ref = {{"ref", id}};
  if (type) ref["type"] = type;
  return ref;
}

Json ObjectEntries(std::string_view text) {
  text = AfterComma(text);
  if (text.find_first_not_of(" \n\t") == std::string_view::npos) return Json::array();
  // Wrapping makes one form of all inputs: ,{"id":1},{"id":2} becomes a list of two, and a single
  // object a list of one.
  Json value = Parse("[" + std::string(text) + "]");
  // "[...]" written by the test arrives wrapped once more.
  if (value.is_array() && value.size() == 1 && value[0].is_array()) return value[0];
  return value.is_array() ? value : Json::array();
}

Json FieldEntries(std::string_view text) {
  text = AfterComma(text);
  if (text.find_first_not_of(" \n\t") == std::string_view::npos) return Json::object();
  const std::string_view trimmed = text.substr(text.find_first_not_of(" \n\t"));
  // Text that opens with a brace is parsed as it stands; otherwise braces are put round it, so ,
  // "Speed": 3 becomes { "Speed": 3}.
  Json value = Parse(trimmed.front() == '{' ? std::string(trimmed) : "{" + std::string(text) + "}");
  return value.is_object() ? value : Json::object();
}

SceneText::SceneText(std::string_view objects) : doc_({{"objects", ObjectEntries(objects)}}) {}

SceneText& SceneText::Add(std::string_view entries) { return Add(ObjectEntries(entries)); }

SceneText& SceneText::Add(const Json& entries) {
  if (entries.is_array()) {
    // A list is added entry by entry, so that "objects" stays flat.
    for (const Json& e : entries) doc_["objects"].push_back(e);
  } else {
    doc_["objects"].push_back(entries);
  }
  return *this;
}

Json& SceneText::Object(int id) {
  for (Json& o : doc_["objects"])
    if (o.value("id", -1) == id) return o;
  ADD_FAILURE() << "no object " << id << " in the scene text";
  // Static, so the returned reference stays valid. It is emptied on each failed lookup, so fields
  // written after an earlier one do not carry over.
  static Json none;
  none = Json::object();
  return none;
}

Json& SceneText::Component(int id, std::string_view type) {
  Json& object = Object(id);
  // Indexing a missing key inserts null, which the next line turns into a list.
  Json& components = object["components"];
  if (!components.is_array()) components = Json::array();
  for (Json& c : components)
    if (c.value("type", "") == type) return c;
  components.push_back({{"type", std::string(type)}});
  // The reference points into the list, so adding another component to the same object can
  // invalidate it.
  return components.back();
}

SceneText& SceneText::SetFields(int id, std::string_view type, const Json& fields) {
  Json& component = Component(id, type);
  // Replaces whole values key by key; nested objects are not merged, and fields not named stay.
  for (const auto& [key, value] : fields.items()) component[key] = value;
  return *this;
}

SceneText& SceneText::SetFields(int id, std::string_view type, std::string_view fields) {
  return SetFields(id, type, FieldEntries(fields));
}

SceneText& SceneText::Set(const std::string& key, Json value) {
  doc_[key] = std::move(value);
  return *this;
}

}  // namespace trackway::testing
