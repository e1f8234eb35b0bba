// Identifiers parsed into paths and settings.
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Turns identifier strings such as a/b/c.dat?tag=score into settings and checks each part of the
// result. The text before the question mark becomes a path with a base folder, a name and a kind,
// and the parameters behind it set fields. FromIdentifier starts from the static defaults, while
// CloneWithIdentifier starts from an existing settings object. The defaults and the platform are
// shared static state read during parsing, so a test has to set them before it parses. The closing
// group loads a scene holding a defaults component and compares settings parsed before and after
// it.
class IdentifierTest : public StorageFixture {};

// The full path is the base folder, one slash and the relative path. Directory carries no trailing
// slash, Extension keeps its dot, and a missing tag reads as an empty string.
TEST_F(IdentifierTest, RelativeFileUnderTheDataFolder) {
  auto s = SaveKitSettings::FromIdentifier("scores.txt");
  const SaveKitPath& p = s->Path;
  EXPECT_EQ(p.BaseFolder, dataDir());
  EXPECT_EQ(p.Directory, "");
  EXPECT_EQ(p.FileName, "scores");
  EXPECT_EQ(p.Extension, ".txt");
  EXPECT_EQ(p.RelativePath, "scores.txt");
  EXPECT_EQ(p.FullPath, dataDir() + "/scores.txt");
  EXPECT_EQ(p.Kind, SaveKitPathKind::File);
  EXPECT_EQ(p.Tag, "");
  auto nested = SaveKitSettings::FromIdentifier("a/b/c.dat?tag=score");
  EXPECT_EQ(nested->Path.Directory, "a/b");
  EXPECT_EQ(nested->Path.RelativePath, "a/b/c.dat");
  EXPECT_EQ(nested->Path.FullPath, dataDir() + "/a/b/c.dat");
  EXPECT_EQ(nested->tag(), "score");
}

TEST_F(IdentifierTest, KindsAndAbsolutePaths) {
  auto abs = SaveKitSettings::FromIdentifier("/var/data/save.bin?tag=x");
  EXPECT_TRUE(abs->Path.IsAbsolute);
  EXPECT_EQ(abs->Path.BaseFolder, "");
  EXPECT_EQ(abs->Path.FullPath, "/var/data/save.bin");
  // Only what is absolute on this platform: drive forms and a leading backslash are names in the save folder.
  EXPECT_FALSE(SaveKitPath::IsAbsolutePath("C:/x.dat"));
  EXPECT_FALSE(SaveKitPath::IsAbsolutePath("C:\\x.dat"));
  EXPECT_FALSE(SaveKitPath::IsAbsolutePath("\\x.dat"));
  EXPECT_FALSE(SaveKitPath::IsAbsolutePath("x:y"));
  EXPECT_EQ(SaveKitSettings::FromIdentifier("C:/x.dat")->Path.FullPath, dataDir() + "/C:/x.dat");
  // Because a: counts as a plain folder name, this identifier is relative: it goes down one level
  // and up two, which ends above the save folder.
  EXPECT_THROW(SaveKitSettings::FromIdentifier("a:/../../x"), SaveKitArgumentException);
  auto url = SaveKitSettings::FromIdentifier("HTTPS://host/x.dat?tag=t");
  EXPECT_EQ(url->Path.Kind, SaveKitPathKind::Url);
  EXPECT_EQ(url->Path.FullPath, "HTTPS://host/x.dat");
  // A scheme needs at least one character behind its colon, but no slashes. The whole word in
  // front of the colon must match, so files: does not pass.
  EXPECT_FALSE(SaveKitPath::IsUrl("https:"));
  EXPECT_FALSE(SaveKitPath::IsUrl("http:"));
  EXPECT_TRUE(SaveKitPath::IsUrl("http:a"));
  EXPECT_FALSE(SaveKitPath::IsUrl("files:a"));
  // The trailing slash makes this a folder and stays in the full path. The empty identifier is a
  // folder too, but its full path is exactly the data folder with no slash added.
  auto folder = SaveKitSettings::FromIdentifier("saves/");
  EXPECT_EQ(folder->Path.Kind, SaveKitPathKind::Folder);
  EXPECT_EQ(folder->Path.FileName, "");
  EXPECT_EQ(folder->Path.FullPath.back(), '/');
  auto empty = SaveKitSettings::FromIdentifier("");
  EXPECT_EQ(empty->Path.Kind, SaveKitPathKind::Folder);
  EXPECT_EQ(empty->Path.FullPath, dataDir());
}

