// Fuzzes the record reader over arbitrary images: every walk, typed read, untyped read and the merge copy
// must end in a value or a storage error, never a crash, a hang or an allocation beyond the input's size.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/engine_areas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "storage/save_kit.h"

using namespace trackway;

namespace {
Engine& FuzzEngine() {
  static Engine* engine = [] {
    EngineOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "trackway-fuzz-record-reader").string();
    auto* e = new Engine(options);
    InstallEngineAreas(*e);
    e->log().setCapacity(32);
    return e;
  }();
  return *engine;
}

template <class F>
void Run(const std::vector<uint8_t>& bytes, const std::shared_ptr<SaveKitSettings>& settings, F&& f) {
  try {
    SaveKitReader reader(bytes, settings);
    f(reader);
  } catch (const std::exception&) {
    // Damaged data ends in a storage error; that is the expected outcome for most inputs.
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEngine().log().Clear();
  const std::vector<uint8_t> bytes(data, data + size);
  auto plain = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  auto encrypted = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  encrypted->Encrypt = true;
  encrypted->EncryptionType = 1;

  Run(bytes, plain, [](SaveKitReader& r) { r.ReadAll(); });
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadTags(); });
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadHeaders(); });
  Run(bytes, plain, [](SaveKitReader& r) { r.Read<int32_t>("a"); });
  Run(bytes, plain, [](SaveKitReader& r) { r.Read<std::string>(""); });
  Run(bytes, encrypted, [](SaveKitReader& r) { r.ReadList<int32_t>("t"); });
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadDictionary<float, std::string>("t"); });
  Run(bytes, plain, [](SaveKitReader& r) { r.Read2DArray<double>("t"); });
  Run(bytes, plain, [](SaveKitReader& r) { r.Read3DArray<uint8_t>("t"); });
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadStack<Decimal>("t"); });
  Run(bytes, plain, [](SaveKitReader& r) {
    SaveKitWriter writer(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    r.CopyRecordsExcept(std::set<std::string>{"a"}, writer);
    writer.Save(false);
  });
  Run(bytes, plain, [](SaveKitReader& r) {
    SaveKitWriter writer(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    r.RenameRecord("a", "renamed", writer);
  });
  // Body reads at the start of the data, as serialisers make them inside records.
  Run(bytes, plain, [](SaveKitReader& r) {
    r.Read<std::string>();
    r.ReadArray<float>();
    r.ReadDictionary<int32_t, char16_t>();
    r.ReadObject();
  });
  // The engine objects' bodies, whose counts and sizes come from the data.
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadAudioClip(); });
  Run(bytes, plain, [](SaveKitReader& r) {
    Mesh mesh;
    r.ReadMeshInto(mesh);
  });
  Run(bytes, plain, [](SaveKitReader& r) {
    Material material;
    r.ReadMaterialInto(material);
  });
  Run(bytes, plain, [](SaveKitReader& r) { r.ReadSprite(); });
  return 0;
}
