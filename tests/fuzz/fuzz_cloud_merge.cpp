// Fuzzes the merge of a cloud progress document received from another device, on a device with statistics,
// a level catalogue, a level map with items and two carousels: any document merges or is refused with a
// storage or conversion error, the game goes on for a frame, and no merge makes a best or a statistic
// worse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "flow/run/level_database.h"
#include "fuzz_engine.h"
#include "platform/native/cloud_key_value_store.h"
#include "progress/cloud_progress_sync.h"
#include "progress/player_progress.h"

using namespace trackway;

namespace {
constexpr const char* kDevice = R"({"objects": [
  {"id": 1, "name": "Progress", "components": [{"type": "PlayerProgress"}, {"type": "CloudProgressSync"}]},
  {"id": 2, "name": "Catalogue", "components": [{"type": "LevelDatabase",
    "Levels": [{"Name": "a0", "Kind": 0}, {"Name": "a1", "Kind": 0, "DistanceLevel": true}],
    "ObjectiveLevels": [{"Name": "o0", "Kind": 0}]}]},
  {"id": 9, "name": "Shop", "components": [{"type": "ItemCarousel", "entries": [
    {"item": {"id": "board_a", "free": true}}, {"item": {"id": "board_b"}}]}]},
  {"id": 4, "name": "Menu", "components": [{"type": "MenuScreen", "currentMap": {"ref": 5, "type": "LevelMapMenu"}}]},
  {"id": 5, "name": "LevelMap", "components": [{"type": "LevelMapMenu"}]},
  {"id": 6, "name": "Bench", "parent": 5, "position": [1, 0, 0],
   "components": [{"type": "UnlockableMapItem", "price": 10, "kind": 0}]},
  {"id": 7, "name": "Gift", "parent": 5, "position": [5, 0, 0],
   "components": [{"type": "UnlockableMapItem", "price": 20, "kind": 5}]},
  {"id": 12, "name": "Wings", "components": [{"type": "SecondaryItemCarousel", "entries": [
    {"item": {"id": "wing_a"}}, {"item": {"id": "wing_b"}}]}]}]})";
constexpr float kFrame = 1.0f / 30.0f;

float BestCount(const char* level) {
  const LevelDatabase::LevelPtr found = LevelDatabase::Instance()->FindLevel(level);
  return found && found->Record ? found->Record->BestCount : 0.0f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = fuzz::MakeEngine("cloud_merge");
  CloudKeyValueStore::Instance()->SetFolder(engine->dataDir() + "/cloud");
  if (engine->LoadSceneFromText(kDevice, "device.scene.json", LoadSceneMode::Single, "device")) std::abort();
  engine->Frame(kFrame);
  engine->Frame(kFrame);
  CloudProgressSync* sync = CloudProgressSync::Instance();
  PlayerProgress* progress = PlayerProgress::Instance();
  if (!sync || !progress || !LevelDatabase::Instance()) std::abort();
  const int runs = progress->GetRunsFinished();
  const int coins = progress->GetCoins();
  const float best = BestCount("a0");
  try {
    sync->ApplyPayload(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
    // A document that cannot be merged is refused; what merged before the refusal stays.
  }
  engine->Frame(kFrame);
  if (progress->GetRunsFinished() < runs || progress->GetCoins() < coins || BestCount("a0") < best)
    std::abort();
  return 0;
}
