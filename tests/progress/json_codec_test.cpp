/*
 * Checks the JSON reader and writer, and the value and dictionary types they exchange, against
 * tables of input and expected result. Text is read in two ways: Deserialize repairs what it can
 * and returns a value, while TryDeserialize reports the first problem and gives null for a
 * document with any malformed part. The reading tests therefore often run one text through both
 * and compare. Later tests write values, read the text back and compare kind or exact bits, then
 * cover the narrowing of numbers to game fields. The last ones look at repeated keys, lookup and
 * assignment inside a value. The tests share no state, so their order does not matter.
 */
#include "progress/json_codec.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace trackway {
namespace {

using Kind = JsonKind;

JsonValue Read(std::string_view text) { return JsonCodec::Deserialize(text); }
// Taking a JsonValue lets the tests pass plain C++ values, strings, lists and dictionaries, which
// convert on the call.
std::string Write(const JsonValue& value) { return JsonCodec::Serialize(value); }

// ---- Reading
// ----------------------------------------------------------------------------------------------------

TEST(JsonCodecRead, EveryValueKind) {
  struct Case {
    const char* text;
    JsonValue expected;
  };
  // The two long integers are the ends of the int64 range and must stay integers; one step further
  // out they become doubles, as the number table below shows.
  const Case cases[] = {
      {"null", JsonValue()},
      {"true", true},
      {"false", false},
      {"\"x\"", "x"},
      {"42", std::int64_t{42}},
      {"-7", std::int64_t{-7}},
      {"0", std::int64_t{0}},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"2.5", 2.5},
      {"-0.125", -0.125},
      {"[]", JsonList{}},
      {"{}", JsonDictionary{}},
      {" \t\r\n[ 1 , \"a\" ]\n", JsonList{std::int64_t{1}, "a"}},
      {R"({"a":{"b":[true,{"c":null}]},"d":-1.5})",
       JsonDictionary{{"a", JsonDictionary{{"b", JsonList{true, JsonDictionary{{"c", JsonValue()}}}}}},
                      {"d", -1.5}}},
  };
  // On well-formed text the strict and the lenient call must agree, so each row is read by both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonParseResult result = JsonCodec::TryDeserialize(c.text);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(Read(c.text), c.expected);
  }
}

// The reader's own rules for documents that are not plain JSON.
TEST(JsonCodecRead, LenientRules) {
  // Only the lenient call takes a text without content as null; TryDeserialize refuses the same
  // text as an empty document.
  EXPECT_TRUE(Read("").isNull());
  EXPECT_TRUE(Read(" \n\t ").isNull());

  // A repeated key leaves one entry, holding the last value.
  const JsonValue twice = Read(R"({"a":1,"a":2})");
  ASSERT_TRUE(twice.isDictionary());
  EXPECT_EQ(twice.AsDictionary().size(), 1u);
  EXPECT_EQ(*twice.AsDictionary().Find("a"), JsonValue(std::int64_t{2}));

  EXPECT_EQ(Read(R"([1,2.5,"x",true,null])"), (JsonList{std::int64_t{1}, 2.5, "x", true, JsonValue()}));
  // A number with letters attached is taken as one bad token and reads as zero: an integer zero
  // here, a double zero in the next case, where the token has a '.'.
  EXPECT_EQ(Read("12abc"), JsonValue(std::int64_t{0}));
  EXPECT_EQ(Read("1.5abc"), JsonValue(0.0));
  EXPECT_EQ(Read("1.5e3"), JsonValue(1500.0));
  // An unknown escape vanishes together with its character, so a\qb leaves ab.
  EXPECT_EQ(Read(R"("a\qb")"), JsonValue("ab"));
  EXPECT_TRUE(Read(R"({"a":1)").isNull());   // cut off after its first value
  EXPECT_TRUE(Read(R"({"a" 1})").isNull());  // missing colon
  // The result is null because the list is never closed. With its closing bracket, the failed
  // object inside would cost only itself and the list would survive.
  EXPECT_TRUE(Read(R"([1,{"a" 1},2)").isNull());
  EXPECT_EQ(Read(R"({"a":1}trailing)"), (JsonDictionary{{"a", std::int64_t{1}}}));
  // Commas hardly matter to the lenient reader: the absent one, the doubled one and the trailing
  // one add no element, which leaves exactly 1, 2 and 3.
  EXPECT_EQ(Read("[1 2,,3,]"), (JsonList{std::int64_t{1}, std::int64_t{2}, std::int64_t{3}}));
  // The unknown word becomes null for its own member only, and reading goes on with the next key.
  EXPECT_EQ(Read(R"({"a":tru,"b":1})"), (JsonDictionary{{"a", JsonValue()}, {"b", std::int64_t{1}}}));
  // A ':' where an array element belongs is consumed and stands as null, so the reader never stalls on it.
  EXPECT_EQ(Read("[1:2]"), (JsonList{std::int64_t{1}, JsonValue(), std::int64_t{2}}));
  // Unlike a list or object that is cut off, an open string keeps the characters read so far.
  EXPECT_EQ(Read("\"open"), JsonValue("open"));
}

