// Save storage costs against floors measured in the same run:
//  - one save of an int into a file of N records, against writing the same number of bytes to a temporary
//    file and renaming it (the least any whole-image store can cost): ratio = save / floor; once in a folder
//    on the disk of the player's data folder (second argument 0), once in a RAM-backed folder (/dev/shm,
//    second argument 1), where no disk flush hides the work of the save itself;
//  - one load by tag of the last record, with the tag index against the plain scan: ratio = indexed / scan.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/bench_clock.h"
#include "platform/core/engine.h"
#include "platform/engine_areas.h"
#include "platform/storage/file_system.h"
#include "storage/save_kit.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;

// Where the player keeps its data by default (the user's data home), so the bench writes to that disk.
std::filesystem::path DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share";
  return std::filesystem::temp_directory_path();
}

enum class Disk { DataFolder = 0, Ram = 1 };

struct BenchEngine {
  std::string dir;
  std::unique_ptr<Engine> engine;
  explicit BenchEngine(Disk disk = Disk::DataFolder) {
    const std::filesystem::path base =
        disk == Disk::Ram && std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : DataHome();
    dir = (base / ("trackway-bench-storage-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    EngineOptions options;
    options.dataDir = dir;
    engine = std::make_unique<Engine>(options);
    InstallEngineAreas(*engine);
  }
  ~BenchEngine() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void FillFile(const std::string& file, int records) {
  SaveKit::Delete(file);
  for (int i = 0; i < records; ++i) SaveKit::Save(i, file + "?tag=record" + std::to_string(i));
}

void BM_SaveIntIntoFile(benchmark::State& state) {
  BenchEngine bench(static_cast<Disk>(state.range(1)));
  const int n = static_cast<int>(state.range(0));
  const std::string file = "bench.dat";
  FillFile(file, n);
  const std::string full = bench.dir + "/" + file;
  const std::string floorPath = bench.dir + "/floor.dat";
  double save = 0, floor = 0;
  int value = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    SaveKit::Save(++value, file + "?tag=record0");
    const auto t1 = Clock::now();
    const auto bytes = FileSystem::ReadAllBytes(full).value_or(std::vector<uint8_t>{});
    const auto t2 = Clock::now();
    FileSystem::WriteAllBytesAtomic(floorPath, bytes);  // temporary file, flush, rename
    const auto t3 = Clock::now();
    save += Seconds(t0, t1);
    floor += Seconds(t2, t3);
  }
  state.counters["save_us"] = benchmark::Counter(save * 1e6 / static_cast<double>(state.iterations()));
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(floor > 0 ? save / floor : 0);
}
BENCHMARK(BM_SaveIntIntoFile)
    ->ArgsProduct({{10, 100, 1000}, {static_cast<int>(Disk::DataFolder), static_cast<int>(Disk::Ram)}})
    ->ArgNames({"records", "ram"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_LoadByTag(benchmark::State& state) {
  BenchEngine bench;
  const int n = static_cast<int>(state.range(0));
  const std::string file = "load.dat";
  FillFile(file, n);
  const std::string id = file + "?tag=record0";  // saved first, so it stands last in the image
  double scan = 0, indexed = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    SaveKitTagIndex::Remove(bench.dir + "/" + file);
    const auto t0 = Clock::now();
    sum += SaveKit::Load<int32_t>(id);
    const auto t1 = Clock::now();
    SaveKit::BuildTagIndex(file);
    const auto t2 = Clock::now();
    sum += SaveKit::Load<int32_t>(id);
    const auto t3 = Clock::now();
    scan += Seconds(t0, t1);
    indexed += Seconds(t2, t3);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["scan_us"] = benchmark::Counter(scan * 1e6 / static_cast<double>(state.iterations()));
  state.counters["indexed_us"] = benchmark::Counter(indexed * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(scan > 0 ? indexed / scan : 0);
}
BENCHMARK(BM_LoadByTag)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace trackway
