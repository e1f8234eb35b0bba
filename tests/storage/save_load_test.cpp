// Typed save and load through the facade: round trips, the merge order, and the mended failure paths.
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/storage/file_system.h"
#include "platform/storage/player_prefs.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Saves typed values through the facade and loads them back, then checks the value, the tag order,
// the exact bytes or the errors logged. An id such as "m.dat?tag=b" names a store and one record
// in it, and settings passed beside it choose the location, buffering and encryption. Several
// tests build a file up with a row of saves, so the order of those calls fixes the tag order they
// expect. The failure tests take the file's bytes or inode before a save and compare afterwards,
// which shows whether the stored image was touched and not merely whether the call threw.
class SaveLoadTest : public StorageFixture {};

// Calls that leave out the id share one record, so each save replaces the last value even when its
// type differs. The load asks for the same T that was just written, so no type mismatch arises.
template <class T>
T RoundTrip(const T& value, const std::string& id = "values.dat?tag=v") {
  SaveKit::Save(value, id);
  return SaveKit::Load<T>(id);
}

TEST_F(SaveLoadTest, EveryValueSerialiserRoundTripsItsEdgeValues) {
  EXPECT_EQ(RoundTrip(true), true);
  EXPECT_EQ(RoundTrip(false), false);
  EXPECT_EQ(RoundTrip(uint8_t{255}), 255);
  EXPECT_EQ(RoundTrip(int8_t{-128}), -128);
  EXPECT_EQ(RoundTrip(char16_t{0x20AC}), char16_t{0x20AC});
  EXPECT_EQ(RoundTrip(std::numeric_limits<int16_t>::min()), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(RoundTrip(std::numeric_limits<uint16_t>::max()), std::numeric_limits<uint16_t>::max());
  EXPECT_EQ(RoundTrip(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundTrip(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundTrip(std::numeric_limits<uint32_t>::max()), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(RoundTrip(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(RoundTrip(std::numeric_limits<uint64_t>::max()), std::numeric_limits<uint64_t>::max());
  // NaN compares unequal to itself, so EXPECT_EQ would fail even on a perfect round trip.
  EXPECT_TRUE(std::isnan(RoundTrip(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(RoundTrip(-std::numeric_limits<float>::infinity()), -std::numeric_limits<float>::infinity());
  // The smallest positive float has only its lowest bit set, so any rounding or flush to zero on
  // the way would show here.
  EXPECT_EQ(RoundTrip(std::numeric_limits<float>::denorm_min()), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(RoundTrip(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(RoundTrip(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(RoundTrip(std::numeric_limits<double>::lowest()), std::numeric_limits<double>::lowest());
  EXPECT_EQ(RoundTrip(std::string()), "");
  // One character of each UTF-8 length, from one byte to four: 1 + 2 + 3 + 4 = 10 bytes. The last
  // one lies outside the 16-bit range.
  EXPECT_EQ(RoundTrip(std::string("z\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")),
            "z\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // 300 bytes is more than a one-byte length prefix can hold, so this covers the two-byte form.
  EXPECT_EQ(RoundTrip(std::string(300, 'q')), std::string(300, 'q'));
  // All 96 bits of the number are set, with the sign and a scale of 28. SameBits compares the
  // representation, so a result that is equal in value but has another scale would not pass.
  const Decimal d = Decimal::FromParts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true, 28);
  EXPECT_TRUE(RoundTrip(d).SameBits(d));
  enum class Lane : int32_t { Left = -1, Right = 5 };
  // Lane has no serialiser of its own registered here, and its negative member checks that the
  // sign of the underlying int32_t survives.
  EXPECT_EQ(RoundTrip(Lane::Right), Lane::Right);
  EXPECT_EQ(RoundTrip(Lane::Left), Lane::Left);
}

TEST_F(SaveLoadTest, ValueBodiesAreTheStatedBytes) {
  auto memory = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  // Writes the bare value with no record header or tag, so the expected hex holds nothing but the
  // value's own bytes.
  auto body = [&](auto value) {
    SaveKitWriter w(memory);
    w.WriteBody(value);
    w.Save(false);
    return ToHex(w.stream().GetBytes());
  };
  // A string is its byte count followed by its UTF-8 bytes, so an empty one is a single zero.
  EXPECT_EQ(body(std::string()), "00");
  EXPECT_EQ(body(std::string("\xC3\xA9")), "02 C3 A9");
  // The length goes out seven bits at a time, lowest first, with the top bit marking that more
  // follows: 300 = 44 + 2 * 128, giving 0x2C | 0x80 = AC, then 02.
  EXPECT_EQ(body(std::string(300, 'a')).substr(0, 5), "AC 02");
  // A char16_t is written as UTF-8 without a length, so its size varies: three bytes for 0x20AC
  // and one for 'A' below.
  EXPECT_EQ(body(char16_t{0x20AC}), "E2 82 AC");
  EXPECT_EQ(body(char16_t{'A'}), "41");
  // 15 with scale 1 is 1.5. Three little-endian words hold the number and a fourth holds the
  // flags: the scale sits in its third byte, and the sign is the top bit of its last byte, hence
  // 80 for -1.5 below.
  EXPECT_EQ(body(Decimal::FromParts(15, 0, 0, false, 1)), "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00");
  EXPECT_EQ(body(Decimal::FromParts(15, 0, 0, true, 1)), "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 01 80");
  SaveKitReader r(Hex("02"), memory);
  // A byte other than 0 or 1 still reads as true.
  EXPECT_TRUE(r.Read<bool>());
  // A decimal with reserved flag bits is a format error, not a value.
  SaveKitReader bad(Hex("00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"), memory);
  // The 01 is the lowest byte of the flags word, outside both the scale and the sign.
  EXPECT_THROW(bad.Read<Decimal>(), SaveKitFormatException);
}

TEST_F(SaveLoadTest, SavingATagMovesItToTheFrontAndKeepsTheOthers) {
  // Each new tag goes in front of the existing ones, so saving c, b, a leaves the file in the
  // order a, b, c.
  for (const char* tag : {"c", "b", "a"}) SaveKit::Save(std::string(tag), std::string("m.dat?tag=") + tag);
  EXPECT_EQ(SaveKit::GetTags("m.dat"), (std::vector<std::string>{"a", "b", "c"}));
  SaveKit::Save(std::string("new b"), "m.dat?tag=b");
  EXPECT_EQ(SaveKit::GetTags("m.dat"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(SaveKit::Load<std::string>("m.dat?tag=b"), "new b");
  EXPECT_EQ(SaveKit::Load<std::string>("m.dat?tag=a"), "a");
  EXPECT_EQ(SaveKit::Load<std::string>("m.dat?tag=c"), "c");
}

TEST_F(SaveLoadTest, CollectionsRoundTrip) {
  SaveKit::Save(std::vector<float>{1.5f, -2.0f}, "c.dat?tag=array");
  EXPECT_EQ(SaveKit::LoadArray<float>("c.dat?tag=array"), (std::vector<float>{1.5f, -2.0f}));
  SaveKitArray2D<int32_t> grid(3, 2);
  // Six different values for the 3 by 2 grid, so swapped dimensions or cells would break the
  // comparison.
  for (int i = 0; i < 6; ++i) grid.data()[static_cast<size_t>(i)] = i * 10;
  SaveKit::Save(grid, "c.dat?tag=grid");
  EXPECT_EQ(SaveKit::Load2DArray<int32_t>("c.dat?tag=grid"), grid);
  // The keys are deliberately out of numeric order, so a load that sorted them would differ from
  // what was saved.
  SaveKitDictionary<float, std::string> frames{{0.5f, "b"}, {0.1f, "a"}, {2.0f, "c"}};
  SaveKit::Save(frames, "c.dat?tag=frames");
  const auto loaded = SaveKit::LoadDictionary<float, std::string>("c.dat?tag=frames");
  EXPECT_EQ(loaded, frames);  // in the order written
  std::stack<int32_t> stack;
  for (int v : {1, 2, 3}) stack.push(v);
  SaveKit::Save(stack, "c.dat?tag=stack");
  // 3 was pushed last and must be on top again; a stack refilled in the wrong direction would show
  // 1.
  EXPECT_EQ(SaveKit::LoadStack<int32_t>("c.dat?tag=stack").top(), 3);
  std::queue<std::string> queue;
  queue.push("first");
  queue.push("second");
  SaveKit::Save(queue, "c.dat?tag=queue");
  EXPECT_EQ(SaveKit::LoadQueue<std::string>("c.dat?tag=queue").front(), "first");
  SaveKit::Save(std::unordered_set<int32_t>{4, 5}, "c.dat?tag=set");
  EXPECT_EQ(SaveKit::LoadHashSet<int32_t>("c.dat?tag=set"), (std::unordered_set<int32_t>{4, 5}));
  SaveKit::Save(SaveKitList<int32_t>{7, 8, 9}, "c.dat?tag=list");
  // The target is one longer than the stored list: the first three elements are overwritten, and
  // the fourth keeps its -1 because loading into a list does not shrink it.
  std::vector<int32_t> into(4, -1);
  SaveKit::LoadListInto("c.dat?tag=list", into);
  EXPECT_EQ(into, (std::vector<int32_t>{7, 8, 9, -1}));
  std::vector<int32_t> small(2);
  SaveKit::Save(std::vector<int32_t>{1, 2, 3}, "c.dat?tag=three");
  // Three stored elements do not fit in two. The call throws, but the elements that fit have
  // already been written, so a caller that catches this holds a partly filled array.
  EXPECT_THROW(SaveKit::LoadArrayInto("c.dat?tag=three", small), SaveKitArgumentException);
  EXPECT_EQ(small, (std::vector<int32_t>{1, 2}));
}

TEST_F(SaveLoadTest, LoadAllAndLoadObjectReadByTheRecordsOwnHeaders) {
  SaveKit::Save(std::vector<std::string>{"x", "y"}, "all.dat?tag=names");
  SaveKit::Save(3, "all.dat?tag=count");
  const SaveKitData data = SaveKit::LoadAll("all.dat");
  // count was saved last, so it comes first.
  EXPECT_EQ(data.GetTags(), (std::vector<std::string>{"count", "names"}));
  EXPECT_EQ(data.Load<int32_t>("count"), 3);
  EXPECT_EQ(data.LoadArray<std::string>("names"), (std::vector<std::string>{"x", "y"}));
  EXPECT_THROW(data.LoadArray<int32_t>("names"), SaveKitInvalidCastException);
  // On loaded data a missing tag gives the type's default and one logged error, whereas the
  // facade's typed Load throws for it.
  EXPECT_EQ(data.Load<int32_t>("missing"), 0);
  EXPECT_EQ(Errors("missing"), 1);
  EXPECT_EQ(std::any_cast<int32_t>(SaveKit::LoadObject("all.dat?tag=count")), 3);
  // The missing tag above has already logged an error, so the check is that LoadObject adds none:
  // an absent tag is just an empty result there.
  const int before = Errors();
  EXPECT_FALSE(SaveKit::LoadObject("all.dat?tag=absent").has_value());
  EXPECT_EQ(Errors(), before);
}

TEST_F(SaveLoadTest, LoadingAnAbsentTagIsANotFoundError) {
  SaveKit::Save(1, "n.dat?tag=one");
  EXPECT_THROW(SaveKit::Load<int32_t>("n.dat?tag=two"), SaveKitTagNotFoundException);
  EXPECT_EQ(Errors("no record with tag 'two'"), 1);
  EXPECT_THROW(SaveKit::Load<int32_t>("never.dat?tag=x"), SaveKitNotFoundException);  // no such file
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  // In the player preferences an absent key is reported as a missing tag, unlike the absent file
  // above.
  EXPECT_THROW(SaveKit::Load<int32_t>("never?tag=x", prefs), SaveKitTagNotFoundException);
}

TEST_F(SaveLoadTest, MismatchesAreLoggedAndTheReadGoesOn) {
  SaveKit::Save(1, "t.dat?tag=n");
  // The stored 1 matters: its bytes 01 00 00 00 read as a float are the smallest positive value,
  // about 1.4e-45, while a stored 0 would give 0.0 and fail the check below.
  const float f = SaveKit::Load<float>("t.dat?tag=n");
  EXPECT_EQ(Errors("values of another type"), 1);
  EXPECT_GT(f, 0.0f);  // the int's four bytes taken as a float
  // A collection type loads the stored collection, as LoadArray does: here the mismatch is logged and the
  // int's bytes read as an array's count run past the record's end.
  EXPECT_THROW(SaveKit::LoadArray<int32_t>("t.dat?tag=n"), SaveKitEndOfStreamException);
  // LoadArray has already logged this kind of error, so the count is taken here and Load of a
  // vector must add exactly one.
  const int mismatches = Errors("another kind of value");
  EXPECT_THROW(SaveKit::Load<std::vector<int32_t>>("t.dat?tag=n"), SaveKitEndOfStreamException);
  EXPECT_EQ(Errors("another kind of value"), mismatches + 1);
}

TEST_F(SaveLoadTest, SavingATypeWithoutSerialiserFailsAndKeepsTheOldRecord) {
  struct NoSerialiser {
    int x = 0;
  };
  // The file ends up as a, b, c, so the failing save aims at a record with neighbours on both
  // sides.
  for (const char* tag : {"c", "b", "a"}) SaveKit::Save(1, std::string("u.dat?tag=") + tag);
  const Bytes before = FileBytes("u.dat");
  EXPECT_THROW(SaveKit::Save(NoSerialiser{}, "u.dat?tag=b"), SaveKitUnsupportedTypeException);
  EXPECT_EQ(FileBytes("u.dat"), before);
  EXPECT_GE(Errors("no serialiser"), 1);
}

TEST_F(SaveLoadTest, EncryptionIsDecidedByEachRecordsHeader) {
  SaveKitSettings encrypted;
  encrypted.Encrypt = true;
  encrypted.EncryptionType = 1;
  encrypted.Password = "secret";
  SaveKit::Save(42, "e.dat?tag=hidden", encrypted);
  SaveKit::Save(7, "e.dat?tag=plain");
  // Loading with plain settings still decrypts the XOR record (the password comes from the settings).
  SaveKitSettings samePassword;
  samePassword.Password = "secret";
  EXPECT_EQ(SaveKit::Load<int32_t>("e.dat?tag=hidden", samePassword), 42);
  // Loading a plain record with settings that ask for encryption reads it plainly.
  EXPECT_EQ(SaveKit::Load<int32_t>("e.dat?tag=plain", encrypted), 7);
  // The caller's settings are untouched by the calls.
  EXPECT_TRUE(encrypted.Encrypt);
  // The tag in the id was used for the call but not written back into the caller's object, so the
  // same settings can serve for other ids.
  EXPECT_EQ(encrypted.tag(), "");
  // Type 0 reads back whatever password the reader holds.
  SaveKitSettings cipher;
  cipher.Encrypt = true;
  SaveKit::Save(std::string("open"), "e.dat?tag=cipher", cipher);
  // The password here comes from the id's query part instead of a settings object.
  EXPECT_EQ(SaveKit::Load<std::string>("e.dat?tag=cipher&password=other"), "open");
  // No password ever reaches the log.
  for (const auto& line : log().entries()) EXPECT_EQ(line.message.find("secret"), std::string::npos);
}

TEST_F(SaveLoadTest, ADamagedImageIsKeptAsideAndNoLongerBlocksSaves) {
  SaveKit::Save(1, "d.dat?tag=a");
  SaveKit::Save(2, "d.dat?tag=b");
  // The two records are intact and only the tail is broken. The next save must keep both, put c in
  // front of them and drop the stray bytes.
  Bytes image = FileBytes("d.dat");
  image.push_back(0x7E);  // a record that starts and is cut off
  image.push_back(0x05);
  WriteFile("d.dat", image);
  SaveKit::Save(3, "d.dat?tag=c");
  EXPECT_EQ(SaveKit::GetTags("d.dat"), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(SaveKit::Load<int32_t>("d.dat?tag=a"), 1);
  EXPECT_EQ(Errors("was damaged"), 1);
  EXPECT_TRUE(FileSystem::FileExists(Path("d.dat.corrupt-1")) || !FileSystem::ListFiles(dataDir()).empty());
  bool keptAside = false;
  // Matches by prefix, so the test does not depend on the suffix given to the copy.
  for (const auto& name : FileSystem::ListFiles(dataDir())) keptAside |= name.rfind("d.dat.corrupt", 0) == 0;
  EXPECT_TRUE(keptAside);
}

struct Exploding {};
// Fails halfway through a body, which is the case where a writer that streamed straight into the
// target file would leave it truncated or mixed.
class ExplodingSerializer : public SaveKitTypeSerializer {
 public:
  ExplodingSerializer() : SaveKitTypeSerializer(SaveKitType::Of<Exploding>("Tests.Exploding")) {}
  void Write(const std::any&, SaveKitWriter& writer) const override {
    writer.WriteInt(99);  // part of a body, then the failure
    throw std::runtime_error("serialiser failed");
  }
};

TEST_F(SaveLoadTest, AFailingSaveLeavesTheOldFile) {
  SaveKitTypeRegistry::Entries();  // fill the registry first: its start-up fill replaces what is in it
  SaveKitTypeRegistry::Add(std::make_shared<ExplodingSerializer>());
  SaveKit::Save(1, "keep/f.dat?tag=a");
  const Bytes before = FileBytes("keep/f.dat");
  EXPECT_THROW(SaveKit::Save(Exploding{}, "keep/f.dat?tag=b"), std::runtime_error);
  EXPECT_EQ(FileBytes("keep/f.dat"), before);
  // A store that cannot create its temporary file fails before the old file is touched: a folder stands
  // where the next temporary file would be made.
  SaveKitSettings buffered;
  buffered.BufferMode = 1;
  // Takes a temporary name only to learn the counter after its last dash, then works out the next
  // one: a name ending in -7 gives -8. This relies on the counter going up by one for each name
  // and not going back on release.
  const std::string probe = FileSystem::NewTemporaryPath(Path("keep/f.dat"));
  FileSystem::ReleaseTemporaryPath(probe);
  const auto dash = probe.rfind('-');
  const std::string next = probe.substr(0, dash + 1) + std::to_string(std::stoll(probe.substr(dash + 1)) + 1);
  // The child folder keeps the blocking folder from being empty, so a plain remove or a rename
  // over it cannot clear the way.
  std::filesystem::create_directories(next + "/x");
  EXPECT_ANY_THROW(SaveKit::Save(2, "keep/f.dat?tag=b", buffered));
  EXPECT_EQ(FileBytes("keep/f.dat"), before);
}

TEST_F(SaveLoadTest, BufferModeOneStreamsThroughATemporaryFile) {
  SaveKitSettings buffered;
  buffered.BufferMode = 1;
  // Five bytes are fewer than one of these records takes, so reading and copying them has to
  // refill the buffer partway through a record.
  buffered.BufferSize = 5;
  for (int i = 0; i < 4; ++i) SaveKit::Save(i, "buf.dat?tag=t" + std::to_string(i), buffered);
  EXPECT_EQ(SaveKit::GetTags("buf.dat", buffered), (std::vector<std::string>{"t3", "t2", "t1", "t0"}));
  EXPECT_EQ(SaveKit::Load<int32_t>("buf.dat?tag=t1", buffered), 1);
  EXPECT_EQ(FileSystem::ListFiles(dataDir()), (std::vector<std::string>{"buf.dat"}));
  // Counts the directory's raw entries as well, so a leftover that ListFiles does not report would
  // still be noticed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), {}), 1);
  // Saved without buffering and read with it: both modes must share one file layout.
  SaveKit::Save(9, "buf.dat?tag=t1");
  EXPECT_EQ(SaveKit::Load<int32_t>("buf.dat?tag=t1", buffered), 9);
}

TEST_F(SaveLoadTest, ASaveThatChangesNoByteLeavesTheStoredImageAlone) {
  // A store replaces the file by a new one, so a file that keeps its inode was not written.
  auto inode = [&](const std::string& name) {
    struct stat st {};
    // Zero stands for a file that cannot be found; the ASSERT_NE in the loop uses it to stop if
    // the first step stored nothing.
    return ::stat(Path(name).c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
  };
  const SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  struct Case {
    const char* what;
    std::function<void()> before;
    std::function<void()> save;
    const char* file;  // whose inode tells whether it was written
    bool written;
  };
  // In each row, before builds the stored image and save is the call under test. Only the second
  // may leave the inode unchanged, so the inode is read between the two.
  const Case cases[] = {
      {"the same value", [] { SaveKit::Save(1, "same.dat?tag=a"); },
       [] { SaveKit::Save(1, "same.dat?tag=a"); }, "same.dat", false},
      {"another value", [] { SaveKit::Save(1, "other.dat?tag=a"); },
       [] { SaveKit::Save(2, "other.dat?tag=a"); }, "other.dat", true},
      {"the same value of the first record",
       [] {
         SaveKit::Save(1, "first.dat?tag=b");
         SaveKit::Save(2, "first.dat?tag=a");
       },
       [] { SaveKit::Save(2, "first.dat?tag=a"); }, "first.dat", false},
      // The record moves to the front, so the bytes change.
      {"the same value of a later record",
       [] {
         SaveKit::Save(1, "later.dat?tag=a");
         SaveKit::Save(2, "later.dat?tag=b");
       },
       [] { SaveKit::Save(1, "later.dat?tag=a"); }, "later.dat", true},
      {"the same value over a damaged image",
       [this] {
         SaveKit::Save(1, "damaged.dat?tag=a");
         Bytes image = FileBytes("damaged.dat");
         image.push_back(0x7E);  // a record that starts and is cut off
         image.push_back(0x05);
         WriteFile("damaged.dat", image);
       },
       [] { SaveKit::Save(1, "damaged.dat?tag=a"); }, "damaged.dat", true},
      {"the same player preference", [&] { SaveKit::Save(std::string("v"), "slot?tag=a", prefs); },
       [&] { SaveKit::Save(std::string("v"), "slot?tag=a", prefs); }, "playerprefs.json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const uint64_t before = inode(c.file);
    ASSERT_NE(before, 0u);
    c.save();
    // Compares in both directions: a needless write fails the rows with false, and a skipped one
    // fails the rows with true.
    EXPECT_EQ(inode(c.file) != before, c.written);
  }
  // An unchanged inode alone would not prove the contents right, so the values and the tag order
  // are checked too. In later.dat the order b, a became a, b.
  EXPECT_EQ(SaveKit::Load<int32_t>("same.dat?tag=a"), 1);
  EXPECT_EQ(SaveKit::GetTags("first.dat"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SaveKit::GetTags("later.dat"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SaveKit::GetTags("damaged.dat"), std::vector<std::string>{"a"});
  EXPECT_EQ(SaveKit::Load<std::string>("slot?tag=a", prefs), "v");
}

TEST_F(SaveLoadTest, PlayerPreferencesHoldTheExactImageAndPersistIt) {
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  SaveKit::Save(std::string("v"), "slot?tag=a", prefs);
  SaveKit::Save(0, "slot?tag=zero", prefs);  // this image ends in the terminator; its body has zero bytes
  EXPECT_EQ(SaveKit::Load<int32_t>("slot?tag=zero", prefs), 0);
  EXPECT_TRUE(FileSystem::FileExists(dataDir() + "/playerprefs.json"));
  // Appended raw images decode back to back with every byte, trailing zeros included.
  SaveKit::AppendRaw(Bytes{1}, "raw", prefs);
  SaveKit::AppendRaw(Bytes{2, 0}, "raw", prefs);
  // The two appended pieces come back as one run of bytes: {1} and {2, 0} give {1, 2, 0}.
  EXPECT_EQ(SaveKit::LoadRaw("raw", prefs), (Bytes{1, 2, 0}));
}

}  // namespace
}  // namespace trackway::testing