// Numbers with an exponent are the double they denote; integers too large for int64 are doubles, not 0.
TEST(JsonCodecRead, NumberForms) {
  struct Case {
    const char* text;
    JsonValue expected;
  };
  // The rows sit at the edges of the two number types. 9223372036854775808 is one above the int64
  // maximum and so becomes a double. 12345678901234567890123456789e300 is about 1.2e328, above the
  // largest double, and gives infinity. 0.0000001e-320 is 1e-327, below the smallest double of
  // about 5e-324, and gives zero.
  const Case cases[] = {
      {"1e5", 100000.0},
      {"1E+07", 1e7},
      {"-2.5e-3", -2.5e-3},
      {"1.5e+300", 1.5e300},
      {"9223372036854775808", 9223372036854775808.0},
      {"-9223372036854775809", -9223372036854775809.0},
      {"100000000000000000000", 1e20},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"12345678901234567890123456789e300", std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"0.0000001e-320", 0.0},
      {"-0", std::int64_t{0}},
      {"01", std::int64_t{1}},
      {"999999999999999999", std::int64_t{999999999999999999}},  // the longest integers read in one pass
      {"-999999999999999999", std::int64_t{-999999999999999999}},
      {"1234567890123456789", std::int64_t{1234567890123456789}},
      {"-1234567890123456789", std::int64_t{-1234567890123456789}},
      {"1.", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text), c.expected);
  }
  // Underflow keeps the sign. The sign bit is tested directly because -0.0 and 0.0 compare equal
  // as doubles.
  EXPECT_TRUE(std::signbit(Read("-1e-400").AsDouble()));
}

// Escapes come out as UTF-8. A surrogate pair is joined, so d83d and de00 give 0x10000 + (0x3d <<
// 10) + 0x200 = 0x1f600, one character of four bytes. A half without its partner becomes U+FFFD,
// and what follows it is read afresh: d83d d83d de00 gives one U+FFFD and then the joined
// character.
TEST(JsonCodecRead, EscapesAndUnicode) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Some expected strings are split into two literals because a C++ hex escape takes in each hex
  // digit that follows it. Written in one piece, the letter A or a after \xBD would become part of
  // the escape.
  const Case cases[] = {
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u00E9\u20ac")", "A\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
      {R"("\uD834\uDD1E")", "\xF0\x9D\x84\x9E"},
      {R"("\ud83dx")", "\xEF\xBF\xBDx"},  // lone high surrogate
      {R"("\ude00")", "\xEF\xBF\xBD"},    // lone low surrogate
      {R"("\ud83d\u0041")",
       "\xEF\xBF\xBD"
       "A"},
      {R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\"a\\u0000b\"", "a"},  // checked with its length below
      {"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"\"\xFF"
       "a\xC3\"",
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},         // bytes that are not UTF-8
      {"\"\\\xC3\xA9x\"", "x"},  // unknown escape of a multi-byte character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonValue value = Read(c.text);
    ASSERT_TRUE(value.isString());
    // The expected text of this row is a C string and ends at its first NUL, so it would compare
    // as just "a". The row is recognised by its input and checked against the full three bytes
    // instead.
    if (std::string_view(c.text).find("u0000") != std::string_view::npos) {
      EXPECT_EQ(value.AsString(), std::string("a\0b", 3));
    } else {
      EXPECT_EQ(value.AsString(), c.expected);
    }
  }
}

// A \u escape that is not four hex digits is an error that reaches the caller.
TEST(JsonCodecRead, BadUnicodeEscapeIsAnError) {
  // This is one of the few errors that the lenient call does not repair: it throws as well. The
  // texts put the bad escape in a plain string, in a list cut off in mid-escape, in an object key,
  // in the second half of a surrogate pair and directly before the closing quote.
  for (const char* text : {R"("\u12G4")", R"(["\u12)", R"({"k\uZZZZ":1})", R"("\ud83d\u12")", R"("\u)"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Read(text), JsonParseError);
    const JsonParseResult result = JsonCodec::TryDeserialize(text);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("\\u escape"), std::string::npos) << result.error;
    EXPECT_TRUE(result.value.isNull());
  }
}

