/*
 * Carries out the untemplated calls of the storage facade by making settings for one call and
 * passing them to a reader, a writer or the file operations. Overloads with and without a settings
 * argument meet in the Settings helper, and raw saves and appends of bytes, text or text assets
 * all end in StoreRaw. Nothing is kept here between calls, but the tag index is shared, so the
 * operations here that remove the save folder or set a damaged file aside also drop what the index
 * holds for them.
 */
#include "storage/save_kit.h"

#include "platform/storage/player_prefs.h"
#include "platform/storage/resources.h"
#include "storage/save_kit_tag_index.h"
#include "storage/save_kit_type_registry.h"

namespace trackway {

void SaveKit::Bootstrap() { SaveKitInit::RegisterAll(); }

namespace {
// Null means settings made from the identifier alone. Otherwise the caller's object is cloned, so
// it can be const and StoreRaw can change the result without the caller noticing.
std::shared_ptr<SaveKitSettings> Settings(const std::string& identifier, const SaveKitSettings* settings) {
  return settings ? settings->CloneWithIdentifier(identifier) : SaveKitSettings::FromIdentifier(identifier);
}

std::any LoadObjectWith(const std::shared_ptr<SaveKitSettings>& settings) {
  auto reader = SaveKitReader::Create(settings);
  // An empty location and a tag that the scan does not find both give an any without a value, so
  // absence is no exception here.
  if (reader->Length() < 1) return {};
  reader->Reset();
  if (!reader->ScanToTag(settings->tag())) return {};
  // ReadObject is given no tag: it reads from where ScanToTag left the reader, so nothing that
  // moves the reader may come between the two.
  return reader->ReadObject();
}

// Copies the characters one for one, with no terminator or length added: "ab" becomes two bytes,
// and a zero inside the text is kept.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
}  // namespace

std::any SaveKit::LoadObject(const std::string& identifier) {
  return LoadObjectWith(Settings(identifier, nullptr));
}
std::any SaveKit::LoadObject(const std::string& identifier, const SaveKitSettings& settings) {
  return LoadObjectWith(Settings(identifier, &settings));
}

SaveKitData SaveKit::LoadAll(const std::string& identifier) {
  // The reader is a temporary that lives until the result has been made and is released before the
  // caller goes on.
  return SaveKitReader::Create(Settings(identifier, nullptr))->ReadAll();
}
SaveKitData SaveKit::LoadAll(const std::string& identifier, const SaveKitSettings& settings) {
  return SaveKitReader::Create(Settings(identifier, &settings))->ReadAll();
}

std::vector<uint8_t> SaveKit::LoadRaw(const std::string& identifier) {
  return SaveKitReader::Create(Settings(identifier, nullptr))->ReadAllBytes();
}
std::vector<uint8_t> SaveKit::LoadRaw(const std::string& identifier, const SaveKitSettings& settings) {
  return SaveKitReader::Create(Settings(identifier, &settings))->ReadAllBytes();
}

void SaveKit::StoreRaw(const std::vector<uint8_t>& bytes, const std::shared_ptr<SaveKitSettings>& settings,
                       bool append) {
  // Appending is asked for through the settings, so the mode must be set before the writer is
  // created from them. A plain save leaves the mode as the settings carry it.
  if (append) settings->FileMode = 1;
  auto writer = SaveKitWriter::Create(settings);
  writer->WriteRaw(bytes);
  // Raw bytes are finished with the stream's own Store, where the typed saves call the writer's
  // Save. Without this call the bytes would only have been handed to the writer.
  writer->stream().Store();
}

void SaveKit::SaveRaw(const std::vector<uint8_t>& bytes, const std::string& id) {
  StoreRaw(bytes, Settings(id, nullptr), false);
}
void SaveKit::SaveRaw(const std::vector<uint8_t>& bytes, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(bytes, Settings(id, &s), false);
}
void SaveKit::SaveRaw(const std::string& text, const std::string& id) {
  StoreRaw(Bytes(text), Settings(id, nullptr), false);
}
void SaveKit::SaveRaw(const std::string& text, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(Bytes(text), Settings(id, &s), false);
}
void SaveKit::SaveRaw(const TextAsset& asset, const std::string& id) {
  StoreRaw(asset.bytes(), Settings(id, nullptr), false);
}
void SaveKit::SaveRaw(const TextAsset& asset, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(asset.bytes(), Settings(id, &s), false);
}
// No separator is added between the old bytes and the new, so a caller that appends lines must
// bring its own line breaks.
void SaveKit::AppendRaw(const std::vector<uint8_t>& bytes, const std::string& id) {
  StoreRaw(bytes, Settings(id, nullptr), true);
}
void SaveKit::AppendRaw(const std::vector<uint8_t>& bytes, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(bytes, Settings(id, &s), true);
}
void SaveKit::AppendRaw(const std::string& text, const std::string& id) {
  StoreRaw(Bytes(text), Settings(id, nullptr), true);
}
void SaveKit::AppendRaw(const std::string& text, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(Bytes(text), Settings(id, &s), true);
}
void SaveKit::AppendRaw(const TextAsset& asset, const std::string& id) {
  StoreRaw(asset.bytes(), Settings(id, nullptr), true);
}
void SaveKit::AppendRaw(const TextAsset& asset, const std::string& id, const SaveKitSettings& s) {
  StoreRaw(asset.bytes(), Settings(id, &s), true);
}

void SaveKit::BuildTagIndex(const std::string& identifier) {
  SaveKitReader::Create(Settings(identifier, nullptr))->BuildTagIndex();
}

bool SaveKit::Exists(const std::string& identifier) {
  return SaveKitFileOps::Exists(*Settings(identifier, nullptr));
}
bool SaveKit::ExistsWithSettings(const std::string& identifier, const SaveKitSettings& settings) {
  return SaveKitFileOps::Exists(*Settings(identifier, &settings));
}

void SaveKit::Delete(const std::string& identifier) {
  SaveKitFileOps::Delete(*Settings(identifier, nullptr));
}
void SaveKit::DeleteWithSettings(const std::string& identifier, const SaveKitSettings& settings) {
  SaveKitFileOps::Delete(*Settings(identifier, &settings));
}

void SaveKit::DeleteDefaultFolder() {
  // With the player prefs as default location there is no folder to remove. DeleteAll takes no
  // filter, so it is not limited to the entries of one identifier, and the function returns before
  // the folder steps.
  if (SaveKitDefaults::DefaultLocation() == SaveKitLocation::PlayerPrefs) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    return;
  }
  // The one way to remove the whole save folder: plain identifiers naming it are refused by Delete.
  const std::string folder = SaveKitPath::DefaultFolder();
  if (folder.empty()) return;  // no folder of its own on this platform, and never the file-system root
  // The index is emptied before the folder goes, and also when the folder does not exist, so that
  // no entry outlasts the file it describes.
  SaveKitTagIndex::RemoveAll();
  if (SaveKitDirectory::Exists(folder)) SaveKitDirectory::Delete(folder, true);
}

