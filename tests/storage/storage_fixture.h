#pragma once
// A fresh engine per test (temporary data folder, captured log) with the save storage's process-wide state
// reset, and helpers for byte images.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "storage/save_kit.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

using Bytes = std::vector<uint8_t>;

// Bytes from hexadecimal text ("7E 01 61"); spaces are ignored.
Bytes Hex(const std::string& text);
std::string ToHex(const Bytes& bytes);
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes IntBytes(int32_t v);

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