// Deep nesting and huge texts fail clearly instead of exhausting the stack or memory.
TEST(JsonCodecRead, DepthAndSizeAreBounded) {
  // The limit itself is still allowed: kMaxDepth open brackets pass, and one more is refused
  // below.
  const std::size_t limit = JsonCodec::kMaxDepth;
  const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_TRUE(JsonCodec::TryDeserialize(deepest).ok());

  // The first text is well formed and just one level too deep. The other two are never closed, yet
  // the error must name the nesting and not the end of the text, so the reader has to stop on the
  // way down. The last one alternates objects and lists, 200000 levels in all.
  for (const std::string& text :
       {std::string(limit + 1, '[') + std::string(limit + 1, ']'), std::string(100000, '['), [] {
          std::string s;
          for (int i = 0; i < 100000; ++i) s += "{\"a\":[";
          return s;
        }()}) {
    EXPECT_THROW(Read(text), JsonParseError);
    const JsonParseResult result = JsonCodec::TryDeserialize(text);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("nesting"), std::string::npos) << result.error;
  }

  // With its two quotes this text is two bytes longer than the limit.
  std::string huge = "\"" + std::string(JsonCodec::kMaxDocumentSize, 'x') + "\"";
  EXPECT_THROW(Read(huge), JsonParseError);
  EXPECT_NE(JsonCodec::TryDeserialize(huge).error.find("longer than"), std::string::npos);
  // Cutting to the limit less one removes the closing quote and two of the x characters. The quote
  // added next makes the text exactly as long as the limit, which is accepted.
  huge.resize(JsonCodec::kMaxDocumentSize - 1);
  huge += '"';
  EXPECT_TRUE(JsonCodec::TryDeserialize(huge).ok());
}

// TryDeserialize refuses a document with any malformed part, so a caller never merges half of a damaged
// document.
TEST(JsonCodecRead, TryDeserializeReportsMalformedDocuments) {
  struct Case {
    const char* text;
    // Only a part is compared, so the rest of the message may change. The position is checked
    // separately by looking for "at offset".
    const char* error;  // part of the message
  };
  const Case malformed[] = {
      {"", "empty document"},
      {"  \n", "empty document"},
      {R"({"a":1)", "end of text"},
      {R"({"levels":{"x":{"Best":3}},"pickups":{"p":tru}})", "unrecognised word 'tru'"},
      {R"({"a" 1})", "missing ':'"},
      {R"({a:1})", "unrecognised word 'a'"},
      {R"({1:2})", "object key is not a string"},
      {R"({"a":})", "unexpected '}'"},
      {"[1,}", "unexpected '}'"},
      {"]", "unexpected ']'"},
      {"[1:2]", "unexpected ':'"},
      {R"(["abc)", "unterminated string"},
      {R"({"n":12abc})", "malformed number '12abc'"},
      {"[-]", "malformed number '-'"},
      {"[1.0e]", "malformed number"},
  };
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.text);
    const JsonParseResult result = JsonCodec::TryDeserialize(c.text);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("at offset"), std::string::npos) << result.error;
    // The value must be null even where much of the document was intact. In the row with the word
    // tru, the "levels" part is complete, and still nothing of it is handed out.
    EXPECT_TRUE(result.value.isNull());
  }

  // A document consisting of null is valid and also gives a null value, so a caller has to ask
  // ok() and cannot tell failure from the value alone.
  const JsonParseResult nullDocument = JsonCodec::TryDeserialize(" null ");
  EXPECT_TRUE(nullDocument.ok()) << nullDocument.error;
  EXPECT_TRUE(nullDocument.value.isNull());
}

// Every leniency of the reader: Deserialize keeps its lenient value, TryDeserialize refuses the document and
// says where, so a merge takes nothing from it.
TEST(JsonCodecRead, TryDeserializeReportsEveryLeniency) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    // A std::string and not a C string, because one row is put together at run time from 400
    // zeros.
    std::string text;
    JsonValue lenient;  // what Deserialize reads
    // Offsets count bytes from zero. In [1 2] the comma is reported at 3, where the next element
    // starts; in [1,] the trailing comma is reported at 2, its own place. For a bad escape the
    // offset is that of the backslash.
    const char* error;  // part of TryDeserialize's message
  };
  // In the row with the two one-byte keys, both bytes are invalid UTF-8 and both turn into U+FFFD.
  // The keys thereby become equal, and the rule for repeated keys leaves one entry with the value
  // 2. Where a lead byte is followed by '(', only the lead byte is replaced and the bracket is
  // kept.
  const Case cases[] = {
      {"[1 2]", JsonList{std::int64_t{1}, std::int64_t{2}}, "missing ',' at offset 3"},
      {R"({"a":1 "b":2})", JsonDictionary{{"a", std::int64_t{1}}, {"b", std::int64_t{2}}}, "missing ','"},
      {"[1,]", JsonList{std::int64_t{1}}, "trailing ',' at offset 2"},
      {R"({"a":1,})", JsonDictionary{{"a", std::int64_t{1}}}, "trailing ','"},
      {"[,1]", JsonList{std::int64_t{1}}, "unexpected ',' at offset 1"},
      {"[1,,2]", JsonList{std::int64_t{1}, std::int64_t{2}}, "unexpected ',' at offset 3"},
      {R"({,"a":1})", JsonDictionary{{"a", std::int64_t{1}}}, "unexpected ','"},
      {R"({"a":1}x)", JsonDictionary{{"a", std::int64_t{1}}}, "text after the document at offset 7"},
      {"[1]]", JsonList{std::int64_t{1}}, "text after the document"},
      {R"("a" "b")", "a", "text after the document at offset 4"},
      {"01", std::int64_t{1}, "leading zero"},
      {"[-01.5]", JsonList{-1.5}, "leading zero"},
      {"[1.]", JsonList{1.0}, "'.' without a digit"},
      {"[-.5e1]", JsonList{-5.0}, "'.' without a digit"},
      {R"("a\qb")", "ab", "unknown escape at offset 2"},
      {"\"a\tb\"", "a\tb", "control character in a string at offset 2"},
      {"\"\x01\"", "\x01", "control character"},
      {"{\"\xff\":1,\"\xfe\":2}", JsonDictionary{{"\xEF\xBF\xBD", std::int64_t{2}}}, "not UTF-8 replaced"},
      {"\"a\xC3(\"", "a\xEF\xBF\xBD(", "not UTF-8 replaced by U+FFFD at offset 2"},
      {R"("\ud83d")", "\xEF\xBF\xBD", "lone surrogate escape replaced by U+FFFD at offset 1"},
      {R"("x\ude00")", "x\xEF\xBF\xBD", "lone surrogate escape replaced by U+FFFD at offset 2"},
      {R"("\ud83d\u0041")",
       "\xEF\xBF\xBD"
       "A",
       "lone surrogate"},
      {"[1e400]", JsonList{infinity}, "beyond the double range"},
      {"[-1" + std::string(400, '0') + "]", JsonList{-infinity}, "beyond the double range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text), c.lenient);
    const JsonParseResult result = JsonCodec::TryDeserialize(c.text);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_TRUE(result.value.isNull());
  }

  // Plain JSON near those edges is accepted as it stands.
  for (const char* text : {"[0,-0,0.5,-0.5e-1,1E+2,10]", "[1e-400]", R"("\u0000\u007f\ud83d\ude00")",
                           "\"\x7F\xC3\xA9\"", R"({"a":[],"b":{}})", " [ 1 , 2 ] \n"}) {
    // These mark where strictness ends. Underflow to zero is accepted although overflow to
    // infinity is refused, a zero directly before '.' is no leading zero, and the DEL character
    // may stand unescaped in a string although the characters below the space may not.
    SCOPED_TRACE(text);
    const JsonParseResult result = JsonCodec::TryDeserialize(text);
    EXPECT_TRUE(result.ok()) << result.error;
  }
}

