// Existence tests, deletes, renames, listings and raw data at every location, and the tag index.
#include "platform/storage/file_system.h"
#include "platform/storage/player_prefs.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

class FileOpsTest : public StorageFixture {
 protected:
  // Stores each tag's own name under it, so a load that lands on the wrong record returns a
  // visibly wrong value. The records are saved as c, b, a, while the listings expected below have
  // a before b before c, so do not rely on the order of saving.
  void SaveABC(const std::string& file, const SaveKitSettings* settings = nullptr) {
    for (const char* tag : {"c", "b", "a"}) {
      const std::string id = file + "?tag=" + tag;
      if (settings)
        SaveKit::Save(std::string(tag), id, *settings);
      else
        SaveKit::Save(std::string(tag), id);
    }
  }
};

TEST_F(FileOpsTest, ExistsAtEveryLocation) {
  EXPECT_FALSE(SaveKit::Exists("none.dat?tag=a"));
  EXPECT_FALSE(SaveKit::Exists("none.dat"));
  SaveABC("f.dat");
  EXPECT_TRUE(SaveKit::Exists("f.dat"));
  EXPECT_TRUE(SaveKit::Exists("f.dat?tag=b"));
  EXPECT_FALSE(SaveKit::Exists("f.dat?tag=z"));
  // A web address is answered with false and does not raise an error.
  EXPECT_FALSE(SaveKit::Exists("http://host/f.dat"));
  std::filesystem::create_directories(Path("folder"));
  // The trailing slash makes the identifier a folder, so this asks for the directory and not for a
  // file of that name.
  EXPECT_TRUE(SaveKit::Exists("folder/"));
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  // Asking for a tag under a key that does not exist yet is an ordinary false, just as it is for a
  // missing file.
  EXPECT_FALSE(SaveKit::ExistsWithSettings("key?tag=a", prefs));
  SaveABC("key", &prefs);
  EXPECT_TRUE(SaveKit::ExistsWithSettings("key", prefs));
  EXPECT_TRUE(SaveKit::ExistsWithSettings("key?tag=a", prefs));
  SaveKitSettings resources(SaveKitLocation::Resources);
  EXPECT_TRUE(SaveKit::ExistsWithSettings("records/sample.bytes?tag=a", resources));
  EXPECT_FALSE(SaveKit::ExistsWithSettings("records/sample.bytes?tag=q", resources));
  EXPECT_FALSE(SaveKit::ExistsWithSettings("records/missing.bytes?tag=a", resources));
  EXPECT_EQ(SaveKit::Load<int32_t>("records/sample.bytes?tag=a", resources), 5);
  // A damaged file raises the scan's error.
  WriteFile("bad.dat", Hex("55 01 02"));
  // The error has to reach the caller: an answer of false would make a damaged file look like one
  // that merely lacks the tag.
  EXPECT_THROW(SaveKit::Exists("bad.dat?tag=a"), SaveKitInvalidDataException);
}

TEST_F(FileOpsTest, DeleteAndRenameTagsRewriteTheImage) {
  SaveABC("t.dat");
  SaveKit::Delete("t.dat?tag=b");
  EXPECT_EQ(SaveKit::GetTags("t.dat"), (std::vector<std::string>{"a", "c"}));
  // The new tag is longer than the old one, so the image cannot be patched in place. Loading both
  // records afterwards shows that the rewrite kept their contents and boundaries intact.
  SaveKit::Rename("t.dat?tag=a", "t.dat?tag=a-much-longer-tag");
  EXPECT_EQ(SaveKit::GetTags("t.dat"), (std::vector<std::string>{"a-much-longer-tag", "c"}));
  EXPECT_EQ(SaveKit::Load<std::string>("t.dat?tag=a-much-longer-tag"), "a");
  EXPECT_EQ(SaveKit::Load<std::string>("t.dat?tag=c"), "c");
  const Bytes before = FileBytes("t.dat");
  SaveKit::Rename("t.dat?tag=absent", "t.dat?tag=x");
  // Compares the whole file, so renaming a tag that is not there must leave every byte as it was.
  EXPECT_EQ(FileBytes("t.dat"), before);
  // Deleting or renaming where nothing exists creates nothing.
  SaveKit::Delete("ghost.dat?tag=a");
  SaveKit::Rename("ghost.dat?tag=a", "ghost.dat?tag=b");
  SaveKit::Rename("ghost.dat", "ghost2.dat");
  EXPECT_FALSE(FileSystem::FileExists(Path("ghost.dat")));
  EXPECT_FALSE(FileSystem::FileExists(Path("ghost2.dat")));
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  SaveKit::RenameWithSettings("nokey", "newkey", prefs);
  EXPECT_FALSE(PlayerPrefs::HasKey("newkey"));
}

