// The atomic replace of a file: a process that dies at any step leaves each file old or new (and the next
// store clears what it left), every file's data is flushed before its name changes, and a batch flushes each
// folder once, after the last of its files is in place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/file_system.h"
#include "support/replace_steps.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

using Step = FileSystem::ReplaceStep;
constexpr int kDied = 42;

std::string StoredText(const std::string& path) {
  return FileSystem::ReadAllText(path).value_or("<missing>");
}

// The step at which the child process dies (0-based over every step it makes).
int dieAtStep = -1;
int stepsMade = 0;
void DieAt(Step, const std::string&) {
  if (stepsMade++ == dieAtStep) ::_exit(kDied);
}

TEST(AtomicReplaceTest, AProcessThatDiesAtAnyStepLeavesEachFileOldOrNew) {
  struct Case {
    const char* what;
    bool batch;
    int files;
  };
  // One replace has 4 steps (write, flush, rename, folder flush); a batch of two has 3 per file and one
  // folder flush at its end.
  const Case cases[] = {{"one file", false, 1}, {"a batch of two", true, 2}};
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> paths;
    for (int f = 0; f < c.files; ++f) paths.push_back(dir.file("f" + std::to_string(f)));
    const int steps = c.batch ? 3 * c.files + 1 : 4;
    for (int die = 0; die <= steps; ++die) {
      SCOPED_TRACE(std::string(c.what) + ", dies before step " + std::to_string(die));
      // Written without the file system's stores: this process makes none in the folder, so that the store
      // of a later process sweeps it as a fresh process would.
      for (const std::string& p : paths) std::ofstream(p, std::ios::binary | std::ios::trunc) << "old";
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        dieAtStep = die;
        FileSystem::replaceStepHook = &DieAt;
        {
          std::optional<FileSystem::FolderSyncBatch> batch;
          if (c.batch) batch.emplace();
          for (const std::string& p : paths) FileSystem::WriteAllTextAtomic(p, "new");
        }
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), die < steps ? kDied : 0);
      for (size_t f = 0; f < paths.size(); ++f) {
        // A file is new once its rename (step 2 of its own three) has been made.
        const int renameStep = static_cast<int>(f) * 3 + 2;
        EXPECT_EQ(StoredText(paths[f]), die > renameStep ? "new" : "old") << paths[f];
      }
    }
    // The temporary files of dead processes go with the first store of a later process into the folder.
    const pid_t later = ::fork();
    ASSERT_GE(later, 0);
    if (later == 0) {
      FileSystem::WriteAllTextAtomic(paths[0], "last");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(later, &status, 0), later);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, FileSystem::ListFiles(dir.path()));
    EXPECT_EQ(StoredText(paths[0]), "last");
  }
}

