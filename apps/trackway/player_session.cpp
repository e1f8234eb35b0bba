#include "player_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "demo_components.h"
#include "flow/game_components.h"
#include "particles/particle_manager.h"
#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "platform/l10n/locale_language.h"
#include "ui/ui_config.h"
#ifdef TRACKWAY_DEVELOPER
#include "devtools/developer_components.h"
#endif

namespace trackway {

namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The level the scripted input picks on the map when the game boots from its start scenes.
constexpr const char* kMenuLevel = "demo";
// The resource of the level catalogue that the main scene and every level scene place.
constexpr const char* kLevelCatalogue = "flow/level_catalogue";

// The stretches of the demo level over which the script holds a side. The first pass keeps the near side
// that its starting tap gives (the low road, into the counted hazard); after the respawn a short hold before
// the junction takes the far side (the high road, to the finish).
std::vector<DemoDriver::Hold> DemoSteering(const std::string& scene) {
  // On the works level both controls are held through the link offer.
  if (scene == "demo_works") return {{1, 345.0f, 372.0f, true}, {1, 345.0f, 372.0f, false}};
  // On the tutorial level short taps, right and left in turn so that the craft keeps to its line, give the
  // leans its dialogue waits for (a lean to either side, then one to the left control).
  if (scene == "demo_tutorial") {
    std::vector<DemoDriver::Hold> taps;
    for (int i = 0; i < 8; ++i) {
      const float x = 280.0f + 30.0f * static_cast<float>(i);
      taps.push_back({1, x, x + 5.0f, i % 2 == 0});
    }
    return taps;
  }
  if (scene != "demo") return {};
  return {{2, 0.0f, 70.0f, true}};
}

// A level booted directly is begun by the player itself (a level load does it otherwise): once the
// catalogue has chosen the current level (at its Start), the run statistics begin the level with its
// record, so a finished run is evaluated and saved.
void BeginLevelRun() {
  RunStats* stats = RunStats::Instance();
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  if (stats && level && level->Record && !stats->Record()) stats->BeginLevel(level->Record);
}

// Whether the scene is a level of the catalogue: one of the two built-in levels, or a level on the main or
// the objective list of the shipped catalogue (read from its prefab, which nothing wakes).
bool IsCatalogueLevel(const std::string& scene) {
  if (scene == flow_config::kBuiltinLevelA || scene == flow_config::kBuiltinLevelB) return true;
  if (!Resources::Exists(kLevelCatalogue)) return false;
  GameObject* prefab = Resources::LoadPrefab(kLevelCatalogue);
  const LevelDatabase* catalogue = prefab ? prefab->GetComponent<LevelDatabase>() : nullptr;
  return catalogue && catalogue->FindLevel(scene) != nullptr;
}

// The level chosen as the game chooses it: the tutorial as the first start does, the second built-in level
// as its menu entry does, an objective level as the level info panel does, any other as the map does.
void SelectCatalogueLevel(const std::string& name) {
  LevelDatabase* levels = LevelDatabase::Instance();
  if (!levels) return;
  if (name == flow_config::kBuiltinLevelA)
    levels->SelectSceneA(0);
  else if (name == flow_config::kBuiltinLevelB)
    levels->SelectSceneB();
  else if (levels->FindObjectiveLevel(name))
    levels->LoadLevelByName(name);
  else
    levels->SelectLevel(name);
}

// The error of a player that finds no content folder beside it, naming the folders it looked in.
std::string NoContentError() {
  std::string looked;
  for (const auto& candidate : ContentFolder::Candidates(ContentFolder::RunningProgram()))
    looked += (looked.empty() ? "" : " nor ") + candidate.string();
  return "no content beside the player: neither " + looked + " is a folder";
}

}  // namespace

void RegisterPlayerComponents(ComponentRegistry& registry) {
  RegisterGameComponents(registry);
  RegisterDemoComponents(registry);
#ifdef TRACKWAY_DEVELOPER
  RegisterDeveloperComponents(registry);
#endif
}

PlayerSession::PlayerSession(PlayerOptions options) : options_(std::move(options)) {}

PlayerSession::~PlayerSession() = default;

