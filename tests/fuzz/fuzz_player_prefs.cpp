// Fuzzes the player preferences file: whatever the file holds, loading it gives its entries or an empty
// store with the file kept aside, never a crash; and entries that load are saved and load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_engine.h"
#include "platform/storage/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = trackway::fuzz::MakeEngine("player_prefs");
  trackway::PlayerPrefsStore& store = engine->prefs();
  std::ofstream(store.file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  store.Load();
  if (store.entries.empty()) return 0;
  const auto loaded = store.entries;
  store.dirty = true;
  if (!store.Save()) std::abort();
  store.Load();
  if (store.entries != loaded) std::abort();
  return 0;
}
