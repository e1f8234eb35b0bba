// Golden bytes of record images, the type hash, and the reader's tolerance and rejections.
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Pins the stored byte layout and the reader's handling of odd or broken input. A record is 7E,
// the tag behind its length, a four-byte length, a type header, the body and 7B. For layouts,
// Image() runs the real writer in memory while Record() assembles the expected bytes by hand, and
// the two are compared. For reading, HeaderOf() parses a lone type header, and the closing tests
// give SaveKitReader literal bytes that must be accepted, cut short or refused.
const Bytes kExampleImage =
    Hex("7E 01 61 0A 00 00 00 FF 56 08 A8 E2 05 00 00 00 7B 7E 00 07 00 00 00 FF EE F1 E9 FD 00 7B");
// Hashes are stored with the lowest byte first: -492304298 is E2A80856 in hexadecimal and appears
// as 56 08 A8 E2.
const Bytes kIntHash = Hex("56 08 A8 E2");
const Bytes kStringHash = Hex("EE F1 E9 FD");

class RecordFormatTest : public StorageFixture {
 protected:
  // The image a memory writer holds after `write` and a save without merging.
  Bytes Image(const std::function<void(SaveKitWriter&)>& write,
              const std::function<void(SaveKitSettings&)>& configure = {}) {
    auto settings = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
    // The settings are changed before the writer is built from them, so encryption is in place
    // from the first byte.
    if (configure) configure(*settings);
    SaveKitWriter writer(settings);
    write(writer);
    writer.Save(false);
    return writer.stream().GetBytes();
  }
  // A record of tag "t" with the given header and body bytes.
  static Bytes Record(const Bytes& header, const Bytes& body) {
    // The stored length runs from the type header through the closing 7B, so the 7B has to join
    // the tail before its size is taken. An array of three ints gives 6 + 16 + 1 = 23.
    const Bytes tail = Concat({header, body, Hex("7B")});
    return Concat({Hex("7E 01 74"), IntBytes(static_cast<int32_t>(tail.size())), tail});
  }
};

TEST_F(RecordFormatTest, TypeHashesOfTheQuotedNames) {
  // These numbers are written into every typed record, so a change in the hash function would make
  // existing files unreadable. The empty name hashes to 0.
  EXPECT_EQ(SaveKitTypeSerializer::HashName("System.Int32"), -492304298);
  EXPECT_EQ(SaveKitTypeSerializer::HashName("System.String"), -34999826);
  EXPECT_EQ(SaveKitTypeSerializer::HashName("a"), -889528276);
  EXPECT_EQ(SaveKitTypeSerializer::HashName("abc"), 2058321224);
  EXPECT_EQ(SaveKitTypeSerializer::HashName(""), 0);
  EXPECT_EQ(SaveKitTypeRegistry::Get<int32_t>()->Hash, -492304298);
  EXPECT_EQ(SaveKitTypeRegistry::Get<std::string>()->Hash, -34999826);
  EXPECT_EQ(SaveKitTypeRegistry::Get<float>()->Hash, SaveKitTypeSerializer::HashName("System.Single"));
  EXPECT_EQ(SaveKitTypeRegistry::Get<bool>()->Hash, SaveKitTypeSerializer::HashName("System.Boolean"));
  // Every enumeration is stored under the hash of the common enumeration type.
  enum class Mode : int32_t { A, B };
  EXPECT_EQ(SaveKitTypeRegistry::Get<Mode>()->Hash, SaveKitTypeSerializer::HashName("System.Enum"));
}

TEST_F(RecordFormatTest, ExampleImageFromTwoSaves) {
  SaveKit::Save(std::string(), "example.dat");
  SaveKit::Save(5, "example.dat?tag=a");
  // The later save stands first. Its length is 0A: one byte FF, four of hash, four of value and
  // the 7B. The empty string behind it has length 07, since its body is a single zero byte.
  EXPECT_EQ(ToHex(FileBytes("example.dat")), ToHex(kExampleImage));
  // The first save alone is exactly the second record; a fresh save of a alone is the first 17 bytes.
  SaveKit::Save(5, "alone.dat?tag=a");
  EXPECT_EQ(FileBytes("alone.dat"), Bytes(kExampleImage.begin(), kExampleImage.begin() + 17));
}

