#include "platform/core/content_folder.h"

#include <system_error>

namespace trackway {

namespace {

// The installed data folder relative to the installed program's folder; the build sets it from its install
// folders (../share/trackway unless they are configured otherwise).
constexpr const char* kInstalledContent = TRACKWAY_INSTALLED_CONTENT;

// The link or folder the build tree puts beside each program it builds.
constexpr const char* kBuildTreeContent = "content";

// Where the running program's executable is, as the kernel tells it.
constexpr const char* kSelfExecutable = "/proc/self/exe";

}  // namespace

std::vector<std::filesystem::path> ContentFolder::Candidates(const std::filesystem::path& program) {
  const std::filesystem::path folder = program.parent_path();
  return {(folder / kInstalledContent).lexically_normal(), folder / kBuildTreeContent};
}

std::string ContentFolder::Beside(const std::filesystem::path& program) {
  if (program.empty()) return {};
  for (const auto& candidate : Candidates(program)) {
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return {};
}

std::filesystem::path ContentFolder::RunningProgram() {
  std::error_code ec;
  auto program = std::filesystem::read_symlink(kSelfExecutable, ec);
  return ec ? std::filesystem::path() : program;
}

std::string ContentFolder::OfRunningProgram() { return Beside(RunningProgram()); }

}  // namespace trackway
