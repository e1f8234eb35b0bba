#include "platform/core/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

namespace fs = std::filesystem;

// A program in <root>/bin finds the installed <root>/share/trackway before a `content` beside it, takes the
// build tree's `content` link when only that is there, and nothing when neither is a folder.
TEST(ContentFolderTest, ThePlayerLooksInTheInstalledDataFolderThenBesideItself) {
  struct Case {
    const char* name;
    bool installed;
    bool beside;
    const char* expected;  // relative to the root; empty: none found
  };
  const Case cases[] = {
      {"installed only", true, false, "share/trackway"},
      {"build tree only", false, true, "bin/content"},
      {"both", true, true, "share/trackway"},
      {"neither", false, false, ""},
  };
  for (const auto& c : cases) {
    TempDir root;
    const fs::path base = root.path();
    fs::create_directories(base / "bin");
    if (c.installed) fs::create_directories(base / "share/trackway");
    if (c.beside) {
      fs::create_directories(base / "source/content");
      fs::create_directory_symlink(base / "source/content", base / "bin/content");
    }
    const std::string expected = *c.expected ? (base / c.expected).string() : std::string();
    EXPECT_EQ(ContentFolder::Beside(base / "bin/trackway"), expected) << c.name;
  }
}

// A file where a folder is looked for is not content.
TEST(ContentFolderTest, AFileInPlaceOfTheFolderIsNotContent) {
  TempDir root;
  const fs::path base = root.path();
  fs::create_directories(base / "bin");
  fs::create_directories(base / "share");
  std::ofstream(base / "share/trackway") << "not a folder";
  std::ofstream(base / "bin/content") << "not a folder";
  EXPECT_EQ(ContentFolder::Beside(base / "bin/trackway"), "");
  EXPECT_EQ(ContentFolder::Beside(""), "");
}

// The test program itself runs from the build tree, whose `content` link beside it leads to the shipped
// scenes.
TEST(ContentFolderTest, TheRunningProgramIsFoundAndTheBuildTreeLinksItsContent) {
  const fs::path program = ContentFolder::RunningProgram();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::exists(program));
  const std::string content = ContentFolder::OfRunningProgram();
  ASSERT_FALSE(content.empty());
  EXPECT_TRUE(fs::exists(fs::path(content) / "scenes/demo.scene.json")) << content;
  EXPECT_EQ(EngineOptions().contentDir, content);
}

}  // namespace
}  // namespace trackway::testing