// Parameter names match in any letter case, as TAG and saveuv show. The word xor is stored as
// encryption type 1.
TEST_F(IdentifierTest, ParametersSetTheSettings) {
  auto s = SaveKitSettings::FromIdentifier(
      "f.dat?TAG=a&encrypt=true&encryptiontype=xor&location=memory&pw=p&saveuv=false");
  EXPECT_EQ(s->tag(), "a");
  EXPECT_TRUE(s->Encrypt);
  EXPECT_EQ(s->EncryptionType, 1);
  EXPECT_EQ(s->Location, SaveKitLocation::Memory);
  EXPECT_EQ(s->Password, "p");
  EXPECT_FALSE(s->SaveUV);
  EXPECT_EQ(Errors(), 0);
  // Value words match exactly; a bad one is logged and changes nothing.
  auto bad = SaveKitSettings::FromIdentifier("f.dat?encrypt=TRUE&location=moon&unknown=1");
  EXPECT_FALSE(bad->Encrypt);
  EXPECT_EQ(bad->Location, SaveKitLocation::File);
  // One error each for the value TRUE, the value moon and the name unknown. None of them stops the
  // parsing of the rest.
  EXPECT_EQ(Errors(), 3);
}

TEST_F(IdentifierTest, MalformedParameters) {
  // A parameter without a value is logged and ignored; the pairs before it apply.
  auto odd = SaveKitSettings::FromIdentifier("f.dat?tag=a&encrypt");
  EXPECT_EQ(odd->tag(), "a");
  EXPECT_FALSE(odd->Encrypt);
  EXPECT_EQ(Errors("no value"), 1);
  // Pairs are formed by position: a=b=c&d gives (a, b) and (c, d).
  auto pairs = SaveKitSettings::FromIdentifier("f.dat?tag=b=password&d");
  // The pieces are tag, b, password and d, taken two at a time, so d becomes the password although
  // an & stands before it.
  EXPECT_EQ(pairs->tag(), "b");
  EXPECT_EQ(pairs->Password, "d");
  // Two question marks: logged, no parameter applied, the tag stays that of the copied settings.
  SaveKitSettings base;
  base.setTag("kept");
  auto two = base.CloneWithIdentifier("f.dat?tag=x?y");
  EXPECT_EQ(two->tag(), "kept");
  EXPECT_EQ(Errors("more than one '?'"), 1);
  // Parameters need a path in front of them, whereas a completely empty identifier is accepted as
  // the data folder.
  EXPECT_THROW(SaveKitSettings::FromIdentifier("?tag=x"), SaveKitArgumentException);
}