// The byte before FF names the collection: 51 array, 53 list, 54 set, 55 queue, 56 stack. An array
// body begins with its count, while the other four put a zero byte in front of the count.
TEST_F(RecordFormatTest, CollectionBodies) {
  const Bytes three = Concat({IntBytes(1), IntBytes(2), IntBytes(3)});
  EXPECT_EQ(Image([](SaveKitWriter& w) {
              w.WriteArray(std::vector<int32_t>{1, 2, 3}, "t");
            }),
            Record(Concat({Hex("51 FF"), kIntHash}), Concat({IntBytes(3), three})));
  EXPECT_EQ(Image([](SaveKitWriter& w) {
              w.WriteList(SaveKitList<int32_t>{1, 2, 3}, "t");
            }),
            Record(Concat({Hex("53 FF"), kIntHash}), Concat({Hex("00"), IntBytes(3), three})));
  EXPECT_EQ(Image([](SaveKitWriter& w) {
              // An ordered set is used because its elements come out in a fixed order; the order
              // of a hash set could not be compared byte by byte.
              w.WriteHashSet(std::set<int32_t>{1, 2, 3}, "t");
            }),
            Record(Concat({Hex("54 FF"), kIntHash}), Concat({Hex("00"), IntBytes(3), three})));
  std::queue<int32_t> queue;
  for (int v : {1, 2, 3}) queue.push(v);
  EXPECT_EQ(Image([&](SaveKitWriter& w) { w.WriteQueue(queue, "t"); }),
            Record(Concat({Hex("55 FF"), kIntHash}), Concat({Hex("00"), IntBytes(3), three})));
  std::stack<int32_t> stack;
  for (int v : {1, 2, 3}) stack.push(v);  // stored bottom first
  EXPECT_EQ(Image([&](SaveKitWriter& w) { w.WriteStack(stack, "t"); }),
            Record(Concat({Hex("56 FF"), kIntHash}), Concat({Hex("00"), IntBytes(3), three})));
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.WriteList(SaveKitList<int32_t>{}, "t"); }),
            Record(Concat({Hex("53 FF"), kIntHash}), Hex("00 00 00 00 00")));

  // An array of several dimensions stores the number of dimensions, then the last index of each
  // one instead of its size. Two by three therefore gives 2, 1, 2, followed by the elements in the
  // order of data().
  SaveKitArray2D<int32_t> grid(2, 3);
  for (int i = 0; i < 6; ++i) grid.data()[static_cast<size_t>(i)] = i;
  Bytes elements;
  for (int i = 0; i < 6; ++i) elements = Concat({elements, IntBytes(i)});
  EXPECT_EQ(
      Image([&](SaveKitWriter& w) { w.Write2DArray(grid, "t"); }),
      Record(Concat({Hex("51 FF"), kIntHash}), Concat({IntBytes(2), IntBytes(1), IntBytes(2), elements})));
  // An empty dimension has the last index -1, so a negative value is valid here and no elements
  // follow.
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.Write2DArray(SaveKitArray2D<int32_t>(0, 0), "t"); }),
            Record(Concat({Hex("51 FF"), kIntHash}), Concat({IntBytes(2), IntBytes(-1), IntBytes(-1)})));
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.Write3DArray(SaveKitArray3D<int32_t>(1, 1, 1), "t"); }),
            Record(Concat({Hex("51 FF"), kIntHash}),
                   Concat({IntBytes(3), IntBytes(0), IntBytes(0), IntBytes(0), IntBytes(0)})));
}

