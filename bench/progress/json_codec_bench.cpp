// Reads and writes a cloud-sized progress document with JsonCodec and, in the same iterations, with
// nlohmann::json and RapidJSON. The counters ratio_vs_nlohmann and ratio_vs_rapidjson are JsonCodec's time
// divided by the other library's time on the same document (below 1 means JsonCodec is faster).

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "progress/json_codec.h"

namespace trackway {
namespace {

using Clock = std::chrono::steady_clock;

// 100 level records of twelve numbers and a flag, the 25 statistics, 200 item flags and the last level.
JsonValue MakeCloudDocument() {
  JsonDictionary levels;
  for (int level = 0; level < 100; ++level) {
    JsonDictionary record;
    record.Set("Unlocked", level % 3 != 0);
    record.Set("Stage", level % 7);
    record.Set("BestCount", level * 13);
    record.Set("BestCoins", level * 41 + 5);
    record.Set("BestTime", 30.5f + static_cast<float>(level) * 0.37f);
    record.Set("BestDistance", 4800.25 + level * 97.125);
    record.Set("Crashes", level % 5 - 1);
    record.Set("Stars", level % 4);
    record.Set("Attempts", 1000 + level);
    record.Set("Score", std::int64_t{123456789} * level);
    record.Set("Boosts", level * 2);
    record.Set("Checkpoints", level % 9);
    record.Set("Rating", 0.1 * level);
    levels.Set("Level_" + std::to_string(level), std::move(record));
  }
  JsonDictionary statistics;
  for (int i = 0; i < 25; ++i) {
    if (i % 3 == 0) {
      statistics.Set("Statistic" + std::to_string(i), 1234.5f * static_cast<float>(i));
    } else {
      statistics.Set("Statistic" + std::to_string(i), i * 98765);
    }
  }
  JsonDictionary items;
  for (int i = 0; i < 200; ++i) {
    items.Set("item_" + std::to_string(i), i % 2 == 0);
  }
  JsonDictionary root;
  root.Set("levels", std::move(levels));
  root.Set("pickups", JsonDictionary{{"gate_1", true}, {"gate_2", false}});
  root.Set("statistics", std::move(statistics));
  root.Set("last_level", "Level_42");
  root.Set("items", std::move(items));
  return root;
}

const std::string& CloudText() {
  static const std::string text = JsonCodec::Serialize(MakeCloudDocument());
  return text;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void ReportRatios(benchmark::State& state, double codec, double nlohmann, double rapid) {
  state.counters["ratio_vs_nlohmann"] = codec / nlohmann;
  state.counters["ratio_vs_rapidjson"] = codec / rapid;
  state.counters["codec_us"] = 1e6 * codec / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CloudText().size() * 3));
}

void BM_JsonCodecParse(benchmark::State& state) {
  const std::string& text = CloudText();
  double codec = 0, nlohmann = 0, rapid = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      JsonValue value = JsonCodec::Deserialize(text);
      benchmark::DoNotOptimize(value);
    }
    const auto t1 = Clock::now();
    {
      nlohmann::json value = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(value);
    }
    const auto t2 = Clock::now();
    {
      rapidjson::Document value;
      value.Parse(text.data(), text.size());
      benchmark::DoNotOptimize(value);
    }
    const auto t3 = Clock::now();
    codec += Seconds(t0, t1);
    nlohmann += Seconds(t1, t2);
    rapid += Seconds(t2, t3);
  }
  ReportRatios(state, codec, nlohmann, rapid);
}
BENCHMARK(BM_JsonCodecParse);

void BM_JsonCodecWrite(benchmark::State& state) {
  const JsonValue ours = JsonCodec::Deserialize(CloudText());
  const nlohmann::json theirs = nlohmann::json::parse(CloudText());
  rapidjson::Document rapidDocument;
  rapidDocument.Parse(CloudText().data(), CloudText().size());
  double codec = 0, nlohmann = 0, rapid = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    {
      std::string text = JsonCodec::Serialize(ours);
      benchmark::DoNotOptimize(text);
    }
    const auto t1 = Clock::now();
    {
      std::string text = theirs.dump();
      benchmark::DoNotOptimize(text);
    }
    const auto t2 = Clock::now();
    {
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      rapidDocument.Accept(writer);
      benchmark::DoNotOptimize(buffer.GetString());
    }
    const auto t3 = Clock::now();
    codec += Seconds(t0, t1);
    nlohmann += Seconds(t1, t2);
    rapid += Seconds(t2, t3);
  }
  ReportRatios(state, codec, nlohmann, rapid);
}
BENCHMARK(BM_JsonCodecWrite);

}  // namespace
}  // namespace trackway
