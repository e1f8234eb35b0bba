#pragma once
// Where the game's content (scenes, prefabs, resources) is found: beside the running program, never at a
// path fixed when it was built, so that an installed player and a build tree that moved both find theirs.
#include <filesystem>
#include <string>
#include <vector>

namespace trackway {

class ContentFolder {
 public:
  // The folders a program at `program` (the path of its executable) looks in, in order: the installed
  // layout's data folder (bin/../share/trackway), then the build tree's `content` beside the program.
  static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& program);
  // The first of the candidates that is a folder; empty when none is.
  static std::string Beside(const std::filesystem::path& program);
  // The path of the running program's executable; empty when the system does not tell it.
  static std::filesystem::path RunningProgram();
  // The content folder of the running program; empty when it has none.
  static std::string OfRunningProgram();
};

}  // namespace trackway