TEST_F(RecordFormatTest, DictionaryRecordPutsTheValueHashFirst) {
  // The header names the value type before the key type, but each pair in the body is key first:
  // 01 78 is the one-byte string x, followed by its int. Two zero bytes precede the count, so an
  // empty dictionary has a body of six zero bytes.
  SaveKitDictionary<std::string, int32_t> d{{"x", 1}, {"y", 2}};
  EXPECT_EQ(
      Image([&](SaveKitWriter& w) { w.WriteDictionary(d, "t"); }),
      Record(Concat({Hex("52 FF"), kIntHash, kStringHash}),
             Concat({Hex("00 00"), IntBytes(2), Hex("01 78"), IntBytes(1), Hex("01 79"), IntBytes(2)})));
  EXPECT_EQ(
      Image([](SaveKitWriter& w) { w.WriteDictionary(SaveKitDictionary<std::string, int32_t>{}, "t"); }),
      Record(Concat({Hex("52 FF"), kIntHash, kStringHash}), Hex("00 00 00 00 00 00")));
}

// Only the body is encrypted; the type header stays readable and a byte in front of it tells the
// encryption type, 7F for type 0 and 79 for type 1. The block's byte count precedes it: 4 for an
// int, and 1 + 4 + 4 = 9 for a list of one int.
TEST_F(RecordFormatTest, EncryptedRecordOfEachType) {
  // Type 0: the cipher is the identity, so the body is the plain body behind its count.
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.Write(int32_t{5}, "t"); },
                  [](SaveKitSettings& s) {
                    s.Encrypt = true;
                    s.EncryptionType = 0;
                  }),
            Record(Concat({Hex("7F FF"), kIntHash}), Concat({IntBytes(4), IntBytes(5)})));
  // Type 1: XOR with the password's UTF-16LE bytes ("k" = 6B 00).
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.Write(int32_t{5}, "t"); },
                  [](SaveKitSettings& s) {
                    s.Encrypt = true;
                    s.EncryptionType = 1;
                    // The two password bytes repeat over the body: 05 00 00 00 combined with 6B 00
                    // 6B 00 gives 6E 00 6B 00.
                    s.Password = "k";
                  }),
            Record(Concat({Hex("79 FF"), kIntHash}), Concat({IntBytes(4), Hex("6E 00 6B 00")})));
  // An encrypted list: the code follows the encryption byte, the whole list body is the block.
  EXPECT_EQ(Image([](SaveKitWriter& w) { w.WriteList(SaveKitList<int32_t>{7}, "t"); },
                  [](SaveKitSettings& s) { s.Encrypt = true; }),
            Record(Concat({Hex("7F 53 FF"), kIntHash}),
                   Concat({IntBytes(9), Hex("00"), IntBytes(1), IntBytes(7)})));
}

TEST_F(RecordFormatTest, TagLengthsCountUtf8Bytes) {
  const std::string tag128(128, 'x');
  const Bytes image = Image([&](SaveKitWriter& w) { w.Write(int32_t{1}, tag128); });
  // The tag length uses seven bits per byte, lowest first, with the top bit set while more follow.
  // 128 leaves zero in the low seven bits, hence 80 and then 01.
  EXPECT_EQ(image[1], 0x80);
  EXPECT_EQ(image[2], 0x01);
  const Bytes accented = Image([](SaveKitWriter& w) { w.Write(int32_t{1}, "\xC3\xA9"); });
  // The accented letter is one character but two bytes in UTF-8, so the stored length is 2.
  EXPECT_EQ(ToHex(Bytes(accented.begin(), accented.begin() + 4)), "7E 02 C3 A9");
}

// ---- The reader's tolerance and rejections ----