// A member that fails (no ':' behind its key) leaves its object's nesting level, so many failed members at
// a shallow depth never add up to the nesting limit.
TEST(JsonCodecRead, FailedMembersDoNotAddUpNesting) {
  // Each of the 600 elements opens a list and an object inside the outer list, so the real depth
  // is never more than three. A level left open by each failed object would add up to hundreds.
  std::string text = "[";
  for (int i = 0; i < 600; ++i) text += R"([{"a" 1}],)";
  text += "]";
  JsonValue value;
  // Exceeding the nesting limit makes the lenient call throw, so the absence of an exception is
  // the actual check here.
  ASSERT_NO_THROW(value = Read(text));
  ASSERT_TRUE(value.isList());
  EXPECT_FALSE(value.AsList().empty());
  const JsonParseResult result = JsonCodec::TryDeserialize(text);
  // The text also ends in a trailing comma, but the message has to name the earlier problem.
  EXPECT_NE(result.error.find("missing ':'"), std::string::npos) << result.error;
}

// ---- Writing
// ----------------------------------------------------------------------------------------------------

TEST(JsonCodecWrite, EveryValueKind) {
  struct Case {
    JsonValue value;
    const char* expected;
  };
  // The C++ type decides the form. std::int8_t is a number, while char is a one-character string.
  // A char32_t above U+FFFF is written as a surrogate pair. A lone char16_t surrogate is written
  // as its own escape, which the reader would turn into U+FFFD, so that value does not survive a
  // round trip.
  const Case cases[] = {
      {JsonValue(), "null"},
      {true, "true"},
      {false, "false"},
      {"x", "\"x\""},
      {std::int8_t{-128}, "-128"},
      {std::uint8_t{255}, "255"},
      {std::int16_t{-32768}, "-32768"},
      {std::uint16_t{65535}, "65535"},
      {7, "7"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {4294967295u, "4294967295"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {7.25, "7.25"},
      {1.5f, "1.5"},
      {'c', "\"c\""},
      {U'\u00e9', "\"\\u00e9\""},
      {U'\U0001F600', "\"\\ud83d\\ude00\""},
      {u'\xD800', "\"\\ud800\""},  // one UTF-16 unit, as it stands
      {'"', "\"\\\"\""},
      {JsonList{}, "[]"},
      {JsonDictionary{}, "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Write(c.value), c.expected);
  }
}

// The output has no spaces, and members appear in the order in which their keys were first set,
// which makes the text predictable for comparison.
TEST(JsonCodecWrite, CompactInInsertionOrder) {
  JsonDictionary root;
  root.Set("z", JsonList{std::int64_t{1}, JsonList{}, JsonDictionary{{"k", 1.5f}}});
  root.Set("a", "text");
  root.Set("m", JsonDictionary{{"n", JsonValue()}});
  root.Set("z", true);  // replaces the value, keeps the place
  EXPECT_EQ(Write(root), R"({"z":true,"a":"text","m":{"n":null}})");
  // The float inside the first value of "z" went away when that value was replaced, so a float
  // member is written here by itself.
  EXPECT_EQ(Write(JsonDictionary{{"k", 1.5f}}), R"({"k":1.5})");
}

TEST(JsonCodecWrite, StringEscapes) {
  struct Case {
    // Holds a std::string so that a row can contain a NUL; such rows pass their length explicitly,
    // since a C string would end there.
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"\xC3\xA9\"", R"("\u00e9\"")"},
      {"\\/", R"("\\/")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x0b\x01\x1f\x7f", 4), R"("\u000b\u0001\u001f\u007f")"},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {" ~", R"(" ~")"},
      {"\xE2\x82\xAC", R"("\u20ac")"},
      {"\xEF\xBF\xBF", R"("\uffff")"},
      {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
      {"a\xFF"
       "b\xC3",
       R"("a\ufffdb\ufffd")"},                      // bytes that are not UTF-8
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate is not UTF-8 either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Write(c.text), c.expected);
    // Keys go through the same escaping as values.
    EXPECT_EQ(Write(JsonDictionary{{c.text, 0}}), std::string("{") + c.expected + ":0}");
  }
}

// ---- Round trips
// ------------------------------------------------------------------------------------------------

TEST(JsonCodecRoundTrip, CanonicalDocumentIsReproduced) {
  // The numbers are spelled the way the writer spells them, such as 10000000.0 and 1.5e+300.
  // Another spelling of the same value, for example 1e7, would read correctly but not be
  // reproduced.
  const std::string canonical =
      R"({"levels":{"Canyon":{"Unlocked":true,"Best":1250,"Time":83.25,"Crashes":-1},"Harbour":{}},)"
      R"("pickups":{"gate_1":false,"gate_2":true},"statistics":{"Runs":9223372036854775807,)"
      R"("Lowest":-9223372036854775808,"Distance":10000000.0,"Huge":1.5e+300,"Tiny":5.0e-324},)"
      R"("last":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/ok","items":[1,2.5,"x",true,null,[],{}]})";
  const JsonValue value = Read(canonical);
  ASSERT_TRUE(value.isDictionary());
  // '/' is not escaped when written; everything else comes out as it went in.
  std::string expected = canonical;
  // Replaces the four characters \/ok by three, which drops just the backslash.
  expected.replace(expected.find("\\/ok"), 4, "/ok");
  EXPECT_EQ(Write(value), expected);
  EXPECT_EQ(Read(Write(value)), value);
}

