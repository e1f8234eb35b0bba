#pragma once
// Records the steps of the atomic file replaces made while it lives, through the file system's test hook.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/file_system.h"

namespace trackway::testing {

class ReplaceSteps {
 public:
  using Step = FileSystem::ReplaceStep;
  struct Entry {
    Step step;
    std::string path;  // the file or folder, as a normal path
  };

  ReplaceSteps() {
    Log().clear();
    FileSystem::replaceStepHook = &Record;
  }
  ~ReplaceSteps() { FileSystem::replaceStepHook = nullptr; }
  ReplaceSteps(const ReplaceSteps&) = delete;
  ReplaceSteps& operator=(const ReplaceSteps&) = delete;

  const std::vector<Entry>& entries() const { return Log(); }
  void Clear() { Log().clear(); }
  // The paths that the steps of one kind acted on, in order.
  std::vector<std::string> Of(Step step) const {
    std::vector<std::string> out;
    for (const Entry& e : Log())
      if (e.step == step) out.push_back(e.path);
    return out;
  }
  static std::string Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
  }

 private:
  static std::vector<Entry>& Log() {
    static std::vector<Entry> log;
    return log;
  }
  static void Record(Step step, const std::string& path) { Log().push_back({step, Normal(path)}); }
};

}  // namespace trackway::testing