class HeaderReadTest : public RecordFormatTest {
 protected:
  // Reading begins at the type header, with no marker, tag or length in front, and four zero bytes
  // stand behind it as the body.
  SaveKitRecordHeader HeaderOf(const Bytes& header) {
    SaveKitReader reader(Concat({header, Hex("00 00 00 00")}),
                         SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    return reader.ReadHeader();
  }
};

TEST_F(HeaderReadTest, ToleratedLegacyBytes) {
  // Two different hashes reveal a mix-up of order: in a dictionary header the first one read
  // belongs to the value and the second to the key. A one-byte legacy key can replace either hash,
  // and both forms may occur in one header. Where no collection is named, the code comes back as
  // 124.
  const int32_t a = 0x01020304, b = -7;
  struct Case {
    Bytes header;
    uint8_t code;
    int32_t valueHash, keyHash;
    bool encrypted;
    int encryptionType;
  };
  const int32_t intHash = SaveKitTypeRegistry::Get<int32_t>()->Hash;
  const int32_t stringHash = SaveKitTypeRegistry::Get<std::string>()->Hash;
  const std::vector<Case> cases = {
      {Concat({Hex("7B 52 FF"), IntBytes(a), IntBytes(b)}), 82, a, b, false, 0},  // stray terminator
      {Concat({Hex("52 FF"), IntBytes(a), IntBytes(b)}), 82, a, b, false, 0},
      {Concat({Hex("53 7F FF"), IntBytes(a)}), 83, a, 0, true, 0},  // encryption byte after the code
      {Concat({Hex("79 51 FF"), IntBytes(a)}), 81, a, 0, true, 1},
      {Hex("02"), 124, intHash, 0, false, 0},                // legacy key byte of int
      {Hex("52 02 01"), 82, intHash, stringHash, false, 0},  // dictionary by legacy keys: value, then key
      {Concat({Hex("52 02 FF"), IntBytes(b)}), 82, intHash, b, false, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const SaveKitRecordHeader h = HeaderOf(cases[i].header);
    EXPECT_EQ(h.collectionCode, cases[i].code);
    EXPECT_EQ(h.valueTypeHash, cases[i].valueHash);
    EXPECT_EQ(h.keyTypeHash, cases[i].keyHash);
    EXPECT_EQ(h.encrypted, cases[i].encrypted);
    // The type is compared only for encrypted headers; in the other rows the last column is just a
    // filler.
    if (cases[i].encrypted) {
      EXPECT_EQ(h.settings->EncryptionType, cases[i].encryptionType);
    }
  }
}

TEST_F(HeaderReadTest, InvalidHeaderBytesAreInvalidData) {
  // 124 is the reader's own result for a value that is no collection, so it is not accepted as a
  // stored byte. 126 is the 7E that opens a record and cannot stand where a type is expected.
  for (uint8_t b :
       {uint8_t{124}, uint8_t{126}, uint8_t{200}, uint8_t{101}, uint8_t{122}, uint8_t{18}, uint8_t{28}}) {
    SCOPED_TRACE(static_cast<int>(b));
    EXPECT_THROW(HeaderOf(Bytes{b}), SaveKitInvalidDataException);
  }
}

TEST_F(HeaderReadTest, LegacyCode32ResolvesToTheEnumerationWhateverTheCache) {
  // Code 32 is carried by three serialisers; a stored code must not depend on the last lookup.
  const int32_t enumHash = SaveKitTypeSerializer::HashName("System.Enum");
  SaveKitTypeRegistry::Get<int8_t>();  // the sbyte serialiser, code 32, now in the cache
  // GetByKey answers with the serialiser found last, here the one for int8_t. Header reading must
  // not rely on that answer: the byte 20 is 32 and has to give the enumeration hash, and the final
  // check shows that reading it leaves the cache untouched.
  EXPECT_EQ(SaveKitTypeRegistry::GetByKey(32)->Type, SaveKitType::Of<int8_t>());
  EXPECT_EQ(HeaderOf(Hex("20")).valueTypeHash, enumHash);
  EXPECT_EQ(SaveKitTypeRegistry::LastFound()->Type, SaveKitType::Of<int8_t>());
}

TEST_F(RecordFormatTest, ScanRejectsBadMarkersAndStopsAtAZeroByte) {
  auto memory = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  {
    // A record has to open with 7E, so 7D is refused at the first byte.
    SaveKitReader reader(Hex("7D 00 00 00 00 00"), memory);
    EXPECT_THROW(reader.ReadTags(), SaveKitInvalidDataException);
  }
  {
    // A zero byte ends the data: the record behind it is never read.
    const Bytes image = Concat({Bytes(kExampleImage.begin(), kExampleImage.begin() + 17), Hex("00"),
                                Bytes(kExampleImage.begin() + 17, kExampleImage.end())});
    SaveKitReader reader(image, memory);
    EXPECT_EQ(reader.ReadTags(), std::vector<std::string>{"a"});
    SaveKitReader again(image, memory);
    // The record with the empty tag lies behind the zero byte, so it counts as absent although its
    // bytes are in the data.
    EXPECT_FALSE(again.TagExists(""));
  }
  {
    // Lengths that point backwards or past the end are invalid data, not an endless walk or a short copy.
    for (int32_t length : {-8, 1000}) {
      // Marker, tag and length take 7 bytes and 6 remain. A step of -8 would land before the start
      // of the data, and 1000 would run far past its end.
      SaveKitReader reader(Concat({Hex("7E 01 61"), IntBytes(length), Hex("FF 00 00 00 00 7B")}), memory);
      EXPECT_THROW(reader.ReadTags(), SaveKitInvalidDataException) << length;
    }
  }
}

// Each count below claims more than the data holds. It must be compared with the bytes that are
// left before memory is reserved or elements are read.
TEST_F(RecordFormatTest, CountsBeyondTheDataAreInvalid) {
  auto memory = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  auto intS = SaveKitTypeRegistry::Get<int32_t>();
  auto stringS = SaveKitTypeRegistry::Get<std::string>();
  {
    SaveKitReader r(Concat({IntBytes(0x7FFFFFFF), IntBytes(1)}), memory);
    EXPECT_THROW(r.ReadArray<int32_t>(intS), SaveKitInvalidDataException);
  }
  {
    SaveKitReader r(Hex("FF FF FF FF 07 41"), memory);  // string of 2^31-1 bytes
    EXPECT_THROW(r.Read<std::string>(stringS), SaveKitInvalidDataException);
  }
  {
    // Five bytes of seven bits cover a 32-bit length, so a fifth byte that still announces another
    // is a malformed prefix. That is a format error, unlike a well-formed length that is too
    // large.
    SaveKitReader r(Hex("FF FF FF FF FF 01"), memory);  // prefix longer than five bytes
    EXPECT_THROW(r.Read<std::string>(stringS), SaveKitFormatException);
  }
  {
    // 2^30 ints need 2^32 bytes, which wraps to 0 in 32 bits, so a size check done in that width
    // would let this count through.
    SaveKitReader r(Concat({Hex("00"), IntBytes(1 << 30)}), memory);
    EXPECT_THROW(r.ReadList<int32_t>(intS), SaveKitInvalidDataException);
  }
  {
    // The last indices 60000 mean 60001 by 60001, or 3600120001 elements, more than a signed
    // 32-bit number can hold. The product needs a wider type before it is compared.
    SaveKitReader r(Concat({IntBytes(2), IntBytes(60000), IntBytes(60000)}), memory);
    EXPECT_THROW(r.Read2DArray<int32_t>(intS), SaveKitInvalidDataException);
  }
  {
    // The size in front of an encrypted block is checked in the same way: 2^30 bytes are claimed
    // and two are present.
    SaveKitReader r(Concat({IntBytes(1 << 30), Hex("01 02")}), memory);  // encrypted block size
    EXPECT_THROW(r.DecryptBody(), SaveKitInvalidDataException);
  }
}

}  // namespace
}  // namespace trackway::testing