// Every number reads back as the value that was written, of the right kind.
TEST(JsonCodecRoundTrip, NumbersKeepTheirValue) {
  struct Case {
    JsonValue value;
    // Null where only the round trip counts and the exact digits are not fixed.
    const char* text;
  };
  // A whole number held as a double gets ".0", since without it the text would read back as an
  // integer. Floats are written with digits of their own precision, so 0.1f gives 0.1. 16777217 is
  // 2 to the 24th plus 1, which a float cannot hold, so it shows that doubles do not pass through
  // float.
  const Case cases[] = {
      {1e7f, "10000000.0"},
      {1e7, "10000000.0"},
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.1f, "0.1"},
      {1e16, "1.0e+16"},
      {1e-5, "1.0e-05"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5.0e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1.0e-45"},
      {16777217.0, "16777217.0"},
      // Shortest float digits that would narrow to the neighbouring float after being read as a double.
      {7.038531e-26f, nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = Write(c.value);
    SCOPED_TRACE(text);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    const JsonValue back = Read(text);
    // The text does not record which type wrote it, so a float comes back as a double too and is
    // narrowed before the comparison.
    ASSERT_EQ(back.kind(), Kind::Double);
    if (c.value.kind() == Kind::Float) {
      // Bits are compared, not values, so that -0.0 and 0.0 count as different.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back.AsFloat()),
                std::bit_cast<std::uint32_t>(c.value.AsFloat()));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(back.AsDouble()),
                std::bit_cast<std::uint64_t>(c.value.AsDouble()));
    }
  }

  // A spread of bit patterns over the whole range of both types.
  std::mt19937_64 random(20240611);
  // The seed is fixed, so each run tries the same numbers and a failure can be repeated.
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(random());
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Random bits also form NaNs and infinities. These are left out because they are written as
    // null and cannot come back as numbers.
    if (std::isfinite(d)) {
      const JsonValue back = Read(Write(d));
      ASSERT_EQ(back.kind(), Kind::Double) << d;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back.AsDouble()), std::bit_cast<std::uint64_t>(d)) << Write(d);
    }
    if (std::isfinite(f)) {
      const JsonValue back = Read(Write(f));
      ASSERT_EQ(back.kind(), Kind::Double) << f;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back.AsFloat()), std::bit_cast<std::uint32_t>(f)) << Write(f);
    }
  }

  EXPECT_EQ(Read(Write(7)), JsonValue(std::int64_t{7}));
  EXPECT_EQ(Read(Write(7.25)), JsonValue(7.25));
  EXPECT_EQ(Read(Write(std::numeric_limits<std::int64_t>::min())),
            JsonValue(std::numeric_limits<std::int64_t>::min()));
  // Beyond the int64 range the reader's closest value is a double.
  EXPECT_EQ(Read(Write(std::numeric_limits<std::uint64_t>::max())), JsonValue(18446744073709551615.0));
}

