// Fuzzes the scene and prefab loader over arbitrary scene texts, with the game's component types and the
// shipped prefabs and resources: the field readers, ids, references, parents and prefab uses must end in a
// built scene or one error, never a crash, a hang or an exception out of the load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = trackway::fuzz::MakeEngine("scene_loader");
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine->LoadSceneFromText(text, "fuzz.scene.json", trackway::LoadSceneMode::Single, "fuzz");
  return 0;
}
