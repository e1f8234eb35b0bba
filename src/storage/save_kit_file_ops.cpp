/*
 * Carries out existence tests, deletes, renames and listings for settings that already name a
 * location and a path, choosing between the file system, the player preferences and the read-only
 * resources. An operation on a tag goes through a reader or writer over the stored image, while
 * one without a tag acts on the file, folder or key itself. A folder passed to Delete has to get
 * past two refusals before it is removed, one judged by the identifier's text and one by the real
 * path. Untagged deletes and moves also drop the tag index entries of the paths they touch.
 */
#include "storage/save_kit_file_ops.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/file_system.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/resources.h"
#include "storage/save_kit_errors.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_tag_index.h"
#include "storage/save_kit_writer.h"

namespace trackway {

namespace cfg = storage_config;
namespace msg = storage_config::msg;
using storage_detail::LogError;

namespace {
// The reader and writer factories are given shared settings, so the caller's const reference is
// copied into a new object that the operation can hold on its own.
std::shared_ptr<SaveKitSettings> Copy(const SaveKitSettings& s) {
  return std::make_shared<SaveKitSettings>(s);
}

// Being noreturn, it needs no return after it in the caller; Delete and Rename call it before any
// other work, so a tag inside a resource is refused as well.
[[noreturn]] void RefuseReadOnly(const SaveKitSettings& s) {
  LogError(msg::kResourceReadOnly, s.Path.Identifier);
  throw SaveKitArgumentException(storage_detail::Format(msg::kResourceReadOnly, s.Path.Identifier));
}

// Both kinds of separator count, so "a/b\c.txt" gives "c.txt". A path without a separator comes
// back whole, and one that ends in a separator gives an empty string.
std::string LastComponent(const std::string& path) {
  const auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

// A relative folder identifier whose folder part is nothing ("", "./", ".//.") names the save folder itself.
bool NamesWholeSaveFolder(const SaveKitPath& path) {
  // Absolute folders are left to RefuseProtectedFolder, which compares locations and not the text
  // of the identifier.
  if (path.Kind != SaveKitPathKind::Folder || path.IsAbsolute) return false;
  // Lexical normalisation works on the text alone and never touches the disk: "a/.." becomes "."
  // and matches, while "saves/" keeps its name and does not.
  const std::string normal = std::filesystem::path(path.Directory).lexically_normal().generic_string();
  return normal.empty() || normal == "." || normal == "./";
}

// A refused delete: one error line, then the argument error with the same text.
[[noreturn]] void RefuseDelete(const std::string& line) {
  // The line is passed as an argument and not as the format, so braces in an identifier are
  // printed and not taken for placeholders.
  LogError("{}", line);
  throw SaveKitArgumentException(line);
}

namespace fs = std::filesystem;

// A folder path without a trailing separator ("/a/b/" is "/a/b"; the root stays "/").
fs::path WithoutTrailingSeparator(fs::path p) {
  // has_filename is false for a path that ends in a separator, and parent_path then drops just the
  // empty last component. An empty path equals its own root path and is returned unchanged.
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

// The forms a folder is compared in: absolute and normalised as written, and with its links resolved (a
// link inside the save folder may lead anywhere).
std::vector<fs::path> FolderForms(const std::string& folder) {
  std::vector<fs::path> forms;
  // With no forms there is nothing for AnyHolds to match, which is how an unknown home folder
  // comes to protect nothing.
  if (folder.empty()) return forms;
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  // If the absolute path cannot be worked out, the path as written takes its place, so a folder
  // that is not empty has at least one form.
  if (ec) absolute = folder;
  forms.push_back(WithoutTrailingSeparator(absolute.lexically_normal()));
  // weakly_canonical resolves links in the part of the path that exists and appends the rest as
  // text, so a folder that is not there yet still gets a second form. If it fails, the first form
  // stands alone.
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (!ec) forms.push_back(WithoutTrailingSeparator(resolved));
  return forms;
}

// Whether `inner` is `outer` or lies inside it, component by component.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  // Comparing components and not characters keeps "/data/saves2" from counting as inside
  // "/data/saves". With inner "/a/b/c" and outer "/a/b", the loop matches "/", "a" and "b" and
  // then outer ends, giving true; with the two swapped, inner runs out first and the answer is
  // false.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty last component of a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// One matching pair of forms is enough, so a folder is caught whether it holds the other as
// written or through a link.
bool AnyHolds(const std::vector<fs::path>& outer, const std::vector<fs::path>& inner) {
  for (const fs::path& o : outer)
    for (const fs::path& i : inner)
      if (IsSameOrInside(i, o)) return true;
  return false;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // getpwuid returns a record in static storage that a later call may overwrite, so its text is
  // copied into the returned string at once.
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

// A folder delete that would take the root, the home folder or the save folder with it is refused.
void RefuseProtectedFolder(const SaveKitPath& path) {
  std::string_view what;
  // The full path is tested, while the identifier is kept for the message, so the user sees the
  // text that was asked for.
  switch (SaveKitFileOps::ProtectedFolder(path.FullPath)) {
    case SaveKitProtectedFolder::None: return;
    case SaveKitProtectedFolder::Root: what = msg::kRootFolder; break;
    case SaveKitProtectedFolder::Home: what = msg::kHomeFolder; break;
    case SaveKitProtectedFolder::HoldsSaveFolder: what = msg::kFolderHoldingSaveFolder; break;
  }
  RefuseDelete(storage_detail::Format(msg::kDeleteProtectedFolder,
                                      storage_detail::PrintableText(path.Identifier), what));
}

// Whether the location holds an image that a tag delete or rename could rewrite.
bool HoldsImage(const SaveKitSettings& s) {
  // Delete and Rename ask this before they create a writer, so a missing key or file means there
  // is nothing to do and no new image is stored in its place.
  switch (s.Location) {
    case SaveKitLocation::PlayerPrefs: return PlayerPrefs::HasKey(s.Path.RelativePath);
    case SaveKitLocation::File:
      return s.Path.Kind != SaveKitPathKind::Url && FileSystem::FileExists(s.Path.FullPath);
    default: return false;
  }
}
}  // namespace

bool SaveKitFileOps::Exists(const SaveKitSettings& settings) {
  const SaveKitPath& path = settings.Path;
  switch (settings.Location) {
    case SaveKitLocation::PlayerPrefs:
      if (!path.HasTag()) return PlayerPrefs::HasKey(path.RelativePath);
      // The tag test needs a stored image to read, so a missing key answers false before a reader
      // is created.
      if (!PlayerPrefs::HasKey(path.RelativePath)) return false;
      return SaveKitReader::Create(Copy(settings))->TagExists(settings.tag());
    case SaveKitLocation::Resources: {
      // A wrong extension is logged but does not stop the lookup.
      if (path.Extension != cfg::kResourceExtension)
        LogError(msg::kResourceExtensionMismatch, cfg::kResourceExtension, path.Identifier);
      auto bytes = Resources::LoadBytes(path.ResourcesPath());
      if (!bytes) return false;
      if (!path.HasTag()) return true;
      // The bytes loaded above are scanned directly, which saves loading the resource a second
      // time for the tag.
      return TagExistsInBytes(settings.tag(), *bytes);
    }
    // The remaining locations are all handled as the file system. A URL answers false at once,
    // before its path can be tried as a local file.
    default:
      if (path.Kind == SaveKitPathKind::Url) return false;
      if (path.HasTag()) {
        if (!FileSystem::FileExists(path.FullPath)) return false;
        return SaveKitReader::Create(Copy(settings))->TagExists(settings.tag());
      }
      if (path.Kind == SaveKitPathKind::Folder) return FileSystem::DirectoryExists(path.FullDirectory());
      return FileSystem::FileExists(path.FullPath);
  }
}

SaveKitProtectedFolder SaveKitFileOps::ProtectedFolder(const std::string& folder,
                                                       const std::string& saveFolder,
                                                       const std::string& home) {
  const std::vector<fs::path> forms = FolderForms(folder);
  // The root is tested first because it also contains the home and save folders and would
  // otherwise be reported as Home.
  for (const fs::path& form : forms)
    if (form == form.root_path()) return SaveKitProtectedFolder::Root;
  // The folder to be deleted is the outer side: "/home" with the home "/home/user" gives Home,
  // while "/home/user/old" does not contain the home and goes on to the save folder test.
  if (AnyHolds(forms, FolderForms(home))) return SaveKitProtectedFolder::Home;
  if (AnyHolds(forms, FolderForms(saveFolder))) return SaveKitProtectedFolder::HoldsSaveFolder;
  return SaveKitProtectedFolder::None;
}

SaveKitProtectedFolder SaveKitFileOps::ProtectedFolder(const std::string& folder) {
  return ProtectedFolder(folder, SaveKitPath::DefaultFolder(), HomeFolder());
}

bool SaveKitFileOps::TagExistsInBytes(const std::string& tag, const std::vector<uint8_t>& bytes) {
  auto reader = SaveKitReader::Create(bytes, SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
  // The result is held in a local so that the reader can be reset before the method returns.
  const bool found = reader->ScanToTag(tag);
  reader->Reset();
  return found;
}

void SaveKitFileOps::Delete(const SaveKitSettings& settings) {
  if (settings.Location == SaveKitLocation::Resources) RefuseReadOnly(settings);
  if (settings.Path.HasTag()) {
    if (!HoldsImage(settings)) return;
    auto writer = SaveKitWriter::Create(Copy(settings));
    // No value is written between marking the tag and saving, so the image is stored again with
    // that tag's records left out.
    writer->MarkTag(settings.tag());
    writer->Save(true);
    return;
  }
  SaveKitTagIndex::Remove(settings.Path.FullPath);
  switch (settings.Location) {
    case SaveKitLocation::File:
      // This comes before the test of the real path, so an identifier such as "./" gets the
      // message about the whole save folder and not the general one for protected folders.
      if (NamesWholeSaveFolder(settings.Path))
        RefuseDelete(storage_detail::Format(msg::kDeleteWholeSaveFolder,
                                            storage_detail::PrintableText(settings.Path.Identifier)));
      // The test is for folders alone because their delete is recursive; a file delete takes just
      // the one file.
      if (settings.Path.Kind == SaveKitPathKind::Folder) RefuseProtectedFolder(settings.Path);
      DeleteFileOrFolder(settings);
      break;
    case SaveKitLocation::PlayerPrefs:
      // The preferences hold keys and no folders, so a folder identifier is logged and nothing is
      // deleted.
      if (settings.Path.Kind == SaveKitPathKind::Folder) {
        LogError(msg::kFolderAtPlayerPrefs, settings.Path.Identifier);
      } else if (settings.Path.Kind == SaveKitPathKind::File &&
                 PlayerPrefs::HasKey(settings.Path.RelativePath)) {
        PlayerPrefs::DeleteKey(settings.Path.RelativePath);
        // A failed write is raised as an error, so the caller does not take the deletion for
        // stored.
        if (!PlayerPrefs::Save()) throw IOError("the player preferences could not be written");
      }
      break;
    default: break;
  }
}

// Goes through Delete, so the refusals there hold for a plain identifier too.
void SaveKitFileOps::DeleteIdentifier(const std::string& identifier) {
  Delete(*SaveKitSettings::FromIdentifier(identifier));
}

// The refusals for protected folders are made in Delete before this call and are not repeated
// here. A missing folder is skipped, and a URL path does nothing.
void SaveKitFileOps::DeleteFileOrFolder(const SaveKitSettings& settings) {
  const SaveKitPath& path = settings.Path;
  if (path.Kind == SaveKitPathKind::Folder) {
    if (SaveKitDirectory::Exists(path.FullPath)) SaveKitDirectory::Delete(path.FullPath, true);
  } else if (path.Kind == SaveKitPathKind::File) {
    FileSystem::DeleteFile(path.FullPath);
  }
}

void SaveKitFileOps::Rename(const SaveKitSettings& settings, const SaveKitSettings& newSettings) {
  if (settings.Location == SaveKitLocation::Resources) RefuseReadOnly(settings);
  if (settings.Path.HasTag()) {
    if (!HoldsImage(settings)) return;
    auto writer = SaveKitWriter::Create(Copy(settings));
    // Only the tag is taken from the new settings; the image stays at its old location. When
    // RenameTag reports false, nothing is stored and the image stays as it was.
    if (writer->RenameTag(settings.tag(), newSettings.tag())) writer->stream().Store(true);
    return;
  }
  switch (settings.Location) {
    case SaveKitLocation::File: MoveFileOrFolder(settings, newSettings); break;
    case SaveKitLocation::PlayerPrefs: {
      if (settings.Path.Kind == SaveKitPathKind::Folder) {
        LogError(msg::kFolderAtPlayerPrefs, settings.Path.Identifier);
        break;
      }
      if (settings.Path.Kind != SaveKitPathKind::File || !PlayerPrefs::HasKey(settings.Path.RelativePath))
        break;
      // The text is read before the delete, and the delete comes before the set. Renaming a key to
      // its own name therefore keeps the value, which would be lost if the delete came last.
      const std::string text = PlayerPrefs::GetString(settings.Path.RelativePath);
      PlayerPrefs::DeleteKey(settings.Path.RelativePath);
      PlayerPrefs::SetString(newSettings.Path.RelativePath, text);
      if (!PlayerPrefs::Save()) throw IOError("the player preferences could not be written");
      // Both entries go once the save has succeeded: the old name no longer holds anything, and
      // the new one holds different data than before.
      SaveKitTagIndex::Remove(settings.Path.FullPath);
      SaveKitTagIndex::Remove(newSettings.Path.FullPath);
      break;
    }
    default: break;
  }
}

void SaveKitFileOps::MoveFileOrFolder(const SaveKitSettings& settings, const SaveKitSettings& newSettings) {
  const SaveKitPath& from = settings.Path;
  const SaveKitPath& to = newSettings.Path;
  if (from.Kind == SaveKitPathKind::Folder) {
    if (!SaveKitDirectory::Exists(from.FullPath)) return;
    SaveKitDirectory::Move(from.FullDirectory(), to.FullDirectory());
  } else if (from.Kind == SaveKitPathKind::File) {
    // A missing source returns before the target's folders are made, so a rename of nothing leaves
    // no trace.
    if (!FileSystem::FileExists(from.FullPath)) return;
    // The folders made for the target are remembered, so that a failed move can take them away
    // again.
    const auto created = FileSystem::CreateDirectoriesTracked(to.FullDirectory());
    try {
      FileSystem::MoveNoReplace(from.FullPath, to.FullPath);
    } catch (...) {
      // After the clean-up the same exception goes on to the caller, and the index entries below
      // stay untouched because the move did not happen.
      FileSystem::RemoveCreatedDirectories(created);
      throw;
    }
  } else {
    return;
  }
  SaveKitTagIndex::Remove(from.FullPath);
  SaveKitTagIndex::Remove(to.FullPath);
}

std::vector<std::string> SaveKitFileOps::GetFiles(const SaveKitSettings& settings) {
  return GetFiles(settings, std::string(cfg::kDefaultFilePattern));
}

namespace {
// Logs a location or path that does not suit a listing but does not stop it; GetFiles and
// GetFolders go on to read the directory, and one call may log both lines.
void CheckListing(const SaveKitSettings& settings) {
  if (settings.Location == SaveKitLocation::PlayerPrefs || settings.Location == SaveKitLocation::Resources)
    LogError(msg::kListingAtLocation, settings.Path.Identifier);
  if (settings.Path.Kind != SaveKitPathKind::Folder)
    LogError(msg::kListingNotFolder, settings.Path.Identifier);
}
}  // namespace

std::vector<std::string> SaveKitFileOps::GetFiles(const SaveKitSettings& settings,
                                                  const std::string& pattern) {
  CheckListing(settings);
  std::vector<std::string> names;
  // Entries are cut to bare names, so a caller has to join one to the folder again before opening
  // it.
  for (const auto& entry : SaveKitDirectory::GetFiles(settings.Path.FullDirectory(), pattern))
    names.push_back(LastComponent(entry));
  return names;
}

std::vector<std::string> SaveKitFileOps::GetFolders(const SaveKitSettings& settings) {
  CheckListing(settings);
  std::vector<std::string> names;
  for (const auto& entry : SaveKitDirectory::GetFolders(settings.Path.FullDirectory()))
    names.push_back(LastComponent(entry));
  return names;
}

// No existence test is made first, so the outcome for a missing image is whatever the reader does
// with it.
std::vector<std::string> SaveKitFileOps::GetTags(const SaveKitSettings& settings) {
  return SaveKitReader::Create(Copy(settings))->ReadTags();
}

void SaveKitFileOps::CreateDirectory(const std::string& path) { SaveKitDirectory::Create(path); }

}  // namespace trackway
