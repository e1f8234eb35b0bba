// Whole-file reads: every byte of a file of any size, up to and past the read that finds its end; a file that
// tells no size (as those under /proc) read to its end all the same; no answer for a missing file, a folder
// or a FIFO (refused, never waited on).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/storage/file_system.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

TEST(FileReadTest, EveryByteOfFilesAroundTheEndProbe) {
  TempDir dir;
  for (size_t size : {0u, 1u, 4095u, 4096u, 4097u, 65536u, 65537u, 200003u}) {
    SCOPED_TRACE(size);
    const std::string path = dir.file("f" + std::to_string(size));
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 23);
    std::ofstream(path, std::ios::binary) << text;
    const auto bytes = FileSystem::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
  }
}

TEST(FileReadTest, AFileThatTellsNoSizeIsReadToItsEnd) {
  struct stat st {};
  ASSERT_EQ(::stat("/proc/self/status", &st), 0);
  ASSERT_EQ(st.st_size, 0);
  const auto text = FileSystem::ReadAllText("/proc/self/status");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Name:"), std::string::npos);
  EXPECT_NE(text->find("VmRSS:"), std::string::npos);
}

TEST(FileReadTest, NoAnswerForWhatIsNotARegularFile) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(FileSystem::ReadAllBytes(fifo));
  EXPECT_FALSE(FileSystem::ReadAllBytes(dir.path()));
  EXPECT_FALSE(FileSystem::ReadAllBytes(dir.file("missing")));
}

}  // namespace
}  // namespace trackway::testing
