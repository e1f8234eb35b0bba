#include "platform/storage/json_asset.h"

#include <filesystem>

#include "platform/core/content_file.h"
#include "platform/storage/file_system.h"
#include "platform/storage/resources.h"

namespace trackway {

std::optional<std::string> LocateJsonAsset(const std::string& path, std::string_view kind) {
  std::string suffix = std::string(".").append(kind).append(".json");
  auto file = Resources::Locate(path.ends_with(suffix) ? path : path + suffix);
  if (!file) file = Resources::Locate(path);
  return file;
}

std::optional<Json> ReadJsonFile(const std::string& file) {
  // Regular files up to the content size cap only: never a wait on a FIFO, never a huge read.
  auto text = ReadContentFile(file, nullptr);
  if (!text) return std::nullopt;
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

std::string JsonAssetName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  return name.substr(0, name.find('.'));
}

}  // namespace trackway
