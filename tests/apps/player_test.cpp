/*
 * Judges the player from the outside, by its exit code and by the lines it logs. Most tests start
 * the built binary through RunPlayerProcess, which hands it to RunProgram and gets the exit code
 * and the merged output back; the tests of broken scene files call RunPlayer inside the test
 * process and capture its error output instead. Saves go to a temporary folder, which a test
 * shares between runs only when the later run is meant to find what the earlier one left. Where
 * order matters, a search position moves forward through the log; elsewhere a line only has to
 * occur. Log wording is therefore a contract: rewording a line in the game means changing it here
 * too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "flow/flow_config.h"
#include "flow/run/level_database.h"
#include "player_options.h"
#include "support/game_fixture.h"
#include "support/test_folders.h"

namespace trackway::testing {
namespace {

// Runs a program from a folder and returns its exit code and output.
std::pair<int, std::string> RunProgram(const std::string& folder, const std::string& program,
                                       const std::string& args) {
  // The shell sees these parts unquoted: that lets args carry several options, and it requires
  // paths without spaces or shell characters. With && the program does not start if the folder
  // cannot be entered, and 2>&1 puts its error lines into the same text as its log.
  std::string command = "cd " + folder + " && " + program + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // The -1 lies outside the 0 to 255 of a real exit code, so a pipe that could not be opened fails
  // the checks for 0 and for 2 alike.
  if (!pipe) return {-1, ""};
  std::string out;
  // The output is read until fread returns 0 at its end, and only then is the pipe closed. Closing
  // earlier would cut off a program that is still writing.
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  // pclose waits for the shell and answers a wait status, not the exit code: an exit with 2
  // arrives as 0x200, from which WEXITSTATUS takes the 2.
  int status = pclose(pipe);
  // A shell ended by a signal gives -1. If the shell outlives a player that crashed, it reports
  // 128 plus the signal, such as 139 for a segmentation fault, so a crash does not pass as 0
  // either way.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs the player binary and returns its exit code and output.
std::pair<int, std::string> RunPlayerProcess(const std::string& args) {
  // The folder "." keeps the test's own working folder, so a relative path to the binary would
  // still hold.
  return RunProgram(".", TRACKWAY_PLAYER, args);
}

// The player steps 30 frames for each simulated second, so --seconds 1 must end in exactly 30
// frames. The 2700 frames that other tests rule out are the same sum for the 90 s limit: 90 x 30.
TEST(PlayerTest, RunsTheDemoSceneAndSummarises) {
  TempDir data;
  auto [code, out] = RunPlayerProcess("--seconds 1 --seed 3 --data-dir " + data.path());
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("30 frames, 1.00 simulated seconds"), std::string::npos) << out;
}

// The lines are looked up from the start of the log one by one, so this test asks that each track
// object acted but not in which order.
TEST(PlayerTest, TheWorksLevelRidesThroughTheTrackObjects) {
  TempDir data;
  auto [code, out] = RunPlayerProcess("--scene demo_works --seconds 32 --data-dir " + data.path());
  EXPECT_EQ(code, 0) << out;
  for (const char* line :
       {"trap Trap armed", "trap Trap struck", "brake mode on", "brake mode off", "launch from pad LaunchPad",
        "link offered: LinkObstacle", "link obstacle LinkObstacle broken", "follower ride starts",
        "follower ride ends at fraction 1.00", "warp to Upper at fraction 0.60", "finish at x",
        "particle steps simulated in 10 systems"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The trap strikes during this ride, as the lines above require, and still no crash may be
  // logged.
  EXPECT_EQ(out.find("crash at"), std::string::npos) << out;
}

TEST(PlayerTest, BootsTheStartScenesAndReachesTheDemoLevelThroughTheMenu) {
  // The folder starts empty, which is what makes the first process below a first run with the
  // tutorial in it. The two later processes use the same folder and so start with its saves.
  TempDir data;
  auto [code, out] = RunPlayerProcess("--seconds 90 --data-dir " + data.path());
  // An assertion that stops the test, as searching the log of a failed run for its screens would
  // only add noise.
  ASSERT_EQ(code, 0) << out;
  // In this order: the logo, the tutorial of a first run and back to the main page with its button labels,
  // the map and its item, the phased load with the level's music, the game, the run and its share panel, and
  // back to the map.
  size_t at = 0;
  for (const char* line : {"music track 1 \"Menu\" starts",
                           "logo shows at",
                           "logo ends at",
                           "run of demo_tutorial begins",
                           "screen 6 (game) -> 0 (main menu)",
                           "menu main page",
                           "main menu buttons: PLAY | Map 2 | OPTIONS",
                           "menu level map 1",
                           "colour flicker PlayLamp starts in mode 12",
                           "bought Bench for 5 coins",
                           "level load of demo: phase 1 (waiting)",
                           "level load of demo: phase 2 (loading)",
                           "music track 2 \"Junction\" starts",
                           "level load of demo: phase 3 (settling)",
                           "level load of demo: phase 0 (ready)",
                           "screen 0 (main menu) -> 6 (game)",
                           "run of demo begins",
                           "finish at x",
                           "run over",
                           "share panel shows: POST | SHARE",
                           "screen 6 (game) -> 0 (main menu)",
                           "menu level map 1"}) {
    // The search goes on from the last hit, which is what makes the order count. "menu level map
    // 1" stands twice in the list: the second search starts at the switch back from the game, so
    // the map's first showing cannot answer for its return. The search starts at the hit itself
    // and not behind it, so two equal neighbours in the list would both match one log line.
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << out;
    at = found;
  }
  // The session ends once the map is back, well before the time limit.
  EXPECT_EQ(out.find("2700 frames"), std::string::npos) << out;
  // A level given on the command line loads through the catalogue, without the menus.
  auto [level, loaded] = RunPlayerProcess("--scene demo --seconds 3 --data-dir " + data.path());
  ASSERT_EQ(level, 0) << loaded;
  EXPECT_NE(loaded.find("level load of demo: phase 2 (loading)"), std::string::npos) << loaded;
  // The space after the word matters: it matches the menu's own lines, such as "menu main page",
  // but not the "(main menu)" of a screen switch.
  EXPECT_EQ(loaded.find("menu "), std::string::npos) << loaded;
  EXPECT_NE(loaded.find("saved bests of demo"), std::string::npos) << loaded;
  // Any other scene is booted directly, without a level load.
  auto [direct, alone] = RunPlayerProcess("--scene stage --seconds 1 --data-dir " + data.path());
  ASSERT_EQ(direct, 0) << alone;
  EXPECT_EQ(alone.find("level load"), std::string::npos) << alone;
  EXPECT_NE(alone.find("30 frames"), std::string::npos) << alone;
}

// The player on every level the catalogue can load: the two built-in levels, the main list and the objective
// list, as the shipped main scene's catalogue holds them.
class PlayerCatalogueTest : public GameFixture {
 protected:
  // Reads the level names from a scene loaded in the test process; the rides themselves happen in
  // child processes. The names are copied into strings, so they do not depend on the scene staying
  // loaded.
  std::vector<std::string> CatalogueLevels() {
    LoadScene(flow_config::kSceneNames[0]);
    RunFrames(1);
    std::vector<std::string> names = {flow_config::kBuiltinLevelA, flow_config::kBuiltinLevelB};
    // Without a level database the list holds just the two built-in names, and the test's minimum
    // of 10 levels then fails instead of passing on a short list.
    if (LevelDatabase* levels = LevelDatabase::Instance()) {
      for (const auto& level : levels->Levels) names.push_back(level->Name);
      for (const auto& level : levels->ObjectiveLevels) names.push_back(level->Name);
    }
    return names;
  }
};

// Rides each level of the catalogue in a process of its own. The checks narrow down step by step:
// first the level's load, then its run after that load, then the run's end and result after its
// beginning. Lines from an earlier stage of the log can therefore not stand in for later ones.
TEST_F(PlayerCatalogueTest, EveryLevelLoadsThroughTheCatalogueAndIsRiddenToItsResult) {
  // What each level's log tells of the objects its ride meets beside the run's own events (from its load on:
  // a built-in level's runner sets off as it loads).
  const std::map<std::string, std::vector<std::string>> met = {
      {"demo_ridge",
       {"fog zone CrestMist entered", "fog on at x 2", "window Rockfall (WindowAnimator) opens",
        "window Lookout (DistanceWindowScaler) opens", "Wobble PineA acts", "LookAtTarget Eagle acts",
        "SlerpFollow Kite acts", "SmoothFollowCamera Drone acts", "CameraTilt CloudCards acts",
        "LocalRotationLerp BarrierArm acts", "scatter spawner Rockslide releases a copy at x 36.7, 2 left",
        "impact Pooled 2 hits the ground at x 66.7", "zone LooseScree lets 2 of 2 bodies fall at x 199.6",
        "spline walker Gondola sets off along CableWay at x 0.0, its sound playing",
        "runner mesh window Runner swells SnowBank at x 159.4",
        "runner mesh window Runner lets go of SnowBank",
        "figure Hiker sets off walking at x 0.0, its trail behind it", "figure Hiker turns back at x 8.0",
        "ground walker Hiker walks its figure at height 0.80"}},
      {"demo",
       {"fly-in object RespawnSign shows as the camera flies back",
        "fly-in object RespawnSign hides as the camera arrives"}},
      {"demo_canyon",
       {"camera zone NarrowsCamera entered at x 80.1: view point LowView", "far clip zone OpenView entered",
        "camera shake of", "mixer zone NarrowsEcho entered at x 99.1: snapshot Narrows",
        "mixer zone OpenAir entered at x 255.4: snapshot Gameplay", "sound zone FallsRoar plays",
        "camera effect NarrowsDust (item 1) on at x 80.1", "camera effect ValleyHaze (item 2) off at x 80.1",
        "event sound RapidsBell plays sound 1 at x 199.7",
        "doppler setter FallsRoar sets its sources' level to 0.40",
        "level offset adjuster RopeBridge shifts itself to local x 160.0 and BridgeLantern to 0.60, -2.69, "
        "1.15"}},
      {"demo_chase",
       {"vehicle Coupe drives in ahead", "vehicle Coupe left behind", "vehicle Truck drives in",
        "SplineEmitterController Helicopter drops a copy at x 61.7, 19 left",
        "SplineBeamEmitter Searchlight acts", "SplineEmitterMover Sweeper drops a copy at x 19.7, 18 left",
        "blinker CrossingWarning starts CrossingLamp at x 165.8",
        "blinker CrossingWarning stops CrossingLamp", "drifter OncomingBike shows up ahead in lane",
        "speed relay TurbineDrive drives Turbine's Speed", "Spinner Turbine acts",
        "speed relay TurbineDrive sets Turbine's Speed back to 0 at x 344.8"}},
      {"demo_cruise",
       {"colour zone EveningSky entered at x 150.0",
        "window Sea (WindowWaveMesh) opens",
        "window Sea (WindowEaser) opens",
        "UvScroller Foam acts",
        "TimedOffsetScroller Clouds acts",
        "MaterialPulse Lighthouse acts",
        "RandomBlink HarbourLight acts",
        "pattern spawner BuoyLayer picks",
        "FadingTextureScroller SeaSpray acts",
        "pattern spawner BuoyLayer runs a kind",
        "offset scroller Tide holds its texture at offset 0.25, 0.50",
        "texture switcher HarbourBoard shows harbour_board_tide (2 of 3)",
        "render queue setter SeaHaze puts its materials at queue 3100",
        "renderer hider BuoyLaneGuide hides its renderer",
        "window GullFlock (WindowAnimator) opens",
        "animator speed randomiser GullA runs its animator at speed 1 from phase",
        "animator speed randomiser GullB runs its animator at speed 1 from phase",
        "mesh merger HarbourWall merges 6 meshes into 2, one per material",
        "theme loader Dunes makes Theme_dunes at 60.0, 0.1, 24.0",
        "clone refresher Pier builds 10 segments and shows the first 6",
        "clone refresher Pier shows segment 8 of 10 and hides segment 1 at x 30.0",
        "random object spawner PierBayA(Clone) shows",
        "random object spawner PierBayB(Clone) shows"}},
      {"demo_loop",
       {"collectible Gem1 taken", "collectible Gem3 taken", "items 3", "Spinner Moon acts",
        "Bobbing BuoyA acts", "side push surface Gust ridden from x -16.6 to -40.1: lean 0.18 to 3.27",
        "tag activation LanternGate shows LanternA, LanternB at x 45.1"}},
      {"demo_segments",
       {"shadow marker Drone lays DroneShadow on the ground at 60.0, -0.1",
        "ground glider Hoverpad settles at height -0.2, just above the ground",
        "drop snapper SupplyDrop lands at height -0.3 at x 58.8 and shows CrateFlag",
        "shadow marker Drone takes DroneShadow away at x 699.", "variant anchor Plate of Group",
        "pickup SlowMotion (slow motion, kind 6)", "slow motion mesh SlowLane shows over",
        "slow motion mesh SlowLane hides at x"}},
      {"demo_target",
       {"LookAtCraft TargetBoard acts", "RandomScalePulse TargetHeart acts",
        "NamedChildSpawner TargetRow placed 3 children: Spawned 0, Spawned 2, Spawned 3",
        "NamedChildPlacer HeartStand placed 1 children: Placed",
        "PlainChildPlacer BoardStand placed 1 children",
        "PairedChildPlacer GatePosts placed 2 children: PlacedA, PlacedB",
        "TextMeshColorFade TargetSign acts", "ScreenPositionFade TargetSign acts",
        "text copier TargetSignShadow shows \"TARGET\"", "GuiTextFade AimHint acts",
        "random child enabler PrizeStand shows", "random orientation Windvane turns",
        "relocator Balloon moves itself to", "animated obstacle PopTarget fires at x 5.3",
        "animated obstacle TwinTarget fires at x 5.3, its state name now Topple",
        "float driver TargetLink turns TwinTarget's parameter towards 1 at x 5.3",
        "trigger animation ScoreFlap plays Flip at x -79.8",
        "animation speed setter Windsock runs its 1 clips at speed 0.50"}},
      {"demo_works",
       {"window Press (WindowMover) opens", "window Conveyor (WindowConstantMover) opens",
        "window Convoy (FormationActivator) opens at x 211.8, 5 members riding",
        "window Cranes (SplineWindowObject) opens at x 388.3, 2 attached objects moving",
        "FixedStepTranslator Piston acts", "PositionFollower HookLamp acts",
        "LocalPositionFollower HookShadow acts", "height switch LampSwitch turns LowerLamps on at x 0.0",
        "height switch LampSwitch turns LowerLamps off at x 421.2, height 20.5",
        "audio switch Siren turns its light off with its sound at x 421.2",
        "StartBanner switches itself off at x 135.8 after 8.0 s", "PooledSpawner Embers acts",
        "ParticleHook Magnet acts", "ParticleEventListener SmokePuffs acts", "fog off at x 189.8",
        "fog on at x 259.8"}},
  };
  const std::vector<std::string> levels = CatalogueLevels();
  // A loop over few or no levels would pass without proving anything, so a shrunken catalogue has
  // to fail here.
  ASSERT_GE(levels.size(), 10u);
  for (const std::string& name : levels) {
    // A new folder per level keeps the saves of one ride out of the next, so the outcome does not
    // depend on the order of the list.
    TempDir data;
    auto [code, out] = RunPlayerProcess("--scene " + name + " --data-dir " + data.path());
    EXPECT_EQ(code, 0) << name << ": " << out;
    // The text after the name keeps similar names apart: ": phase 2" directly behind "demo" does
    // not match a line about demo_target. The same holds for " begins" below.
    const size_t loads = out.find("level load of " + name + ": phase 2");
    // If the load was not found, the search starts at npos and finds nothing, so the one assertion
    // below covers a missing load as well as a missing run.
    const size_t begins = out.find("run of " + name + " begins", loads);
    ASSERT_NE(begins, std::string::npos) << name << ": no run through the catalogue's load\n" << out;
    for (const char* line : {"run over", "result: time"})
      EXPECT_NE(out.find(line, begins), std::string::npos) << name << ": " << line << "\n" << out;
    // The run's end ends the session, well before the time limit of 90 s.
    EXPECT_EQ(out.find("2700 frames"), std::string::npos) << name << ": " << out;
    // Every level has a look of its own, which its run applies.
    EXPECT_NE(out.find("fog o", begins), std::string::npos) << name << ": no fog applied\n" << out;
    // A level without an entry in the table gets the shared checks only. To have a new level's
    // objects checked, add an entry under the exact name the catalogue uses.
    if (auto it = met.find(name); it != met.end()) {
      for (const std::string& line : it->second)
        EXPECT_NE(out.find(line, loads), std::string::npos) << name << ": " << line << "\n" << out;
    }
  }
}

// The particle framework's example scenes boot on their own, and the scripts that act without the pointer
// (movers, bursts, timed and target emitters, the settings they drive, the overlay) each act.
TEST(PlayerTest, TheParticleExampleScenesBootAndTheirScriptsAct) {
  // Maps a scene to lines its log must hold, in no set order. The counts of systems start with "in
  // ", so that "in 5 systems" is not satisfied by a log that says 15.
  const std::map<std::string, std::vector<std::string>> scenes = {
      {"particles_motion",
       {"RingBurstEmitter Rings acts", "WaveRotator Rings acts", "BurstEmitter Storm acts at 1.0 s",
        "CircularMover Storm acts", "BeamLengthByRaycast Beam acts", "PingPongMover BeamSource acts",
        "SplineOffsetPanel PathFlow acts", "PositionOscillator Drifter acts", "ExampleOverlay Overlay acts",
        "in 5 systems"}},
      {"particles_pointer", {"NoiseMover HandleDrift acts", "ExampleOverlay Overlay acts", "in 10 systems"}},
      {"particles_drivers",
       {"TimedParticleEmitter Beacons acts", "ParticleBurstSequence Countdown acts",
        "ParticleTargetEmitter Wake acts", "PingPongMover Walker acts", "in 10 systems"}},
  };
  for (const auto& [scene, lines] : scenes) {
    TempDir data;
    auto [code, out] = RunPlayerProcess("--scene " + scene + " --seconds 3 --data-dir " + data.path());
    EXPECT_EQ(code, 0) << scene << ": " << out;
    for (const std::string& line : lines)
      EXPECT_NE(out.find(line), std::string::npos) << scene << ": " << line << "\n" << out;
    EXPECT_EQ(out.find("warning"), std::string::npos) << scene << ": " << out;
    // The leading space makes this mean exactly zero: "120 particle steps" has a 2 before its 0
    // and does not match.
    EXPECT_EQ(out.find(" 0 particle steps"), std::string::npos) << scene << ": " << out;
  }
}

// The attract ride steers itself once a tap has started it: its driver takes the steering after a second of
// running and weaves the craft from side to side down to the finish, which ends the session.
TEST(PlayerTest, TheAttractRideSteersItselfToItsFinish) {
  TempDir data;
  auto [code, out] = RunPlayerProcess("--scene attract_ride --data-dir " + data.path());
  EXPECT_EQ(code, 0) << out;
  // The position moves from hit to hit, so the swings must alternate. The search for the last
  // "swings left" starts at the swing to the right, and the first swing to the left, which lies
  // before it, cannot be counted again.
  size_t at = 0;
  for (const char* line :
       {"auto-steer driver Autopilot takes the steering, holding right",
        "auto-steer driver Autopilot swings left at a drift of", "auto-steer driver Autopilot swings right",
        "auto-steer driver Autopilot swings left", "finish at", "run over"}) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << out;
  }
  // At the finish the viewer taps the cheer button: one item flies out of the craft and lands on the track.
  for (const char* line : {"auto-steer driver Autopilot drops Balloons back to its start",
                           "persistent object AttractMusic is kept across scene loads, the one published",
                           "tweened collectible Scatterer flies 1 copy out of the craft",
                           "tweened collectible Scatterer: 1 copy landed as pickups on the track"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Reaching 2700 frames would mean that the time limit ended the session and not the finish.
  EXPECT_EQ(out.find("2700 frames"), std::string::npos) << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
}

// The gallery is scrolled by the player's hands until its drag camera finishes by itself and hands over to
// the podium stage, where a tap places a copy where its ray hits, passed over by the stage, and the held
// pointer turns the zoom rig before the wheel zooms it.
TEST(PlayerTest, TheGalleryScrollsToItsPodiumWhereATapPlacesACopyAndTheRigTurnsAndZooms) {
  TempDir data;
  auto [code, out] = RunPlayerProcess("--scene gallery --seconds 30 --data-dir " + data.path());
  EXPECT_EQ(code, 0) << out;
  // Some of these lines stop in the middle of a number on purpose: "local x 24." accepts whatever
  // decimals the hand-over lands on, and "local x 2" accepts 2.4 as well as 21.0.
  size_t at = 0;
  for (const char* line : {"drag camera HallCamera sets off from local x",
                           "drag camera HallCamera begins its finish at local x 2",
                           "drag camera HallCamera hands over to its stage sequence at local x 24.",
                           "stage sequence Gallery shows stage 2 of 2 (Podium)",
                           "tap target PodiumFloor places Post(Clone) at 0.0, 0.0, 3.2",
                           "camera zoom PodiumRig turns its rig to yaw",
                           "camera zoom PodiumRig zooms its camera to a field of view of"}) {
    at = out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

// The presentation scene runs by itself: the intro, then a shot every 8 s from 15.5 s on, through all three
// and round to the first again.
TEST(PlayerTest, ThePresentationSceneChangesItsShotsByItself) {
  TempDir data;
  auto [code, out] = RunPlayerProcess("--scene tool_presentation --seconds 42 --data-dir " + data.path());
  EXPECT_EQ(code, 0) << out;
  // The expected times follow from the 8 s rhythm: 15.5, 23.5, 31.5 and 39.5, the last one being
  // the first shot again. The 42 s given above leave room for that fourth change. The lines end at
  // the decimal point, so a change may fall anywhere within its second.
  size_t at = 0;
  for (const char* line : {"shows shot 1 of 3: Fountain at 15.", "shows shot 2 of 3: Rising at 23.",
                           "shows shot 3 of 3: Swirl at 31.", "shows shot 1 of 3: Fountain at 39."}) {
    at = out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << out;
    // Leaves the loop at the first missing shot, since a search from npos would report all later
    // shots as missing too. Unlike a stopping assertion, this still lets the two checks below run.
    if (at == std::string::npos) break;
  }
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  EXPECT_EQ(out.find(" 0 particle steps"), std::string::npos) << out;
}

// Runs the same command twice on one data folder. The first run must find no bests and complete
// its objective; the second must print what the first one saved.
TEST(PlayerTest, TheSavedBestsLineTellsWhatEarlierRunsSaved) {
  TempDir data;
  const std::string args = "--scene demo_target --seconds 60 --data-dir " + data.path();
  auto [code, first] = RunPlayerProcess(args);
  ASSERT_EQ(code, 0) << first;
  EXPECT_NE(first.find("no saved bests of demo_target yet"), std::string::npos) << first;
  EXPECT_NE(first.find("objective completed at x"), std::string::npos) << first;
  auto [again, second] = RunPlayerProcess(args);
  ASSERT_EQ(again, 0) << second;
  // The colon tells the two forms of the line apart: "no saved bests of demo_target yet" has none
  // after the name. The distance is compared to one decimal, so a change to the ride or to the
  // level can move this number.
  EXPECT_NE(second.find("saved bests of demo_target: items 0, distance 750.1"), std::string::npos) << second;
  EXPECT_EQ(second.find("no saved bests"), std::string::npos) << second;
  EXPECT_NE(second.find(", stage 2"), std::string::npos) << second;
}

TEST(PlayerTest, ADamagedCoinSaveDoesNotStopLaterStarts) {
  TempDir data;
  // The length of 4 is needed because the bytes include zeros: built from the literal alone, the
  // string would end before the first zero and hold a single byte. Binary mode writes the bytes
  // unchanged.
  std::ofstream(data.file("stat_coins"), std::ios::binary) << std::string("\x7E\x00\x0A\x00", 4);
  // The first start meets the damaged file, and the second shows that what the first one left
  // behind does not stop the player either.
  for (int run = 0; run < 2; ++run) {
    // Long enough for the level's load, which reads the coins.
    auto [code, out] = RunPlayerProcess("--scene demo --seconds 3 --data-dir " + data.path());
    EXPECT_EQ(code, 0) << run << ": " << out;
    // The 90 frames are the full 3 s at 30 frames a second, so the session was not cut short.
    EXPECT_NE(out.find("90 frames"), std::string::npos) << run << ": " << out;
  }
  // The damaged save must still be there under a new name after both runs, not just be gone.
  EXPECT_TRUE(std::filesystem::exists(data.file("stat_coins.corrupt-1")));
}

TEST(PlayerTest, WithoutADataHomeItSaysWhereItWrites) {
  // Serves as the working folder, so the trackway-data folder that the player falls back to is
  // made in here and not in the folder the tests run from.
  TempDir cwd;
  // With HOME and XDG_DATA_HOME removed for this one process and no --data-dir given, the player
  // has to choose the place for its saves by itself.
  const std::string command =
      "cd " + cwd.path() + " && env -u HOME -u XDG_DATA_HOME " + TRACKWAY_PLAYER + " --seconds 1 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << out;
  const std::string line = "saved data goes to " + cwd.path() + "/trackway-data";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  // The first and the last hit are the same, so the line is printed once. Both would also be equal
  // if the line were missing, which the check above rules out.
  EXPECT_EQ(out.find("saved data goes to"), out.rfind("saved data goes to")) << out;
}

// Exit code 2 stands for input the player cannot work with, as opposed to the 0 of a finished
// session. Each case must also name its cause in the output.
TEST(PlayerTest, BadCommandLinesScenesAndFoldersExitWithTwo) {
  TempDir data;
  struct Case {
    const char* args;
    const char* says;
  };
  // The folder under /proc is chosen because nobody can create one there, not even root, so the
  // case also holds where the tests run as root.
  const Case cases[] = {
      {"--scene no_such_scene", "not found"},
      {"--seconds -1", "--seconds"},
      {"--bogus", "unknown option"},
      {"--data-dir /proc/trackway-cannot-write", "cannot be written"},
      {"--scene "
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "a"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       "aaaaaa"
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       "too long"},  // a name longer than a file name may be
  };
  for (const auto& c : cases) {
    std::string args = c.args;
    // Cases that do not test the data folder get a temporary one, so they write nothing into the
    // saves of whoever runs the tests. The case with a --data-dir of its own must keep it.
    if (args.find("--data-dir") == std::string::npos) args += " --data-dir " + data.path();
    auto [code, out] = RunPlayerProcess(args);
    EXPECT_EQ(code, 2) << c.args << ": " << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << ": " << out;
    // Limits the output to 12 lines, so that a bad command line is answered by a short message and
    // not by a long log.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n') <= 12, true) << out;
  }
}

// A copy of the player finds its content from where it lies, started from any folder: the installed layout's
// share/trackway beside its bin/; with no content there it stops with one error line and exit 2.
TEST(PlayerTest, APlayerCopiedElsewhereFindsTheContentBesideItOrSaysThereIsNone) {
  namespace fs = std::filesystem;
  // Three separate folders: root takes the installed layout, data the saves, and elsewhere is only
  // the folder to start from, so content cannot be found by way of the working folder.
  TempDir root, data, elsewhere;
  const fs::path bin = fs::path(root.path()) / "bin";
  fs::create_directories(bin);
  const fs::path player = bin / "trackway";
  // copy_file takes the permissions along with the contents, so the copy can be run.
  fs::copy_file(TRACKWAY_PLAYER, player);
  const std::string args = "--scene demo --seconds 1 --data-dir " + data.path();
  auto [none, error] = RunProgram(elsewhere.path(), player.string(), args);
  EXPECT_EQ(none, 2) << error;
  // The message must name both folders that were tried: share/trackway beside bin, and content
  // inside bin.
  EXPECT_NE(error.find("trackway: error: no content beside the player: neither " + root.path() +
                       "/share/trackway nor " + bin.string() + "/content is a folder"),
            std::string::npos)
      << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  // Only share is made as a folder; trackway inside it is a link to the real content, which spares
  // a copy. The link needs its parent to exist and its own name to be free.
  fs::create_directories(fs::path(root.path()) / "share");
  fs::create_directory_symlink(GameContentDir(), fs::path(root.path()) / "share/trackway");
  // The same command as before: the link is the only thing that changed, so it alone accounts for
  // the different result.
  auto [code, out] = RunProgram(elsewhere.path(), player.string(), args);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("30 frames, 1.00 simulated seconds"), std::string::npos) << out;
}

TEST(PlayerTest, MalformedSceneFileIsOneClearError) {
  TempDir data, content;
  std::filesystem::create_directories(content.path() + "/scenes");
  // The text breaks off with the list and an object still open. The stream is a temporary that
  // closes at the end of this statement, so the file is complete on disk before the player reads
  // it.
  std::ofstream(content.path() + "/scenes/broken.scene.json") << "{\"objects\": [ {";
  PlayerOptions options;
  options.scene = "broken";
  options.dataDir = data.path();
  options.contentDir = content.path();
  options.seconds = 0.5;
  ::testing::internal::CaptureStderr();
  // Runs in the test process, so a crash here would end the whole test program. The capture is
  // closed before the first check, so that a failure message is not swallowed by it.
  int code = RunPlayer(options);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("broken.scene.json: malformed JSON"), std::string::npos) << err;
}

// Runs the player on one scene of a content folder of its own; answers the exit code and the error output.
std::pair<int, std::string> RunOnContent(const TempDir& content, const std::string& scene) {
  // Lives until the function returns, which is long enough because RunPlayer has finished by then.
  TempDir data;
  PlayerOptions options;
  options.scene = scene;
  options.dataDir = data.path();
  options.contentDir = content.path();
  // Bounds the session to 15 frames in case a scene loads after all.
  options.seconds = 0.5;
  ::testing::internal::CaptureStderr();
  const int code = RunPlayer(options);
  return {code, ::testing::internal::GetCapturedStderr()};
}

TEST(PlayerTest, AScenePathThatIsNoRegularFileOrTooLargeIsOneClearError) {
  TempDir content;
  const std::string scenes = content.path() + "/scenes";
  // Makes the scenes folder too, as the parent of a folder that carries a scene file's name.
  std::filesystem::create_directories(scenes + "/folder.scene.json");
  // Opening a pipe for reading waits until somebody writes to it. Nobody does here, so a player
  // that opened the path before checking what it is would hang and not fail.
  ASSERT_EQ(::mkfifo((scenes + "/fifo.scene.json").c_str(), 0644), 0);
  {
    std::ofstream huge(scenes + "/huge.scene.json");  // sparse: 65 MiB of nothing
    // Seeking to the last position and writing one byte there gives a size of 65 x 1,048,576 =
    // 68,157,440 bytes, just above the limit of 67,108,864, while taking up hardly any disk space.
    // The block around the stream closes it, so the full size is in place before the player looks.
    huge.seekp((std::streamoff{65} << 20) - 1);
    huge.put(' ');
  }
  struct Case {
    const char* scene;
    const char* says;
  };
  for (const Case& c : {Case{"folder", "is a folder, not a file"}, Case{"fifo", "is not a regular file"},
                        Case{"huge", "larger than the limit of 64 MiB"}}) {
    auto [code, err] = RunOnContent(content, c.scene);
    EXPECT_EQ(code, 2) << c.scene << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.scene << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs the load under a tight limit on address space and expects an ordinary error exit. Left out
// under the address sanitizer, which reserves far more address space than such a limit allows.
TEST(PlayerTest, RunningOutOfMemoryWhileLoadingASceneIsOneErrorLine) {
  TempDir content;
  std::filesystem::create_directories(content.path() + "/scenes");
  {
    // About 40 MB of numbers: far more memory as parsed values than the limit below allows.
    std::ofstream big(content.path() + "/scenes/big.scene.json");
    big << R"({"objects": [], "filler": [)";
    // Four characters ten million times make 40 MB, which stays below the 64 MiB limit on scene
    // files, so the load is not refused for its size before memory runs short. The 20 million
    // numbers would have to fit into about 22 bytes each to stay within the 420 MB.
    for (int i = 0; i < 10'000'000; ++i) big << "1,2,";
    big << "3]}";
  }
  // The process's address space limited to what it uses now and 420 MB more, for this load only.
  size_t pages = 0;
  // The first number in statm is the size of the process's address space in pages, the same
  // quantity that RLIMIT_AS limits.
  std::ifstream("/proc/self/statm") >> pages;
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
  // Starts from a copy so that the hard limit stays as it was. Only the soft limit is lowered, and
  // a process may raise that again up to the hard one without special rights.
  rlimit tight = old;
  // With pages of 4096 bytes and 50,000 of them in use, the limit is 204,800,000 + 440,401,920 =
  // 645,201,920 bytes.
  tight.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{420} << 20);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
  // The limit holds for the test process itself, as the player runs inside it. The old limit comes
  // back straight after this call and before the checks, which need memory for their own messages.
  auto [code, err] = RunOnContent(content, "big");
  ::setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(code, 2) << err;
  EXPECT_NE(err.find("out of memory while loading the scene"), std::string::npos) << err;
}
#endif

// Asking for help is a success and exits with 0, while an unknown option exits with 2. A new
// option belongs in this list as well.
TEST(PlayerTest, HelpListsTheOptions) {
  auto [code, out] = RunPlayerProcess("--help");
  EXPECT_EQ(code, 0);
  for (const char* opt : {"--scene", "--seconds", "--data-dir", "--seed", "--realtime", "--help"})
    EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace trackway::testing
