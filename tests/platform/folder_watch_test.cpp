// The folder watch: yes after a change in the folder and only then, a missing folder followed down from its
// nearest existing parent as it appears (and again after it goes), and notices of a watch that is gone
// reaching no later watch.
#include "platform/storage/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the watch is asked.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One step of a scenario: what to do, and the answer the watch must give when asked straight
// afterwards.
struct Action {
  const char* what;
  std::function<void()> act;
  bool changed;
};

// Asks the watch once after each action. An answer uses up the changes seen so far, so the order
// of the actions matters, and a step that does nothing shows that no change is reported twice.
void Play(FolderWatch& watch, const std::vector<Action>& actions) {
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    a.act();
    EXPECT_EQ(watch.Changed(), a.changed);
  }
}

TEST(FolderWatchTest, AnswersYesOnlyAfterAChangeInTheFolder) {
  TempDir root;
  const fs::path folder = fs::path(root.path()) / "store";
  fs::create_directories(folder);
  FolderWatch watch;
  watch.SetFolder(folder.string());
  auto none = [] {};
  Play(watch,
       {
           {"first ask", none, true},
           {"nothing", none, false},
           {"a file written", [&] { Write(folder / "a", "1"); }, true},
           {"nothing again", none, false},
           {"a file beside the folder", [&] { Write(fs::path(root.path()) / "other", "1"); }, false},
           {"a file renamed in",
            [&] {
              // Written beside the folder first, so that the rename is the one change inside it.
              Write(fs::path(root.path()) / "moved", "2");
              fs::rename(fs::path(root.path()) / "moved", folder / "b");
            },
            true},
           {"a file changed in place", [&] { std::ofstream(folder / "a", std::ios::app) << "more"; }, true},
           {"a file removed", [&] { fs::remove(folder / "b"); }, true},
           {"nothing at the end", none, false},
       });
  EXPECT_TRUE(watch.notified());

  // A change left unread when the watch goes does not reach the next watch.
  Write(folder / "c", "3");
  const fs::path second = fs::path(root.path()) / "second";
  fs::create_directories(second);
  {
    // The first ask uses up the opening yes; d is then written and never asked about, so this
    // watch goes with a change pending.
    FolderWatch gone;
    gone.SetFolder(folder.string());
    EXPECT_TRUE(gone.Changed());
    Write(folder / "d", "4");
  }
  FolderWatch next;
  next.SetFolder(second.string());
  EXPECT_TRUE(next.Changed());
  // The yes above is the opening one of a new watch. A notice left over from the other folder
  // would show up here as a second.
  EXPECT_FALSE(next.Changed());
}

TEST(FolderWatchTest, AMissingFolderIsFollowedDownAsItAppearsAndAfterItGoes) {
  TempDir root;
  const fs::path a = fs::path(root.path()) / "a";
  const fs::path folder = a / "b";
  FolderWatch watch;
  // Two levels are missing, a and b. The answer is yes when a step brings the path closer to
  // complete, while files beside the path count for nothing.
  watch.SetFolder(folder.string());
  auto none = [] {};
  Play(watch, {
                  {"first ask", none, true},
                  {"nothing", none, false},
                  {"a file in the existing parent", [&] { Write(fs::path(root.path()) / "x", "1"); }, false},
                  {"the first missing folder made", [&] { fs::create_directory(a); }, true},
                  {"a file on the way", [&] { Write(a / "y", "1"); }, false},
                  {"the folder made", [&] { fs::create_directory(folder); }, true},
                  {"nothing once there", none, false},
                  {"a file in the folder", [&] { Write(folder / "k", "1"); }, true},
                  {"the folders removed", [&] { fs::remove_all(a); }, true},
                  {"nothing while missing", none, false},
                  {"both made again with a file",
                   [&] {
                     // Both levels and the file appear between two asks, and one yes covers them
                     // all. The next step shows that the new folder is followed, not the removed
                     // one.
                     fs::create_directories(folder);
                     Write(folder / "k", "2");
                   },
                   true},
                  {"a file in the new folder", [&] { Write(folder / "m", "3"); }, true},
                  {"nothing at the end", none, false},
              });
  EXPECT_TRUE(watch.notified());
}

}  // namespace
}  // namespace trackway::testing