TEST_F(IdentifierTest, RelativeIdentifiersStayInsideTheSaveFolder) {
  // The rule is stricter than ending inside: saves/../ leads back to the save folder itself and is
  // still refused. A backslash counts as a separator here, so the third form cannot pass as an odd
  // file name.
  for (const char* id : {"../x.dat", "a/../../x.dat", "..\\x.dat", "saves/../"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(SaveKitSettings::FromIdentifier(id), SaveKitArgumentException);
  }
  EXPECT_NO_THROW(SaveKitSettings::FromIdentifier("/tmp/../tmp/x.dat"));  // absolute identifiers as given
  // Two dots within a name are not a step to the parent folder.
  EXPECT_NO_THROW(SaveKitSettings::FromIdentifier("a..b.dat"));
}

TEST_F(IdentifierTest, CopiesKeepTheCallersSettingsAndTag) {
  SaveKitSettings base;
  base.setTag("t");
  base.BufferSize = 17;
  auto copy = base.CloneWithIdentifier("g.dat");
  EXPECT_EQ(copy->tag(), "t");
  // The tag is carried over from the base, but the buffer size is not: the copy has the static
  // default instead of 17.
  EXPECT_EQ(copy->BufferSize, SaveKitDefaults::bufferSize);
  auto retagged = base.CloneWithIdentifier("g.dat?tag=u");
  EXPECT_EQ(retagged->tag(), "u");
  EXPECT_EQ(base.tag(), "t");
}

// Platform and folder are looked up on every parse, so the same identifier gives a new path after
// each switch below. The order of the switches matters, since folders set earlier stay set.
TEST_F(IdentifierTest, PlatformBranches) {
  SaveKitDefaults::macFolder = "/mac/saves";
  Application::SetPlatform(RuntimePlatform::OSXPlayer);
  EXPECT_EQ(SaveKitSettings::FromIdentifier("x.dat")->Path.FullPath, "/mac/saves/x.dat");
  Application::SetPlatform(RuntimePlatform::WindowsPlayer);
  // The Mac folder is still set at this point but has no effect on another platform. With no
  // Windows folder given, the data folder is used.
  EXPECT_EQ(SaveKitSettings::FromIdentifier("x.dat")->Path.FullPath, dataDir() + "/x.dat");
  SaveKitDefaults::windowsFolder = "C:/saves";
  EXPECT_EQ(SaveKitSettings::FromIdentifier("x.dat")->Path.FullPath, "C:/saves/x.dat");
  // Windows Store players keep the bare file name; web players default to the player preferences.
  Application::SetPlatform(RuntimePlatform::WSAPlayerX64);
  EXPECT_EQ(SaveKitSettings::FromIdentifier("x.dat")->Path.FullPath, "x.dat");
  Application::SetPlatform(RuntimePlatform::WebGLPlayer);
  EXPECT_EQ(SaveKitDefaults::DefaultLocation(), SaveKitLocation::PlayerPrefs);
  Application::SetPlatform(RuntimePlatform::LinuxPlayer);
  EXPECT_NE(SaveKitDefaults::DefaultLocation(), SaveKitLocation::PlayerPrefs);
}

// A short byte array changes only the flags it reaches. Three zero bytes leave SaveNormals on, and
// five switch SaveSubmeshes off while SaveSkinning and SaveColors stay on. Both calls work on the
// same object, so the second one builds on the result of the first.
TEST_F(IdentifierTest, MeshFlags) {
  SaveKitSettings s;
  const uint8_t three[3] = {0, 0, 0};
  s.MeshFlagsFromBytes(three, 3);
  EXPECT_TRUE(s.SaveNormals);
  const uint8_t five[5] = {0, 0, 0, 0, 0};
  s.MeshFlagsFromBytes(five, 5);
  EXPECT_FALSE(s.SaveSubmeshes);
  EXPECT_TRUE(s.SaveSkinning);
  EXPECT_TRUE(s.SaveColors);
  EXPECT_EQ(s.MeshFlagsToBytes()[0], 7);
}

}  // namespace
}  // namespace trackway::testing

namespace trackway::testing {
namespace {

class DefaultsComponentTest : public StorageFixture {
 protected:
  // Registration happens in the constructor so that the type is known before a test body loads a
  // scene that names it.
  DefaultsComponentTest() { RegisterComponent<SaveKitDefaults>(); }
};

TEST_F(DefaultsComponentTest, ADefaultsComponentReplacesTheStaticDefaultsWhenItWakes) {
  auto before = SaveKitSettings::FromIdentifier("a.dat");
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "components": [
    {"type": "SaveKitDefaults", "Encrypt": true, "Password": "other", "BufferSize": 512}]}]})");
  // The result holds a message only when loading failed, and the streamed part is evaluated only
  // then, so the dereference never meets an empty value.
  ASSERT_FALSE(err) << *err;
  // The static fields have already changed when the load returns; no frame has to run first.
  EXPECT_TRUE(SaveKitDefaults::encrypt);
  EXPECT_EQ(SaveKitDefaults::bufferSize, 512);
  auto after = SaveKitSettings::FromIdentifier("a.dat");
  EXPECT_TRUE(after->Encrypt);
  EXPECT_EQ(after->Password, "other");
  EXPECT_FALSE(before->Encrypt);  // existing settings keep what they copied
}

}  // namespace
}  // namespace trackway::testing
