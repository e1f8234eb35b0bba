#pragma once
// A fresh engine per test (temporary data folder, captured log) with the save storage's process-wide state
// reset, and its data folder's files as byte images.
#include <gtest/gtest.h>

#include <string>

#include "storage/save_kit.h"
#include "support/bytes.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

// The content folder of the storage tests: resources/records/sample.bytes holds the two-record example
// image (tag a: int 5; empty tag: empty string).
std::string StorageTestContent();

class StorageFixture : public SceneFixture {
 protected:
  StorageFixture();
  ~StorageFixture() override;
  std::string Path(const std::string& name) const { return dataDir() + "/" + name; }
  Bytes FileBytes(const std::string& name) const;
  void WriteFile(const std::string& name, const Bytes& bytes) const;
  int Errors(std::string_view fragment = {}) { return log().Count(LogType::Error, fragment); }
};

}  // namespace trackway::testing
