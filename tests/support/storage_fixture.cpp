/*
 * Runs storage tests on a small content folder of their own and clears the storage's process-wide
 * state around each test. The resets come both before and after, so a test neither inherits state
 * nor leaves any behind.
 */
#include "support/storage_fixture.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace trackway::testing {

std::string StorageTestContent() {
  // Runs once per process, and later calls return the same path. The process id in the name keeps
  // test processes running side by side apart.
  static const std::string dir = [] {
    const auto base =
        std::filesystem::temp_directory_path() / ("trackway-storage-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "resources" / "records");
    const Bytes image =
        Hex("7E 01 61 0A 00 00 00 FF 56 08 A8 E2 05 00 00 00 7B 7E 00 07 00 00 00 FF EE F1 E9 FD 00 7B");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(base / "resources" / "records" / "sample.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return base.string();
  }();
  return dir;
}

StorageFixture::StorageFixture() : SceneFixture(StorageTestContent()) {
  SaveKitDefaults::Reset();
  SaveKitTagIndex::RemoveAll();
}

// This body runs before the base destructor, so the engine still exists during the resets.
StorageFixture::~StorageFixture() {
  SaveKitDefaults::Reset();
  SaveKitTagIndex::RemoveAll();
}

Bytes StorageFixture::FileBytes(const std::string& name) const { return ReadFileBytes(Path(name)); }

void StorageFixture::WriteFile(const std::string& name, const Bytes& bytes) const {
  WriteFileBytes(Path(name), bytes);
}

}  // namespace trackway::testing
