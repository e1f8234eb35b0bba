// MD5 digests, the body transforms, and the text and decimal helpers the format relies on.
#include "platform/numeric/decimal.h"
#include "platform/text/base64.h"
#include "platform/text/utf.h"
#include "storage/save_kit_cipher.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Lowers the case of the digest so that it can be compared with the lower-case RFC vectors. The
// cast to unsigned char is needed because std::tolower has undefined behaviour for a negative
// char.
std::string Md5Hex(const std::string& text) {
  std::string hex = SaveKitMd5::HashString(text);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

TEST(SaveKitMd5Test, Rfc1321Vectors) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("a"), "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(Md5Hex("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
  EXPECT_EQ(Md5Hex("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            "d174ab98d277d9f5a5611c2c9f419d9f");
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  // Sixteen digest bytes give 32 hex digits and 15 hyphens between them, hence 47 characters.
  const std::string hyphenated = SaveKitMd5::Hyphenated(SaveKitMd5::Digest(Bytes{}));
  EXPECT_EQ(hyphenated.size(), 47u);
  EXPECT_EQ(hyphenated.substr(0, 3), "D4-");
  EXPECT_EQ(SaveKitMd5Hasher().Hash("abc"), SaveKitMd5::HashString("abc"));
}

TEST(SaveKitCipherTest, TransformsOfBothTypes) {
  Bytes data = {1, 2, 3, 4, 5};
  const Bytes original = data;
  // Encrypt works in place and returns its own argument, which the address comparison checks, so
  // callers must not expect the plain bytes to survive.
  SaveKitCipher cipher("pw", 0);
  EXPECT_EQ(&cipher.Encrypt(data), &data);
  EXPECT_EQ(cipher.Decrypt(data), original);
  // The key is UTF-8 text turned into UTF-16 bytes, low byte first: these two characters give 6B
  // 00 E9 00. The five data bytes outrun it, so the last one meets 6B again. XOR undoes itself, so
  // the second call restores the data.
  SaveKitXor::Apply(data, "k\xC3\xA9");
  EXPECT_NE(data, original);
  SaveKitXor::Apply(data, "k\xC3\xA9");
  EXPECT_EQ(data, original);
  Bytes single = {0x10, 0x10, 0x10, 0x10};
  SaveKitXor::Apply(single, "A");  // key 41 00: even bytes change, odd bytes stay
  EXPECT_EQ(single, (Bytes{0x51, 0x10, 0x51, 0x10}));
  EXPECT_EQ(SaveKitXor::KeyBytes("\xF0\x9F\x98\x80").size(), 4u);  // outside the basic plane: two units
  Bytes empty;
  EXPECT_NO_THROW(SaveKitXor::Apply(empty, ""));
  Bytes some = {1};
  EXPECT_THROW(SaveKitXor::Apply(some, ""), std::out_of_range);
  EXPECT_EQ(some, Bytes{1});
}

TEST(TextTest, Utf8AndUtf16) {
  // The last character, U+1F600, needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
  // ten bits give D800 + 3D = D83D and whose lower ten give DC00 + 200 = DE00.
  EXPECT_EQ(Utf::Utf8ToUtf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf::Utf16ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf::Utf8ToUtf16("\xC0\xAF\xFF"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}));  // overlong, invalid
  EXPECT_EQ(Utf::Utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");                    // lone surrogate
}

TEST(TextTest, Base64WithPaddingInside) {
  EXPECT_EQ(Base64::Encode(Bytes{'a', 'b', 'c', 'd'}), "YWJjZA==");
  EXPECT_EQ(Base64::Decode("YWJjZA=="), (Bytes{'a', 'b', 'c', 'd'}));
  // Two encoded blocks back to back decode to their bytes back to back, trailing zeros kept.
  EXPECT_EQ(Base64::Decode(Base64::Encode(Bytes{1}) + Base64::Encode(Bytes{2, 0})), (Bytes{1, 2, 0}));
  EXPECT_EQ(Base64::Decode(" YW\nJj "), (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(Base64::Decode(""), Bytes{});
  // Three ways to be malformed: a length that is no multiple of four, a character outside the
  // alphabet, and padding after a single character. White space, as above, is skipped instead.
  EXPECT_THROW(Base64::Decode("YWJ"), Base64FormatError);
  EXPECT_THROW(Base64::Decode("YW*j"), Base64FormatError);
  EXPECT_THROW(Base64::Decode("Y=Jj"), Base64FormatError);
}

TEST(DecimalTest, LayoutAndText) {
  // The arguments are the low, middle and high 32 bits, the sign and the scale, so 15 with scale 1
  // is 15 / 10 = 1.5.
  const Decimal d = Decimal::FromParts(15, 0, 0, false, 1);
  EXPECT_EQ(d.ToString(), "1.5");
  EXPECT_EQ(Decimal::FromParts(15, 0, 0, true, 1).ToString(), "-1.5");
  EXPECT_EQ(Decimal::FromParts(5, 0, 0, false, 3).ToString(), "0.005");
  EXPECT_EQ(Decimal(int64_t{-42}).ToString(), "-42");
  EXPECT_EQ(Decimal::FromParts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, 0).ToString(),
            "79228162514264337593543950335");
  // 150 / 100 and 15 / 10 are equal as numbers but differ in mantissa and scale, so == and
  // SameBits disagree.
  EXPECT_TRUE(Decimal::FromParts(150, 0, 0, false, 2) == d);
  EXPECT_FALSE(Decimal::FromParts(150, 0, 0, false, 2).SameBits(d));
  EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), std::invalid_argument);
  EXPECT_THROW(Decimal::FromBits({1, 0, 0, 1}), std::invalid_argument);
  // The scale sits from bit 16 of the last word upwards: 1 << 16 is 0x10000.
  EXPECT_EQ(d.GetBits(), (std::array<uint32_t, 4>{15, 0, 0, 0x10000}));
}

}  // namespace
}  // namespace trackway::testing