TEST(AtomicReplaceTest, DataIsFlushedBeforeTheRenameAndABatchFlushesEachFolderOnceAtItsEnd) {
  TempDir dir;
  const std::string a = dir.file("a"), b = dir.file("b");
  std::filesystem::create_directories(a);
  ReplaceSteps steps;
  // Each store writes bytes of its own: a store of the bytes a file holds already makes no step.
  int stores = 0;
  auto write = [&stores](const std::string& path) {
    FileSystem::WriteAllTextAtomic(path, "x" + std::to_string(stores++));
  };

  // Alone: each replace flushes its data, renames, then flushes its folder.
  write(a + "/one");
  ASSERT_EQ(steps.entries().size(), 4u);
  EXPECT_EQ(steps.entries()[0].step, Step::WriteTemporary);
  EXPECT_EQ(steps.entries()[1].step, Step::FlushTemporary);
  EXPECT_EQ(steps.entries()[1].path, steps.entries()[0].path);  // the temporary file's own data
  EXPECT_EQ(steps.entries()[2].step, Step::Rename);
  EXPECT_EQ(steps.entries()[2].path, ReplaceSteps::Normal(a + "/one"));
  EXPECT_EQ(steps.Of(Step::FlushFolder), std::vector<std::string>{ReplaceSteps::Normal(a)});

  // A batch, with a nested one and a folder made by a store: no folder is flushed before the outer batch
  // ends, then each once, after the last rename.
  steps.Clear();
  const FileSystem::SyncCounts before = FileSystem::syncCounts();
  {
    FileSystem::FolderSyncBatch outer;
    write(a + "/x");
    write(b + "/z");
    {
      FileSystem::FolderSyncBatch inner;
      write(a + "/y");
    }
    write(a + "/x");
    EXPECT_TRUE(steps.Of(Step::FlushFolder).empty());
    EXPECT_EQ(StoredText(a + "/y"), "x3");  // in place before the batch ends
  }
  EXPECT_EQ(steps.Of(Step::FlushFolder),
            (std::vector<std::string>{ReplaceSteps::Normal(a), ReplaceSteps::Normal(b)}));
  EXPECT_EQ(steps.Of(Step::Rename).size(), 4u);
  EXPECT_EQ(steps.Of(Step::FlushTemporary).size(), 4u);
  EXPECT_EQ(steps.entries().back().step, Step::FlushFolder);
  // Counted as four replaces, flushed in one batch.
  const FileSystem::SyncCounts after = FileSystem::syncCounts();
  EXPECT_EQ(after.replaces - before.replaces, 4);
  EXPECT_EQ(after.batches - before.batches, 1);
  EXPECT_EQ(after.data - before.data, 4);
  EXPECT_EQ(after.folders - before.folders, 2);
  for (size_t i = 0; i + 1 < steps.entries().size(); ++i) {
    if (steps.entries()[i + 1].step == Step::Rename) {
      EXPECT_EQ(steps.entries()[i].step, Step::FlushTemporary);
    }
  }

  // After the batch, replaces flush their folders at once again.
  steps.Clear();
  write(b + "/z");
  EXPECT_EQ(steps.entries().back().step, Step::FlushFolder);
}

TEST(AtomicReplaceTest, AStoreOfTheBytesTheFileHoldsMakesNoStepAndAnyOtherReplacesIt) {
  const std::string block(5000, 'b');  // longer than a block of the comparison
  struct Case {
    const char* what;
    std::string held;
    std::string stored;
    bool replaced;
  };
  const Case cases[] = {
      {"the same bytes", "abc", "abc", false},
      {"both empty", "", "", false},
      {"the same long bytes", block, block, false},
      {"other bytes of the same size", "abc", "abd", true},
      {"a longer text", "ab", "abc", true},
      {"a shorter text", "abcd", "abc", true},
      {"a long text that differs in its last byte", block, block.substr(1) + "c", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("f");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.held;
    const FileSystem::SyncCounts before = FileSystem::syncCounts();
    ReplaceSteps steps;
    FileSystem::WriteAllTextAtomic(path, c.stored);
    EXPECT_EQ(StoredText(path), c.stored);
    EXPECT_EQ(steps.Of(Step::Rename).size(), c.replaced ? 1u : 0u);
    EXPECT_EQ(FileSystem::syncCounts().data - before.data, c.replaced ? 1 : 0);
    EXPECT_EQ(FileSystem::syncCounts().folders - before.folders, c.replaced ? 1 : 0);
    EXPECT_EQ(FileSystem::syncCounts().replaces - before.replaces, c.replaced ? 1 : 0);
    EXPECT_EQ(FileSystem::syncCounts().batches - before.batches, c.replaced ? 1 : 0);
  }
  // A missing file is written.
  TempDir dir;
  ReplaceSteps steps;
  FileSystem::WriteAllTextAtomic(dir.file("new"), "");
  EXPECT_EQ(steps.Of(Step::Rename).size(), 1u);
  EXPECT_TRUE(FileSystem::FileExists(dir.file("new")));
}

}  // namespace
}  // namespace trackway::testing