// JSON has no NaN or infinity: they are written as null, and the document stays readable.
TEST(JsonCodecRoundTrip, DecimalsKeepAllTheirDigits) {
  // 150 with two decimal places is 1.50. The trailing zero is written, but the reader makes a
  // double of the text, and there 1.5 is the same number.
  const Decimal price = Decimal::FromParts(150, 0, 0, false, 2);
  EXPECT_EQ(Write(price), "1.50");
  EXPECT_EQ(Read(Write(price)), JsonValue(1.5));
  EXPECT_EQ(Write(Decimal(-42)), "-42");
  EXPECT_EQ(Read(Write(Decimal(-42))), JsonValue(std::int64_t{-42}));
  // Three 32-bit parts with their bits all set make 2 to the 96th minus 1. It is written exactly,
  // while reading gives only the nearest double.
  const Decimal largest = Decimal::FromParts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, 0);
  EXPECT_EQ(Write(largest), "79228162514264337593543950335");
  EXPECT_EQ(Read(Write(largest)), JsonValue(79228162514264337593543950335.0));
  // This is 2.5, which rounds half to even and so gives 2.
  EXPECT_EQ(JsonValue(Decimal::FromParts(25, 0, 0, false, 1)).AsInt32(), 2);
  EXPECT_EQ(JsonValue(largest).AsInt64Clamped(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(JsonValue(largest).TryGetInt64(), std::nullopt);
}

// Each non-finite number becomes null in its place, so the list keeps its length and 1.0 stays
// fifth. After reading, such an element is no longer a number, and asking it for one throws.
TEST(JsonCodecRoundTrip, NonFiniteNumbersWriteNull) {
  const JsonList list{std::nan(""), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1.0};
  const std::string text = Write(JsonDictionary{{"v", list}});
  EXPECT_EQ(text, R"({"v":[null,null,null,null,1.0]})");
  EXPECT_TRUE(JsonCodec::TryDeserialize(text).ok());
}

// ---- Conversions to game fields
// ---------------------------------------------------------------------------------

TEST(JsonValueConversion, IntegersNeverOverflow) {
  constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
  constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
  constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    JsonValue value;
    // Empty where the rounded value does not fit or is NaN; the clamped column next to it then
    // gives the nearest limit, or 0 for NaN.
    std::optional<std::int32_t> int32;
    std::int32_t int32Clamped;
    std::optional<std::int64_t> int64;
    std::int64_t int64Clamped;
  };
  // The two rows with 2 to the 63rd differ by sign on purpose of the range: the negative one is
  // exactly the int64 minimum and fits, the positive one is one above the maximum and does not.
  // 1e10 fits int64 but not int32, so only its first pair of results is limited.
  const Case cases[] = {
      {std::int64_t{5}, 5, 5, 5, 5},
      {kInt64Max, std::nullopt, kInt32Max, kInt64Max, kInt64Max},
      {kInt64Min, std::nullopt, kInt32Min, kInt64Min, kInt64Min},
      {std::int64_t{kInt32Max} + 1, std::nullopt, kInt32Max, std::int64_t{kInt32Max} + 1,
       std::int64_t{kInt32Max} + 1},
      {std::numeric_limits<std::uint64_t>::max(), std::nullopt, kInt32Max, std::nullopt, kInt64Max},
      {2.5, 2, 2, 2, 2},  // half to even
      {3.5, 4, 4, 4, 4},
      {-2.5, -2, -2, -2, -2},
      {1e10, std::nullopt, kInt32Max, 10000000000, 10000000000},
      {9223372036854775808.0, std::nullopt, kInt32Max, std::nullopt, kInt64Max},
      {-9223372036854775808.0, std::nullopt, kInt32Min, kInt64Min, kInt64Min},
      {1e300, std::nullopt, kInt32Max, std::nullopt, kInt64Max},
      {inf, std::nullopt, kInt32Max, std::nullopt, kInt64Max},
      {-inf, std::nullopt, kInt32Min, std::nullopt, kInt64Min},
      {std::nan(""), std::nullopt, 0, std::nullopt, 0},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt, 0, std::nullopt, 0},
      {1e20f, std::nullopt, kInt32Max, std::nullopt, kInt64Max},
  };
  for (const Case& c : cases) {
    // The kind is added because NaN and the infinities, as float or double, are written as null
    // and could not be told apart in a failure message.
    SCOPED_TRACE(Write(c.value) + " of kind " + std::to_string(static_cast<int>(c.value.kind())));
    EXPECT_EQ(c.value.TryGetInt32(), c.int32);
    EXPECT_EQ(c.value.AsInt32Clamped(), c.int32Clamped);
    EXPECT_EQ(c.value.TryGetInt64(), c.int64);
    EXPECT_EQ(c.value.AsInt64Clamped(), c.int64Clamped);
    // AsInt32 throws exactly where TryGetInt32 is empty, so it never clamps silently.
    if (c.int32) {
      EXPECT_EQ(c.value.AsInt32(), *c.int32);
    } else {
      EXPECT_THROW(c.value.AsInt32(), JsonConversionError);
    }
  }
}