std::string SaveKit::KeepDamaged(const std::string& identifier) {
  auto settings = Settings(identifier, nullptr);
  // A location that is not a file answers an empty string at once, without opening a stream or
  // touching the index.
  if (settings->Path.Kind != SaveKitPathKind::File) return {};
  const std::string kept = SaveKitStream::Create(settings, true)->KeepDamagedImage();
  // The entry goes whatever KeepDamagedImage answered, since it may describe an image that is no
  // longer at this path. The path is the original one, not the name of the kept copy.
  SaveKitTagIndex::Remove(settings->Path.FullPath);
  return kept;
}

void SaveKit::Rename(const std::string& identifier, const std::string& newIdentifier) {
  SaveKitFileOps::Rename(*Settings(identifier, nullptr), *Settings(newIdentifier, nullptr));
}
void SaveKit::RenameWithSettings(const std::string& identifier, const std::string& newIdentifier,
                                 const SaveKitSettings& settings) {
  // Both identifiers are laid over the same settings, so the old and the new location can differ
  // only in what the identifiers themselves state.
  SaveKitFileOps::Rename(*Settings(identifier, &settings), *Settings(newIdentifier, &settings));
}

std::vector<std::string> SaveKit::GetFiles(const std::string& id) {
  return SaveKitFileOps::GetFiles(*Settings(id, nullptr));
}
std::vector<std::string> SaveKit::GetFiles(const std::string& id, const SaveKitSettings& s) {
  return SaveKitFileOps::GetFiles(*Settings(id, &s));
}
// A string as second argument is a pattern, a settings object is not. No overload takes both, so a
// search by pattern works with settings made from the identifier alone.
std::vector<std::string> SaveKit::GetFiles(const std::string& id, const std::string& pattern) {
  return SaveKitFileOps::GetFiles(*Settings(id, nullptr), pattern);
}
std::vector<std::string> SaveKit::GetFolders(const std::string& id) {
  return SaveKitFileOps::GetFolders(*Settings(id, nullptr));
}
std::vector<std::string> SaveKit::GetFolders(const std::string& id, const SaveKitSettings& s) {
  return SaveKitFileOps::GetFolders(*Settings(id, &s));
}
std::vector<std::string> SaveKit::GetTags(const std::string& id) {
  // The settings live only until this statement ends, here as in the other file operations, so the
  // callee may use the reference during the call but must not keep it.
  return SaveKitFileOps::GetTags(*Settings(id, nullptr));
}
std::vector<std::string> SaveKit::GetTags(const std::string& id, const SaveKitSettings& s) {
  return SaveKitFileOps::GetTags(*Settings(id, &s));
}

}  // namespace trackway