std::optional<std::string> PlayerSession::Boot() {
  EngineOptions eo;
  eo.dataDir = options_.dataDir;
  eo.seed = options_.seed;
  eo.echoLog = true;
  eo.contentDir = options_.contentDir.empty() ? ContentFolder::OfRunningProgram() : options_.contentDir;
  if (eo.contentDir.empty()) return NoContentError();
  engine_ = std::make_unique<Engine>(eo);
  // The device's language is the machine's: the locale variables name it (before the areas wake the
  // localisation kit, which takes its language from it).
  Application::SetSystemLanguage(LanguageTagOfEnvironment());
  InstallEngineAreas(*engine_);
  // Without --data-dir and without a data home the folder is a relative one: say where it is.
  if (options_.dataDir.empty() && !HasEnvironment("XDG_DATA_HOME") && !HasEnvironment("HOME")) {
    std::error_code ec;
    const auto where = std::filesystem::absolute(engine_->dataDir(), ec);
    Debug::LogWarning("neither XDG_DATA_HOME nor HOME is set: saved data goes to {}",
                      ec ? engine_->dataDir() : where.string());
  }
  if (!FileSystem::IsWritableDirectory(engine_->dataDir()))
    return "the data folder " + engine_->dataDir() + " cannot be written";
  Analytics::SetLogFile(engine_->dataDir() + "/" + Analytics::kLogFileName);
  RegisterPlayerComponents(engine_->components());
  Application::setTargetFrameRate(30);
  const bool fromStart = options_.scene.empty();
  level_ = fromStart ? kMenuLevel : options_.scene;
  // A level of the catalogue comes up as in the game: the main scene's persistent objects (the flow
  // manager, which loads the screens and the sound, and the catalogue), then the level through the
  // catalogue's phased load after the first frame. Any other scene is booted directly.
  throughCatalogue_ = !fromStart && IsCatalogueLevel(options_.scene);
  const bool mainScene = fromStart || throughCatalogue_;
  if (auto err = engine_->LoadSceneNow(mainScene ? flow_config::kSceneNames[0] : options_.scene)) return err;
  // The start scenes: the main scene (which loads the game's other scenes) and the logo beside it.
  if (fromStart)
    if (auto err = engine_->LoadSceneNow(ui_config::kLogoScene, LoadSceneMode::Additive)) return err;
  // The scripted steering of the player, and its hands on the menus when the game boots from its start
  // scenes.
  steering_ = std::make_shared<ScriptedInput>();
  driver_ = std::make_unique<DemoDriver>(*steering_, DemoSteering(level_));
  if (fromStart) menu_ = std::make_unique<MenuScript>(*steering_, level_);
  // A scene booted on its own gets the hands of a viewer: its drag and zoom views are scrolled and turned.
  if (!mainScene) view_ = std::make_unique<ViewScript>(*steering_);
  engine_->input().source = steering_;
  ReportSavedOnce();
  return std::nullopt;
}

bool PlayerSession::Running() {
  const bool over = menu_ ? menu_->done() : events_.Done();
  return simulated_ + 1e-9 < options_.seconds && !Application::quitRequested() && !over;
}

void PlayerSession::ReportSavedOnce() {
  // Once the level is there: its objects are awake and have not started.
  if (reported_ || !GameObject::Find(level_)) return;
  reported_ = true;
  events_.ReportSaved(level_);
}

void PlayerSession::BeginLevelReports() {
  GameState* state = GameState::Instance();
  if (!state || state == levelState_.get()) return;
  const bool first = !levelState_;
  levelState_ = state;
  GameFlowManager* flow = GameFlowManager::Instance();
  const std::string level = flow && !flow->CurrentLevelName.empty() ? flow->CurrentLevelName : level_;
  // The last level's steering lets go before the next level's script takes over.
  steering_->SetButton(flow_config::kSteerLeftButton, false);
  steering_->SetButton(flow_config::kSteerRightButton, false);
  driver_ = std::make_unique<DemoDriver>(*steering_, DemoSteering(level));
  // The reports have seen nothing before the session's first level.
  if (first) return;
  report_ = RunReport{};
  objects_ = TrackObjectReport{};
  scenery_ = SceneryReport{};
  motion_ = SceneryMotionReport{};
  spawners_ = SpawnerReport{};
  switches_ = SwitchReport{};
  movers_ = MoverReport{};
  figures_ = FigureReport{};
  autoSteer_ = SteeringReport{};
  dressing_ = LevelDressingReport{};
  events_ = RunEvents{};
  hud_ = HudReport{};
}

float PlayerSession::Step() {
  int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 30;
  float dt = 1.0f / static_cast<float>(fps);
  if (menu_) menu_->Step(events_.Done());
  if (view_) view_->Step();
  driver_->Step();
  // The player runs its frames faster than real time, so a particle job could outlive any number of them:
  // each frame waits for its particle jobs, as a frame at the target rate lets them end, and the run is the
  // same on any number of workers.
  if (ParticleManager* particles = ParticleManager::Instance.get()) particles->waitForJobsEachFrame = true;
  engine_->Frame(dt);
  if (frames_ == 0 && throughCatalogue_) SelectCatalogueLevel(level_);
  if (frames_ == 0 && !menu_ && !throughCatalogue_) BeginLevelRun();
  BeginLevelReports();
  ReportSavedOnce();
  flow_.Poll();
  menus_.Poll();
  report_.Poll();
  craft_.Poll();
  particles_.Poll();
  examples_.Poll();
  objects_.Poll();
  scenery_.Poll();
  motion_.Poll();
  spawners_.Poll();
  switches_.Poll();
  movers_.Poll();
  figures_.Poll();
  autoSteer_.Poll();
  views_.Poll();
  dressing_.Poll();
  events_.Poll();
  hud_.Poll();
  tallies_.Poll();
  messages_.Poll();
  ++frames_;
  simulated_ += dt;
  return dt;
}

void PlayerSession::Finish() {
  craft_.Finish();
  engine_->Quit();
  particles_.Finish();
  std::printf("trackway: %d frames, %.2f simulated seconds\n", frames_, simulated_);
}

}  // namespace trackway