// A finite double too large for a float stops at the largest finite float and does not turn into
// infinity. Real infinities and NaN pass through unchanged.
TEST(JsonValueConversion, FloatsSaturate) {
  EXPECT_EQ(JsonValue(1e300).AsFloat(), std::numeric_limits<float>::max());
  EXPECT_EQ(JsonValue(-1e300).AsFloat(), -std::numeric_limits<float>::max());
  EXPECT_EQ(JsonValue(std::numeric_limits<double>::infinity()).AsFloat(),
            std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(JsonValue(std::nan("")).AsFloat()));
  // 2 to the 40th is a power of two, so a float holds it exactly.
  EXPECT_EQ(JsonValue(std::int64_t{1} << 40).AsFloat(), 1099511627776.0f);
  EXPECT_EQ(JsonValue(std::int64_t{3}).AsDouble(), 3.0);
  EXPECT_EQ(JsonValue(0.1).AsFloat(), 0.1f);
}

// Nothing is converted across kinds: the string "12", true and the character '7' are not numbers.
// Clamping deals with range only, so the clamped call throws here as well.
TEST(JsonValueConversion, WrongKindIsAConversionError) {
  for (const JsonValue& value : {JsonValue(), JsonValue("12"), JsonValue(true), JsonValue(JsonList{}),
                                 JsonValue(JsonDictionary{}), JsonValue('7')}) {
    SCOPED_TRACE(Write(value));
    EXPECT_FALSE(value.isNumber());
    EXPECT_EQ(value.TryGetInt32(), std::nullopt);
    EXPECT_THROW(value.AsInt32Clamped(), JsonConversionError);
    EXPECT_THROW(value.AsInt64(), JsonConversionError);
    EXPECT_THROW(value.AsFloat(), JsonConversionError);
    EXPECT_THROW(value.AsDouble(), JsonConversionError);
  }
  EXPECT_THROW(JsonValue(1).AsBool(), JsonConversionError);
  EXPECT_THROW(JsonValue(1).AsString(), JsonConversionError);
  EXPECT_THROW(JsonValue("x").AsDictionary(), JsonConversionError);
  EXPECT_THROW(JsonValue("x").AsList(), JsonConversionError);
  // The TryGet forms for containers answer a wrong kind with a null pointer, where the As forms
  // throw.
  EXPECT_EQ(JsonValue("x").TryGetDictionary(), nullptr);
  EXPECT_EQ(JsonValue(1).TryGetList(), nullptr);
}

// ---- Dictionary
// -------------------------------------------------------------------------------------------------

// The reader gives each object its entries at once: a repeated key keeps the place of its first entry with
// the value of its last, below and above the size where the dictionary starts its hash index, and also
// when the repeats bring a large object back to a small one.
TEST(JsonDictionaryTest, ReadObjectsKeepTheFirstPlaceAndLastValueOfRepeatedKeys) {
  for (const int distinct : {3, 16, 17, 40}) {
    for (const int repeats : {0, 1, 2, 30}) {
      SCOPED_TRACE(::testing::Message() << distinct << " keys, " << repeats << " repeats");
      std::string text = "{";
      JsonDictionary expected;
      for (int i = 0; i < distinct; ++i) {
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
        expected.Set("k" + std::to_string(i), i);
      }
      for (int r = 0; r < repeats; ++r) {
        // 7 shares no factor with the four sizes, so the repeats visit different keys before
        // returning to one. With 3 keys and 30 repeats each key is repeated ten times, and key 0
        // ends with 1027, from r = 27.
        const int key = (r * 7) % distinct;
        text += ",\"k" + std::to_string(key) + "\":" + std::to_string(1000 + r);
        expected.Set("k" + std::to_string(key), 1000 + r);
      }
      text += "}";
      const JsonParseResult result = JsonCodec::TryDeserialize(text);
      ASSERT_TRUE(result.ok()) << result.error;
      const JsonDictionary& read = result.value.AsDictionary();
      EXPECT_EQ(read, expected);
      // Looks each key up as well as comparing the whole, so a lookup that still led to a replaced
      // entry would be noticed.
      for (const auto& [key, value] : expected) {
        ASSERT_NE(read.Find(key), nullptr) << key;
        EXPECT_EQ(*read.Find(key), value);
      }
      EXPECT_EQ(read.Find("absent"), nullptr);
    }
  }
}

