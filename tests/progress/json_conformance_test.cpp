// Runs the codec over the public JSON parsing test suite: y_ cases must be read as the value they denote
// (checked against nlohmann::json), TryDeserialize must refuse every n_ case, Deserialize reads the n_ cases
// of the reader's leniency rules below as a value, and no case (i_ included) may crash or hang.

#include "progress/json_codec.h"
#include "support/test_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace trackway {
namespace {

namespace fs = std::filesystem;

// The lenient reader's rules, one a line, with the n_ cases Deserialize reads through them (as a value that
// is not null). TryDeserialize refuses each of them.
struct LeniencyRule {
  // The text is quoted in the failure message of the last loop of the test, next to the case it
  // covers.
  const char* rule;
  // Names are file stems, without ".json", and must match exactly, because the test looks them up
  // in the set of names it collected from the folder.
  std::vector<const char*> cases;
};

// The table is built on the first call and handed out by reference. The test turns it round into a
// map from case name to rule.
const std::vector<LeniencyRule>& LeniencyRules() {
  static const std::vector<LeniencyRule> rules = {
      {"characters after the first complete value are ignored",
       {"n_array_comma_after_close", "n_array_extra_close", "n_object_trailing_comment",
        "n_object_trailing_comment_open", "n_object_trailing_comment_slash_open",
        "n_object_trailing_comment_slash_open_incomplete", "n_object_with_trailing_garbage",
        "n_string_with_trailing_garbage", "n_structure_array_trailing_garbage",
        "n_structure_array_with_extra_array_close", "n_structure_close_unopened_array",
        "n_structure_double_array", "n_structure_object_followed_by_closing_object",
        "n_structure_object_with_trailing_garbage", "n_structure_trailing_#"}},
      {"commas between values are optional, and repeated, leading or trailing commas are skipped",
       {"n_array_1_true_without_comma", "n_array_comma_and_number", "n_array_double_comma",
        "n_array_double_extra_comma", "n_array_extra_comma", "n_array_inner_array_no_comma",
        "n_array_just_comma", "n_array_missing_value", "n_array_number_and_comma",
        "n_array_number_and_several_commas", "n_number_1_000", "n_object_several_trailing_commas",
        "n_object_trailing_comma", "n_object_two_commas_in_a_row"}},
      {"an unknown escape is dropped with its backslash (and the character behind it)",
       {"n_string_backslash_00", "n_string_escape_x", "n_string_escaped_ctrl_char_tab",
        "n_string_escaped_emoji", "n_string_incomplete_surrogate_escape_invalid",
        "n_string_invalid_backslash_esc", "n_string_invalid_utf8_after_escape", "n_string_unicode_CapitalU"}},
      {"control characters inside strings are taken as they are",
       {"n_string_unescaped_ctrl_char", "n_string_unescaped_newline", "n_string_unescaped_tab"}},
      {"numbers may have leading zeros, or a '.' with no digit on one side",
       {"n_number_-01", "n_number_-2.", "n_number_0.e1", "n_number_2.e+3", "n_number_2.e-3", "n_number_2.e3",
        "n_number_neg_int_starting_with_zero", "n_number_neg_real_without_int_part",
        "n_number_real_without_fractional_part", "n_number_with_leading_zero"}},
      {"bytes that are not UTF-8 inside a string become U+FFFD (this case also has a trailing comma)",
       {"n_object_lone_continuation_byte_in_key_and_trailing_comma"}},
  };
  return rules;
}

// Binary mode keeps the bytes as they are on disk, with no newline translation, which matters for
// cases about control characters and broken UTF-8. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares our value with nlohmann's reading of the same text; numbers by value.
::testing::AssertionResult SameValue(const JsonValue& ours, const nlohmann::json& theirs,
                                     const std::string& where) {
  // Builds a failure that starts with the path to the differing element and shows both values as
  // JSON text.
  const auto fail = [&](const std::string& what) {
    return ::testing::AssertionFailure() << where << ": " << what << " (ours " << JsonCodec::Serialize(ours)
                                         << ", expected " << theirs.dump() << ")";
  };
  // The kind of the expected value picks the branch, and each branch returns, so only an object is
  // left for the code after the array branch.
  if (theirs.is_null()) return ours.isNull() ? ::testing::AssertionSuccess() : fail("not null");
  if (theirs.is_boolean()) {
    // The kind is tested first, so AsBool is called only on a bool; the string branch below keeps
    // the same order.
    return ours.isBool() && ours.AsBool() == theirs.get<bool>() ? ::testing::AssertionSuccess()
                                                                : fail("bool");
  }
  if (theirs.is_string()) {
    return ours.isString() && ours.AsString() == theirs.get<std::string>() ? ::testing::AssertionSuccess()
                                                                           : fail("string");
  }
  if (theirs.is_number()) {
    if (!ours.isNumber()) return fail("not a number");
    // Two integers are compared as integers, since a double cannot tell large neighbours apart:
    // 9007199254740993 would become 9007199254740992.
    if (ours.kind() == JsonKind::Integer && theirs.is_number_integer()) {
      // nlohmann parses an integer without a minus sign as unsigned. The sign test must come
      // before the cast: our -1 cast to uint64 is 18446744073709551615 and would equal that
      // expected value.
      const bool same = theirs.is_number_unsigned()
                            ? ours.AsInt64() >= 0 &&
                                  static_cast<std::uint64_t>(ours.AsInt64()) == theirs.get<std::uint64_t>()
                            : ours.AsInt64() == theirs.get<std::int64_t>();
      return same ? ::testing::AssertionSuccess() : fail("integer");
    }
    // Reached when at least one side is not an integer. The comparison is exact, with no
    // tolerance, and does not require the same number kind: 1e2 is a floating-point 100 for
    // nlohmann.
    return ours.AsDouble() == theirs.get<double>() ? ::testing::AssertionSuccess() : fail("number");
  }
  if (theirs.is_array()) {
    // Equal sizes are required before the loop, which indexes our list with the positions of the
    // expected one.
    if (!ours.isList() || ours.AsList().size() != theirs.size()) return fail("list");
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      // Recurses with the position added to the path, as in "name[0].key", and the first mismatch
      // ends the comparison.
      if (auto r = SameValue(ours.AsList()[i], theirs[i], where + "[" + std::to_string(i) + "]"); !r)
        return r;
    }
    return ::testing::AssertionSuccess();
  }
  // Equal sizes plus finding each expected key below mean that neither side has extra keys; the
  // order of keys is not compared. For a repeated key nlohmann keeps one entry with the last
  // value, so {"a":1,"a":2} must give us a single "a" of 2.
  if (!ours.isDictionary() || ours.AsDictionary().size() != theirs.size()) return fail("dictionary");
  for (const auto& [key, value] : theirs.items()) {
    const JsonValue* mine = ours.AsDictionary().Find(key);
    if (mine == nullptr) return fail("missing key " + key);
    if (auto r = SameValue(*mine, value, where + "." + key); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

TEST(JsonConformance, PublicParsingSuite) {
  const fs::path suite = fs::path(testing::TestDataDir()) / "json-parsing";
  if (!fs::is_directory(suite)) {
    // CI provides the suite: there a missing folder is a failure, not a skip.
    const char* ci = std::getenv("CI");
    // An empty CI variable counts as unset. FAIL returns from the test, so the skip below is
    // reached only outside CI.
    if (ci != nullptr && *ci != '\0') {
      FAIL() << "the JSON parsing suite (the json-parsing folder of the test data, with its y_, n_ and i_ "
                "cases) is missing at "
             << suite << " while CI is set";
    }
    GTEST_SKIP() << "the JSON parsing suite (the json-parsing folder of the test data, with its y_, n_ and "
                    "i_ cases) is missing at "
                 << suite << "; the conformance cases were not run";
  }

  std::map<std::string, const char*> lenientCases;  // case name -> rule
  for (const LeniencyRule& rule : LeniencyRules()) {
    for (const char* name : rule.cases) {
      // A name listed under two rules would keep the later one.
      lenientCases[name] = rule.rule;
    }
  }

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(suite)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no specified order; sorting makes runs and their failure output
  // repeatable.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  // The n_ cases that Deserialize read as something other than null, compared with the rule table
  // after the loop.
  std::set<std::string> acceptedInvalid;
  int valid = 0;
  int invalid = 0;
  for (const fs::path& file : files) {
    // Only the last extension is removed, so "n_number_-2..json" gives "n_number_-2.", with the
    // dot that the rule table has.
    const std::string name = file.stem().string();
    const std::string text = ReadFile(file);
    SCOPED_TRACE(name);

    // The lenient reader never fails other than with its own error.
    JsonValue lenient;
    // On a JsonParseError the assignment does not happen and lenient stays as constructed. An
    // exception of another type leaves the test body and fails the test. For i_ cases this call
    // and the strict one below are the whole check, as either outcome is accepted.
    try {
      lenient = JsonCodec::Deserialize(text);
    } catch (const JsonParseError&) {
    }
    const JsonParseResult result = JsonCodec::TryDeserialize(text);

    if (name.starts_with("y_")) {
      ++valid;
      // Stops the whole test, not just this case, because the comparisons below need a parsed
      // value.
      ASSERT_TRUE(result.ok()) << result.error;
      EXPECT_TRUE(SameValue(result.value, nlohmann::json::parse(text), name));
      // The round trip compares our own values, so it also covers what Serialize writes, which the
      // check against nlohmann does not.
      EXPECT_EQ(JsonCodec::Deserialize(JsonCodec::Serialize(result.value)), result.value)
          << "written and read again";
    } else if (name.starts_with("n_")) {
      ++invalid;
      EXPECT_FALSE(result.ok()) << "accepted as " << JsonCodec::Serialize(result.value);
      // Null stands for both a refused text and one read as null, so neither is recorded as
      // accepted.
      if (!lenient.isNull()) {
        acceptedInvalid.insert(name);
      }
    }
  }
  // Without these two counts, a folder whose files lack the y_ or n_ prefix would pass with
  // nothing checked for that group.
  EXPECT_GT(valid, 0);
  EXPECT_GT(invalid, 0);
  for (const auto& [name, rule] : lenientCases) {
    // A listed name that has no file in the folder fails here as well, so a misspelt or renamed
    // case does not go unnoticed.
    EXPECT_TRUE(acceptedInvalid.count(name) == 1)
        << name << " is listed under \"" << rule << "\" but Deserialize reads it as null";
  }
}

}  // namespace
}  // namespace trackway
