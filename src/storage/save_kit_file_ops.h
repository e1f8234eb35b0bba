#pragma once
// The work behind the facade's existence tests, deletes, renames and listings, on ready settings.
#include <cstdint>
#include <string>
#include <vector>

#include "storage/save_kit_settings.h"

namespace trackway {

// Why a folder may not be deleted with everything in it.
enum class SaveKitProtectedFolder {
  None,            // an ordinary folder
  Root,            // the file-system root
  Home,            // the user's home folder
  HoldsSaveFolder  // the save folder itself or a folder that holds it
};

class SaveKitFileOps {
 public:
  // Whether the file, key, resource or folder exists; with a tag, whether it holds a record of that tag.
  static bool Exists(const SaveKitSettings& settings);
  // With a tag, the image is stored again without that tag's records; without one, the file, folder or key
  // goes. Nothing is created where nothing exists. The resources are read-only (SaveKitArgumentException).
  static void Delete(const SaveKitSettings& settings);
  static void DeleteIdentifier(const std::string& identifier);
  static void DeleteFileOrFolder(const SaveKitSettings& settings);
  // Whether a recursive delete of the folder would take the root, the home folder or the save folder with
  // it. Paths are compared in their normal form and, where they exist, with their links resolved; an empty
  // home or save folder protects nothing of its own.
  static SaveKitProtectedFolder ProtectedFolder(const std::string& folder, const std::string& saveFolder,
                                                const std::string& home);
  // The same for this process: its save folder and the home folder of its user.
  static SaveKitProtectedFolder ProtectedFolder(const std::string& folder);
  static bool TagExistsInBytes(const std::string& tag, const std::vector<uint8_t>& bytes);
  // With a tag, renames that record; without one, moves the file, folder or key. Nothing is created when the
  // old one does not exist.
  static void Rename(const SaveKitSettings& settings, const SaveKitSettings& newSettings);
  static void MoveFileOrFolder(const SaveKitSettings& settings, const SaveKitSettings& newSettings);
  static std::vector<std::string> GetFiles(const SaveKitSettings& settings);
  static std::vector<std::string> GetFiles(const SaveKitSettings& settings, const std::string& pattern);
  static std::vector<std::string> GetFolders(const SaveKitSettings& settings);
  static std::vector<std::string> GetTags(const SaveKitSettings& settings);
  static void CreateDirectory(const std::string& path);
};

}  // namespace trackway