TEST_F(FileOpsTest, WholeFilesKeysAndFolders) {
  SaveABC("sub/w.dat");
  // The test has not created the folder `other`, so the rename has to make it as well as move the
  // file.
  SaveKit::Rename("sub/w.dat", "other/moved.dat");
  EXPECT_FALSE(SaveKit::Exists("sub/w.dat"));
  EXPECT_EQ(SaveKit::Load<std::string>("other/moved.dat?tag=b"), "b");
  SaveKit::Delete("other/moved.dat");
  EXPECT_FALSE(SaveKit::Exists("other/moved.dat"));
  SaveABC("tree/x.dat");
  // The folder still holds a file at this point, so the delete must be recursive.
  SaveKit::Delete("tree/");
  EXPECT_FALSE(FileSystem::DirectoryExists(Path("tree")));
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  SaveABC("pk", &prefs);
  // A PlayerPrefs key plays the part of a file: it holds several tagged records, and without a tag
  // a rename or delete applies to the key as a whole.
  SaveKit::DeleteWithSettings("pk?tag=a", prefs);
  EXPECT_EQ(SaveKit::GetTags("pk", prefs), (std::vector<std::string>{"b", "c"}));
  SaveKit::RenameWithSettings("pk", "pk2", prefs);
  EXPECT_EQ(SaveKit::GetTags("pk2", prefs), (std::vector<std::string>{"b", "c"}));
  SaveKit::DeleteWithSettings("pk2", prefs);
  EXPECT_FALSE(PlayerPrefs::HasKey("pk2"));
}

TEST_F(FileOpsTest, TheResourcesAreReadOnly) {
  SaveKitSettings resources(SaveKitLocation::Resources);
  // Every attempt to change a resource is an argument error, whether or not the tag exists. A load
  // of a missing resource, further down, is a not-found error, so callers can tell the two apart.
  EXPECT_THROW(SaveKit::Save(1, "records/sample.bytes?tag=z", resources), SaveKitArgumentException);
  EXPECT_THROW(SaveKit::DeleteWithSettings("records/sample.bytes?tag=a", resources),
               SaveKitArgumentException);
  EXPECT_THROW(SaveKit::RenameWithSettings("records/sample.bytes", "records/x.bytes", resources),
               SaveKitArgumentException);
  EXPECT_THROW(SaveKit::Load<int32_t>("records/none.bytes?tag=a", resources), SaveKitNotFoundException);
  EXPECT_EQ(SaveKit::GetTags("records/sample.bytes", resources), (std::vector<std::string>{"a", ""}));
}

TEST_F(FileOpsTest, Listings) {
  SaveABC("list/one.dat");
  SaveABC("list/two.sav");
  std::filesystem::create_directories(Path("list/inner"));
  // Names come back without their folder, and the subfolder `inner` appears only in the list of
  // folders.
  EXPECT_EQ(SaveKit::GetFiles("list/"), (std::vector<std::string>{"one.dat", "two.sav"}));
  EXPECT_EQ(SaveKit::GetFiles("list/", std::string("*.sav")), (std::vector<std::string>{"two.sav"}));
  EXPECT_EQ(SaveKit::GetFolders("list/"), (std::vector<std::string>{"inner"}));
  const int before = Errors();
  EXPECT_EQ(SaveKit::GetFiles("list/one.dat").size(),
            2u);  // a file identifier lists its folder, after an error
  EXPECT_EQ(Errors(), before + 1);
}

