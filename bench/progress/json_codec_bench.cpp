// Reads and writes three documents with JsonCodec and, in the same iterations, with nlohmann::json and
// RapidJSON: the cloud progress document, a document of about 1 MB of mixed records, and a string-heavy one
// (long texts with escapes and non-ASCII characters). The counters ratio_vs_nlohmann and ratio_vs_rapidjson
// are JsonCodec's time divided by the other library's time on the same document (below 1 means JsonCodec is
// faster). Reading includes releasing the value read.

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "platform/bench_clock.h"
#include "progress/json_codec.h"

namespace trackway {
namespace {

using bench::Clock;
using bench::Seconds;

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

// Records of mixed values (integers, reals, short strings, flags, a small list and a nested object) until
// the written text passes 1 MB.
JsonValue MakeMegabyteDocument() {
  constexpr std::size_t kTargetBytes = 1u << 20;
  JsonList records;
  std::size_t bytes = 0;
  for (int i = 0; bytes < kTargetBytes; ++i) {
    JsonDictionary record;
    record.Set("id", i);
    record.Set("name", "entry_" + std::to_string(i));
    record.Set("x", 0.25 * i - 1000.0);
    record.Set("y", 1.0 / (i + 3));
    record.Set("active", i % 3 == 0);
    record.Set("count", std::int64_t{7919} * i);
    record.Set("tags", JsonList{"track", i % 2 == 0 ? "day" : "night", JsonValue()});
    record.Set("origin", JsonDictionary{{"level", i % 40}, {"gate", "gate_" + std::to_string(i % 9)}});
    bytes += JsonCodec::Serialize(record).size() + 1;
    records.push_back(std::move(record));
  }
  return records;
}

// Long texts: plain ASCII runs with line breaks, quotes, a backslash and accented and non-Latin characters.
JsonValue MakeStringHeavyDocument() {
  static constexpr const char* kWords[] = {
      "track",       "ridge",     "canyon",      "boost",      "caf\u00e9", "\"jump\"",
      "line\nbreak", "tab\tstop", "back\\slash", "se\u00f1al", "\u00fcber", "\u30c8\u30e9\u30c3\u30af",
      "gate",        "finish"};
  JsonList entries;
  for (int i = 0; i < 2000; ++i) {
    std::string title = "Entry " + std::to_string(i);
    std::string body;
    for (int w = 0; w < 40 + i % 60; ++w) {
      body += kWords[(i * 7 + w * 3) % std::size(kWords)];
      body += ' ';
    }
    // The words above are written as JSON escapes: read them once to get the characters they stand for.
    const JsonValue text = JsonCodec::Deserialize("\"" + body + "\"");
    entries.push_back(JsonDictionary{{"title", title}, {"body", text}, {"lang", i % 2 == 0 ? "en" : "ja"}});
  }
  return JsonDictionary{{"entries", std::move(entries)}};
}

const std::string& CloudText() {
  static const std::string text = JsonCodec::Serialize(MakeCloudDocument());
  return text;
}

const std::string& MegabyteText() {
  static const std::string text = JsonCodec::Serialize(MakeMegabyteDocument());
  return text;
}

// Written by RapidJSON, so non-ASCII characters stand as UTF-8 bytes rather than \u escapes.
const std::string& StringHeavyText() {
  static const std::string text = [] {
    const std::string escaped = JsonCodec::Serialize(MakeStringHeavyDocument());
    rapidjson::Document document;
    document.Parse(escaped.data(), escaped.size());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
  }();
  return text;
}

void ReportRatios(benchmark::State& state, const std::string& text, double codec, double nlohmann,
                  double rapid) {
  state.counters["ratio_vs_nlohmann"] = codec / nlohmann;
  state.counters["ratio_vs_rapidjson"] = codec / rapid;
  state.counters["codec_us"] = 1e6 * codec / static_cast<double>(state.iterations());
  state.counters["document_kb"] = static_cast<double>(text.size()) / 1024.0;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 3));
}

void BM_JsonCodecParse(benchmark::State& state, const std::string& (*document)()) {
  const std::string& text = document();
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
  ReportRatios(state, text, codec, nlohmann, rapid);
}
BENCHMARK_CAPTURE(BM_JsonCodecParse, cloud, &CloudText);
BENCHMARK_CAPTURE(BM_JsonCodecParse, megabyte, &MegabyteText);
BENCHMARK_CAPTURE(BM_JsonCodecParse, string_heavy, &StringHeavyText);

void BM_JsonCodecWrite(benchmark::State& state, const std::string& (*document)()) {
  const std::string& source = document();
  const JsonValue ours = JsonCodec::Deserialize(source);
  const nlohmann::json theirs = nlohmann::json::parse(source);
  rapidjson::Document rapidDocument;
  rapidDocument.Parse(source.data(), source.size());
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
  ReportRatios(state, source, codec, nlohmann, rapid);
}
BENCHMARK_CAPTURE(BM_JsonCodecWrite, cloud, &CloudText);
BENCHMARK_CAPTURE(BM_JsonCodecWrite, megabyte, &MegabyteText);
BENCHMARK_CAPTURE(BM_JsonCodecWrite, string_heavy, &StringHeavyText);

}  // namespace
}  // namespace trackway
