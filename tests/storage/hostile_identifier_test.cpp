// Identifiers and stores that must not reach past the save folder, wipe it, or leave debris behind. Each
// test runs in a sandbox: the save folder and a sibling folder beside it, inside one temporary folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/application.h"
#include "platform/storage/file_system.h"
#include "storage/save_kit_file_ops.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

namespace fs = std::filesystem;

class HostileIdentifierTest : public StorageFixture {
 protected:
  HostileIdentifierTest() {
    fs::create_directories(sandbox_.file("save"));
    fs::create_directories(sandbox_.file("sibling"));
    std::ofstream(sandbox_.file("sibling/keep.txt")) << "kept";
    std::ofstream(sandbox_.file("beside.txt")) << "kept";
    UseDataFolder(sandbox_.file("save"));
    SaveKit::Save(7, "own.dat?tag=own");
  }

  // The sandbox as it must stay: the sibling, the file beside the save folder and the save's own file.
  void ExpectSandboxIntact() {
    EXPECT_TRUE(FileSystem::FileExists(sandbox_.file("sibling/keep.txt")));
    EXPECT_TRUE(FileSystem::FileExists(sandbox_.file("beside.txt")));
    EXPECT_EQ(SaveKit::Load<int32_t>("own.dat?tag=own"), 7);
  }
  std::vector<std::string> SandboxEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(sandbox_.path()))
      names.push_back(fs::relative(e.path(), sandbox_.path()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir sandbox_;
};

TEST_F(HostileIdentifierTest, ControlCharactersInTheLocationAreRefused) {
  using namespace std::string_literals;
  for (const std::string& id : {"..\0/"s, "sub/..\0/"s, "a\0x.dat"s, "a\x01.dat"s, "dir\n/f.dat"s, "\x7F"s}) {
    SCOPED_TRACE(storage_detail::PrintableText(id));
    EXPECT_THROW(SaveKit::Delete(id), SaveKitArgumentException);
    EXPECT_THROW(SaveKit::Save(1, id + "?tag=t"), SaveKitArgumentException);
    EXPECT_THROW(SaveKit::Exists(id), SaveKitArgumentException);
  }
  // Two names that differ after a NUL would otherwise land in one file.
  EXPECT_THROW(SaveKit::Save(1, "a\0x.dat?tag=t"s), SaveKitArgumentException);
  EXPECT_THROW(SaveKit::Save(2, "a\0y.dat?tag=t"s), SaveKitArgumentException);
  EXPECT_FALSE(FileSystem::FileExists(dataDir() + "/a"));
  // The tag is free text; only the file and folder names are checked.
  SaveKit::Save(3, "own.dat?tag=line\nbreak");
  EXPECT_EQ(SaveKit::Load<int32_t>("own.dat?tag=line\nbreak"), 3);
  ExpectSandboxIntact();
}

TEST_F(HostileIdentifierTest, DriveFormsAreNamesInsideTheSaveFolder) {
  EXPECT_THROW(SaveKit::Save(1, "a:/../../x?tag=t"), SaveKitArgumentException);
  EXPECT_THROW(SaveKit::Delete("a:/../"), SaveKitArgumentException);
  SaveKit::Save(2, "C:/x.dat?tag=t");
  EXPECT_TRUE(FileSystem::FileExists(dataDir() + "/C:/x.dat"));
  EXPECT_EQ(SaveKit::Load<int32_t>("C:/x.dat?tag=t"), 2);
  ExpectSandboxIntact();
}

TEST_F(HostileIdentifierTest, DeletingTheWholeSaveFolderTakesTheExplicitCall) {
  for (const char* id : {"", "./", ".//", "././"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(SaveKit::Delete(id), SaveKitArgumentException);
  }
  ExpectSandboxIntact();
  fs::create_directories(dataDir() + "/sub");
  SaveKit::Delete("sub/");  // a folder inside still goes
  EXPECT_FALSE(fs::exists(dataDir() + "/sub"));
  SaveKit::DeleteDefaultFolder();
  EXPECT_FALSE(fs::exists(dataDir()));
  EXPECT_TRUE(FileSystem::FileExists(sandbox_.file("sibling/keep.txt")));
  EXPECT_TRUE(FileSystem::FileExists(sandbox_.file("beside.txt")));
}

// The root and the home folder are judged by the guard alone: no delete is ever tried on them.
TEST(ProtectedFolderTest, TheRootTheHomeFolderAndTheSaveFolderAreProtected) {
  const std::string home = "/nonexistent-trackway-home/user";
  const std::string save = "/nonexistent-trackway-save/games/trackway";
  using P = SaveKitProtectedFolder;
  const std::vector<std::pair<std::string, P>> cases = {
      {"/", P::Root},
      {"//", P::Root},
      {"/.", P::Root},
      {"/..", P::Root},
      {"/nonexistent-trackway-home/..", P::Root},
      {home, P::Home},
      {home + "/", P::Home},
      {home + "/./", P::Home},
      {home + "/../user/", P::Home},
      {"/nonexistent-trackway-home/", P::Home},  // holds the home folder
      {home + "/documents/", P::None},
      {home + "-other/", P::None},
      {save + "/", P::HoldsSaveFolder},
      {"/nonexistent-trackway-save/games/", P::HoldsSaveFolder},
      {"/nonexistent-trackway-save", P::HoldsSaveFolder},
      {save + "/slot/", P::None},
      {"/nonexistent-trackway-save/games/track/", P::None},
      {"/nonexistent-trackway-save/other/", P::None},
  };
  for (const auto& [folder, expected] : cases) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(SaveKitFileOps::ProtectedFolder(folder, save, home), expected);
  }
  // Without a home or save folder only the root stays protected.
  EXPECT_EQ(SaveKitFileOps::ProtectedFolder(home, save, ""), P::None);
  EXPECT_EQ(SaveKitFileOps::ProtectedFolder(save, "", home), P::None);
  EXPECT_EQ(SaveKitFileOps::ProtectedFolder("/", "", ""), P::Root);
}

TEST_F(HostileIdentifierTest, FoldersHoldingTheSaveFolderAreNotDeleted) {
  const std::string sandbox = fs::path(sandbox_.path()).lexically_normal().string();
  // The save folder itself and every folder above it, in absolute forms.
  for (const std::string& id : {sandbox + "/", sandbox + "/save/", sandbox + "/sibling/../",
                                sandbox + "/save/sub/../", sandbox + "/save/.//"}) {
    SCOPED_TRACE(id);
    const int before = Errors();
    EXPECT_THROW(SaveKit::Delete(id), SaveKitArgumentException);
    EXPECT_EQ(Errors(), before + 1);
    ExpectSandboxIntact();
  }
  // A link inside the save folder that leads to a folder above it.
  fs::create_directory_symlink(sandbox, dataDir() + "/up");
  EXPECT_THROW(SaveKit::Delete("up/"), SaveKitArgumentException);
  ExpectSandboxIntact();
  // Folders beside and inside the save folder still go.
  fs::create_directories(dataDir() + "/slot/inner");
  SaveKit::Delete(dataDir() + "/slot/");
  EXPECT_FALSE(fs::exists(dataDir() + "/slot"));
  SaveKit::Delete(sandbox + "/sibling/");
  EXPECT_FALSE(fs::exists(sandbox + "/sibling"));
  EXPECT_EQ(SaveKit::Load<int32_t>("own.dat?tag=own"), 7);
}

// A data folder given relative is made absolute once: identifiers built from it are not read as relative to
// it a second time, and the working folder may change after start.
TEST_F(HostileIdentifierTest, ARelativeDataFolderIsMadeAbsoluteOnce) {
  struct WorkingFolder {
    const fs::path before = fs::current_path();
    explicit WorkingFolder(const std::string& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(before); }
  };
  std::string folder;
  {
    WorkingFolder inSandbox(sandbox_.path());
    UseDataFolder("save");
    folder = Application::persistentDataPath();
    SaveKit::Save(3, folder + "/built.dat?tag=t");
  }
  EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
  EXPECT_TRUE(fs::exists(sandbox_.file("save/built.dat")));
  EXPECT_FALSE(fs::exists(sandbox_.file("save/save")));
  EXPECT_EQ(SaveKit::Load<int32_t>("built.dat?tag=t"), 3);  // with the working folder changed
}

TEST_F(HostileIdentifierTest, RenamingOntoAnExistingFileKeepsTheTarget) {
  SaveKit::Save(1, "a.dat?tag=t");
  SaveKit::Save(2, "b.dat?tag=t");
  try {
    SaveKit::Rename("a.dat", "b.dat");
    ADD_FAILURE() << "the rename replaced an existing file";
  } catch (const IOError& e) {
    EXPECT_NE(std::string(e.what()).find("exists"), std::string::npos) << e.what();
  }
  EXPECT_EQ(SaveKit::Load<int32_t>("a.dat?tag=t"), 1);
  EXPECT_EQ(SaveKit::Load<int32_t>("b.dat?tag=t"), 2);
  SaveKit::Rename("a.dat", "moved/c.dat");  // onto a free name it moves
  EXPECT_EQ(SaveKit::Load<int32_t>("moved/c.dat?tag=t"), 1);
  ExpectSandboxIntact();
}

TEST_F(HostileIdentifierTest, RenamingATagOntoAnExistingTagKeepsBoth) {
  SaveKit::Save(1, "tags.dat?tag=a");
  SaveKit::Save(2, "tags.dat?tag=b");
  const Bytes before = FileBytes("tags.dat");
  try {
    SaveKit::Rename("tags.dat?tag=a", "tags.dat?tag=b");
    ADD_FAILURE() << "the rename hid the renamed record behind an existing one";
  } catch (const IOError& e) {
    EXPECT_NE(std::string(e.what()).find("exists"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FileBytes("tags.dat"), before);
  EXPECT_EQ(SaveKit::Load<int32_t>("tags.dat?tag=a"), 1);
  EXPECT_EQ(SaveKit::Load<int32_t>("tags.dat?tag=b"), 2);
  // An absent old tag changes nothing, a free new tag renames, and a tag renamed onto itself stays.
  SaveKit::Rename("tags.dat?tag=absent", "tags.dat?tag=b");
  SaveKit::Rename("tags.dat?tag=a", "tags.dat?tag=c");
  SaveKit::Rename("tags.dat?tag=c", "tags.dat?tag=c");
  EXPECT_EQ(SaveKit::GetTags("tags.dat"), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(SaveKit::Load<int32_t>("tags.dat?tag=c"), 1);
  // A player-preferences key renamed onto an existing key replaces it.
  SaveKitSettings prefs(SaveKitLocation::PlayerPrefs);
  SaveKit::Save(3, "k1?tag=t", prefs);
  SaveKit::Save(4, "k2?tag=t", prefs);
  SaveKit::RenameWithSettings("k1", "k2", prefs);
  EXPECT_EQ(SaveKit::Load<int32_t>("k2?tag=t", prefs), 3);
  EXPECT_FALSE(SaveKit::ExistsWithSettings("k1", prefs));
}

TEST_F(HostileIdentifierTest, TemporaryFilesOfKilledStoresAreSweptAndNeverListed) {
  // Left by a process that is gone, and by this process outside any store.
  const std::string dead = "x.dat.trackway-tmp-999999999-1";
  const std::string own = "x.dat.trackway-tmp-" + std::to_string(::getpid()) + "-999999";
  fs::create_directories(dataDir() + "/slot");
  for (const auto& name : {dead, own}) std::ofstream(dataDir() + "/slot/" + name) << "partial";
  std::ofstream(dataDir() + "/slot/x.tmp") << "a user's own file";
  EXPECT_EQ(SaveKit::GetFiles("slot/"), (std::vector<std::string>{"x.tmp"}));
  SaveKit::Save(1, "slot/x.dat?tag=t");
  EXPECT_FALSE(fs::exists(dataDir() + "/slot/" + dead));
  EXPECT_FALSE(fs::exists(dataDir() + "/slot/" + own));
  EXPECT_TRUE(fs::exists(dataDir() + "/slot/x.tmp"));
  EXPECT_EQ(SaveKit::GetFiles("slot/"), (std::vector<std::string>{"x.dat", "x.tmp"}));
}

TEST_F(HostileIdentifierTest, AFailingStoreRemovesTheFoldersItMade) {
  const std::vector<std::string> before = SandboxEntries();
  const std::string tooLong(300, 'n');
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    SaveKitSettings s;
    s.BufferMode = mode;
    EXPECT_ANY_THROW(SaveKit::Save(1, "new/deeper/" + tooLong + ".dat?tag=t", s));
    EXPECT_EQ(SandboxEntries(), before);
  }
  // A folder that was there before stays.
  fs::create_directories(dataDir() + "/there");
  EXPECT_ANY_THROW(SaveKit::Save(1, "there/" + tooLong + ".dat?tag=t"));
  EXPECT_TRUE(fs::is_directory(dataDir() + "/there"));
  ExpectSandboxIntact();
}

class StorageMendsTest : public StorageFixture {};

TEST_F(StorageMendsTest, LoadOfACollectionTypeGivesTheStoredCollection) {
  SaveKit::Save(std::vector<int32_t>{1, 2, 3}, "c.dat?tag=array");
  EXPECT_EQ(SaveKit::Load<std::vector<int32_t>>("c.dat?tag=array"), (std::vector<int32_t>{1, 2, 3}));
  SaveKitList<std::string> list{"a", "b"};
  SaveKit::Save(list, "c.dat?tag=list");
  EXPECT_EQ(SaveKit::Load<SaveKitList<std::string>>("c.dat?tag=list"), list);
  SaveKitDictionary<std::string, int32_t> dict;
  dict.Set("k", 4);
  SaveKit::Save(dict, "c.dat?tag=dict");
  SaveKitSettings s;
  const auto loaded = SaveKit::LoadWithSettings<SaveKitDictionary<std::string, int32_t>>("c.dat?tag=dict", s);
  EXPECT_TRUE((SaveKit::LoadDictionary<std::string, int32_t>("c.dat?tag=dict") == loaded));
  EXPECT_TRUE(loaded == dict);
  SaveKit::Save(std::unordered_set<int32_t>{5}, "c.dat?tag=set");
  EXPECT_EQ(SaveKit::Load<std::unordered_set<int32_t>>("c.dat?tag=set"), (std::unordered_set<int32_t>{5}));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(StorageMendsTest, ANegativeArrayCountIsInvalidData) {
  // Tag "a", array of ints, count -1.
  WriteFile("neg.dat", Hex("7E 01 61 0B 00 00 00 51 FF 56 08 A8 E2 FF FF FF FF 7B"));
  EXPECT_THROW(SaveKit::LoadArray<int32_t>("neg.dat?tag=a"), SaveKitInvalidDataException);
  EXPECT_THROW(SaveKit::Load<std::vector<int32_t>>("neg.dat?tag=a"), SaveKitInvalidDataException);
  std::vector<int32_t> into{9};
  EXPECT_THROW(SaveKit::LoadArrayInto<int32_t>("neg.dat?tag=a", into), SaveKitInvalidDataException);
}

TEST_F(StorageMendsTest, ATypedSaveInAppendModeReplacesTheMergedImage) {
  for (int bufferMode : {0, 1}) {
    SCOPED_TRACE(bufferMode);
    const std::string file = "append" + std::to_string(bufferMode) + ".dat";
    SaveKitSettings s;
    s.FileMode = 1;
    s.BufferMode = bufferMode;
    SaveKit::Save(1, file + "?tag=a", s);
    SaveKit::Save(2, file + "?tag=b", s);
    const Bytes two = FileBytes(file);
    SaveKit::Save(3, file + "?tag=a", s);
    EXPECT_EQ(SaveKit::Load<int32_t>(file + "?tag=a"), 3);
    EXPECT_EQ(SaveKit::GetTags(file), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FileBytes(file).size(), two.size());
    SaveKit::Delete(file + "?tag=b");
    SaveKit::Rename(file + "?tag=a", file + "?tag=c");
    EXPECT_EQ(SaveKit::GetTags(file), (std::vector<std::string>{"c"}));
    // Raw appends still add behind the old bytes.
    const size_t size = FileBytes(file).size();
    SaveKit::AppendRaw(std::string("xy"), file, s);
    EXPECT_EQ(FileBytes(file).size(), size + 2);
  }
}

TEST_F(StorageMendsTest, TagsCompareAsTheirStoredBytes) {
  // A tag that is not UTF-8 replaces its own record instead of piling up copies.
  const std::string tag = "\xff";
  SaveKit::Save(1, "raw.dat?tag=" + tag);
  SaveKit::Save(2, "raw.dat?tag=" + tag);
  EXPECT_EQ(SaveKit::GetTags("raw.dat").size(), 1u);
  EXPECT_EQ(SaveKit::Load<int32_t>("raw.dat?tag=" + tag), 2);
}

}  // namespace
}  // namespace trackway::testing