TEST_F(FileOpsTest, RawData) {
  SaveKit::SaveRaw(Bytes{1, 2, 3}, "raw.bin");
  EXPECT_EQ(SaveKit::LoadRaw("raw.bin"), (Bytes{1, 2, 3}));
  // Raw data has no tags or record framing, so the text is appended as its plain bytes directly
  // after the first three.
  SaveKit::AppendRaw(std::string("ab"), "raw.bin");
  EXPECT_EQ(SaveKit::LoadRaw("raw.bin"), (Bytes{1, 2, 3, 'a', 'b'}));
  SaveKit::SaveRaw(Bytes{}, "empty.bin");
  EXPECT_EQ(SaveKit::LoadRaw("empty.bin"), Bytes{});
  SaveKitSettings memory(SaveKitLocation::Memory);
  // At the memory location there is nothing to load, and the result is an empty array instead of a
  // not-found error.
  EXPECT_EQ(SaveKit::LoadRaw("anything", memory), Bytes{});
}

TEST_F(FileOpsTest, TheTagIndexJumpsAndIsDroppedOnEveryWrite) {
  SaveABC("idx.dat");
  SaveKit::BuildTagIndex("idx.dat");
  // The index is looked up by the resolved full path, not by the identifier the caller typed, so
  // the test has to resolve it in the same way.
  const std::string full = SaveKitSettings::FromIdentifier("idx.dat")->Path.FullPath;
  ASSERT_NE(SaveKitTagIndex::TryGet(full), nullptr);
  EXPECT_EQ(SaveKitTagIndex::TryGet(full)->Get("b").isEmpty, false);
  EXPECT_EQ(SaveKit::Load<std::string>("idx.dat?tag=c"), "c");
  // An unknown tag gives an entry marked empty, while TryGet returns null only when the file has
  // no index at all. The two must not be confused.
  EXPECT_TRUE(SaveKitTagIndex::TryGet(full)->Get("zzz").isEmpty);
  // A save, a tag rename and a delete each drop the index, so no lookup uses stale positions.
  SaveKit::Save(std::string("longer value for a"), "idx.dat?tag=a");
  EXPECT_EQ(SaveKitTagIndex::TryGet(full), nullptr);
  EXPECT_EQ(SaveKit::Load<std::string>("idx.dat?tag=c"), "c");
  SaveKit::BuildTagIndex("idx.dat");
  // The tag grows from one character to six, which moves the bytes behind it, so positions
  // remembered from before the rename would point into the wrong place.
  SaveKit::Rename("idx.dat?tag=b", "idx.dat?tag=bbbbbb");
  EXPECT_EQ(SaveKitTagIndex::TryGet(full), nullptr);
  SaveKit::BuildTagIndex("idx.dat");
  SaveKit::Rename("idx.dat", "idx2.dat");
  EXPECT_EQ(SaveKitTagIndex::TryGet(full), nullptr);
  SaveKit::BuildTagIndex("idx2.dat");
  SaveKit::Delete("idx2.dat");
  // The file now has its new name, so the path must be resolved again: the index built last
  // belongs to idx2.dat.
  EXPECT_EQ(SaveKitTagIndex::TryGet(SaveKitSettings::FromIdentifier("idx2.dat")->Path.FullPath), nullptr);
}

TEST_F(FileOpsTest, AnIndexOverDuplicateTagsHoldsTheLast) {
  // The two records share the tag `a` and differ in a single byte, the value 1 or 2. A plain load
  // scans and stops at the first, giving 1, while LoadAll lets the later one win, giving 2. An
  // index also keeps the last, so building one changes what the same plain load returns, from 1 to
  // 2.
  const Bytes one = Hex("7E 01 61 0A 00 00 00 FF 56 08 A8 E2 01 00 00 00 7B");
  const Bytes two = Hex("7E 01 61 0A 00 00 00 FF 56 08 A8 E2 02 00 00 00 7B");
  WriteFile("dup.dat", Concat({one, two}));
  EXPECT_EQ(SaveKit::Load<int32_t>("dup.dat?tag=a"), 1);
  EXPECT_EQ(SaveKit::LoadAll("dup.dat").Load<int32_t>("a"), 2);
  EXPECT_EQ(SaveKit::GetTags("dup.dat").size(), 2u);
  SaveKit::BuildTagIndex("dup.dat");
  EXPECT_EQ(SaveKit::Load<int32_t>("dup.dat?tag=a"), 2);
}

}  // namespace
}  // namespace trackway::testing