// Siblings of very different sizes at one depth: each list and object read holds exactly its own elements,
// whether it is larger or smaller than the one read before it, also when one of them ends early.
TEST(JsonCodecRead, SiblingsOfChangingSizesKeepExactlyTheirElements) {
  const std::vector<int> sizes = {3, 3, 40, 1, 0, 17, 2, 100, 0, 5};
  JsonList expectedLists;
  JsonList expectedObjects;
  std::string lists = "[";
  std::string objects = "[";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    JsonList list;
    JsonDictionary object;
    lists += i == 0 ? "[" : ",[";
    objects += i == 0 ? "{" : ",{";
    for (int k = 0; k < sizes[i]; ++k) {
      // The last digit is the index of the list and the digits before it the position: element 5
      // of list 2 is 52. No number occurs twice, so an element that strayed in from a sibling
      // would show.
      list.emplace_back(k * 10 + static_cast<int>(i));
      object.Set("k" + std::to_string(k), "v" + std::to_string(i));
      lists += (k == 0 ? "" : ",") + std::to_string(k * 10 + static_cast<int>(i));
      objects += (k == 0 ? "\"k" : ",\"k") + std::to_string(k) + "\":\"v" + std::to_string(i) + "\"";
    }
    lists += "]";
    objects += "}";
    expectedLists.emplace_back(std::move(list));
    expectedObjects.emplace_back(std::move(object));
  }
  lists += "]";
  objects += "]";
  EXPECT_EQ(Read(lists), JsonValue(expectedLists));
  EXPECT_EQ(Read(objects), JsonValue(expectedObjects));
  // Kept in a variable because the loop walks a list owned by this value, which has to outlive the
  // loop.
  const JsonValue readObjects = Read(objects);
  for (const JsonValue& object : readObjects.AsList()) {
    for (const auto& [key, value] : object.AsDictionary()) {
      // Compares addresses: Find must lead to the very entry being visited, not merely to an equal
      // value.
      EXPECT_EQ(object.AsDictionary().Find(key), &value) << key;
    }
  }
  // An object that ends early (no ':' after a key) reads as null and the reader goes on from there; the
  // larger and smaller objects around it are whole.
  EXPECT_EQ(Read(R"([{"a":1,"b":2,"c":3},{"a" 1},{"a":4}])"),
            JsonValue(JsonList{JsonDictionary{{"a", 1}, {"b", 2}, {"c", 3}}, JsonValue(), 1, JsonValue(),
                               JsonDictionary{{"a", 4}}}));
}

// A value replaced by one of its own elements, moved or copied, holds that element afterwards.
TEST(JsonValueTest, ReplacedByItsOwnElementHoldsThatElement) {
  // The source of each assignment lives inside its target. The element has to be taken out before
  // the old content is released, or it would be destroyed along with its owner.
  JsonValue moved = Read(R"([{"inner":[1,"two",{"three":3}]},5])");
  moved = std::move(moved.AsList()[0]);
  moved = std::move(moved.AsDictionary().Find("inner")->AsList()[2]);
  EXPECT_EQ(moved, JsonValue(JsonDictionary{{"three", 3}}));
  JsonValue copied = Read(R"({"list":["a","b"]})");
  copied = copied.AsDictionary().Find("list")->AsList()[1];
  EXPECT_EQ(copied, JsonValue("b"));
  // Self-assignment must leave the string intact.
  copied = copied;
  EXPECT_EQ(copied.AsString(), "b");
}

TEST(JsonDictionaryTest, KeepsInsertionOrderAndFindsKeysWhenLarge) {
  JsonDictionary dictionary;
  constexpr int kCount = 2000;
  // Keys are added from the highest number down, so insertion order differs from sorted order and
  // the walk below can tell them apart.
  for (int i = kCount - 1; i >= 0; --i) {
    dictionary.Add("key" + std::to_string(i), i);
  }
  // Add refuses a key that is present, where Set replaces its value. The size check that follows
  // shows that neither call made a second entry.
  EXPECT_THROW(dictionary.Add("key7", 0), std::invalid_argument);
  dictionary.Set("key7", "seven");
  ASSERT_EQ(dictionary.size(), static_cast<std::size_t>(kCount));
  int expected = kCount - 1;
  for (const auto& [key, value] : dictionary) {
    EXPECT_EQ(key, "key" + std::to_string(expected));
    if (expected != 7) {
      EXPECT_EQ(value, JsonValue(expected));
    }
    --expected;
  }
  for (int i = 0; i < kCount; ++i) {
    ASSERT_NE(dictionary.Find("key" + std::to_string(i)), nullptr) << i;
  }
  EXPECT_EQ(*dictionary.Find("key7"), JsonValue("seven"));
  EXPECT_FALSE(dictionary.Contains("key2000"));

  const JsonDictionary copy = dictionary;
  EXPECT_EQ(copy, dictionary);
  EXPECT_EQ(copy.Find("key1999")->AsInt32(), 1999);
  // Clearing must also empty whatever lookup data a dictionary of this size has built, or Find
  // would still lead to entries that are gone. The Set after it shows that the dictionary can be
  // used again.
  dictionary.Clear();
  EXPECT_TRUE(dictionary.empty());
  EXPECT_EQ(dictionary.Find("key1"), nullptr);
  dictionary.Set("x", 1);
  EXPECT_EQ(Write(dictionary), R"({"x":1})");
}

}  // namespace
}  // namespace trackway
