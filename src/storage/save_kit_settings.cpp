/*
 * Turns the static defaults and an identifier string into the settings object of one storage call.
 * A new settings object copies the shared static defaults, and the first ones built also trigger
 * start-up registration. An identifier is then split at '?': the part before it becomes the path,
 * and the name=value pairs after it change the path's tag or the settings. The path is parsed into
 * a local object and moved into the settings only once parsing has succeeded, because parsing
 * still reads the tag of the path it will replace. Platform checks decide the default location,
 * the base folder and the form of the full path.
 */
#include "storage/save_kit_settings.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "storage/save_kit.h"
#include "storage/save_kit_errors.h"

namespace trackway {

namespace cfg = storage_config;
namespace msg = storage_config::msg;
using storage_detail::LogError;

namespace storage_detail {

// The Linux fallback belongs to none of the platform groups below, so without an engine the stored
// location applies and the configured Windows and Mac folders are passed over.
RuntimePlatform CurrentPlatform() {
  return Engine::CurrentOrNull() ? Application::platform() : RuntimePlatform::LinuxPlayer;
}

bool IsWebPlayer(RuntimePlatform p) {
  using P = RuntimePlatform;
  return p == P::WebGLPlayer || p == P::OSXWebPlayer || p == P::WindowsWebPlayer;
}
bool IsWindowsStorePlayer(RuntimePlatform p) {
  using P = RuntimePlatform;
  return p == P::WSAPlayerX86 || p == P::WSAPlayerX64 || p == P::WSAPlayerARM || p == P::WP8Player;
}
bool IsWindowsPlatform(RuntimePlatform p) {
  return p == RuntimePlatform::WindowsPlayer || p == RuntimePlatform::WindowsEditor;
}
bool IsMacPlatform(RuntimePlatform p) {
  return p == RuntimePlatform::OSXPlayer || p == RuntimePlatform::OSXEditor;
}

// Only A to Z change, whatever the locale; the bytes of multi-byte characters pass through
// untouched.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace storage_detail

// ---------------------------------------------------------------------------------------------------------
// Defaults

SaveKitLocation SaveKitDefaults::DefaultLocation() {
  // The web check comes first, so on a web player a location stored with SetDefaultLocation has no
  // effect here.
  if (storage_detail::IsWebPlayer(storage_detail::CurrentPlatform())) return SaveKitLocation::PlayerPrefs;
  return location;
}

void SaveKitDefaults::SetDefaultLocation(SaveKitLocation value) { location = value; }

// The quoted names are the keys of the scene data, so they have to stay in step with it. Values
// land in the component's own copy and reach the statics only through Awake.
void SaveKitDefaults::Reflect(Fields& f) {
  Super::Reflect(f);
  f("BufferMode", values.bufferMode);
  f("WindowsFolder", values.windowsFolder);
  f("MacFolder", values.macFolder);
  f("Encrypt", values.encrypt);
  f("Password", values.password);
  f("EncryptionType", values.encryptionType);
  f("WebUsername", values.webUsername);
  f("WebPassword", values.webPassword);
  f("BufferSize", values.bufferSize);
}

// Location is not an inspector value: it is set again from the platform, which replaces one chosen
// earlier. webFilename and webAllowPlainHttp have no inspector field either and keep their current
// values.
void SaveKitDefaults::CopyInspectorValues(const Inspector& v) {
  SetDefaultLocation(storage_detail::IsWebPlayer(storage_detail::CurrentPlatform())
                         ? SaveKitLocation::PlayerPrefs
                         : SaveKitLocation::File);
  bufferMode = v.bufferMode;
  windowsFolder = v.windowsFolder;
  macFolder = v.macFolder;
  encrypt = v.encrypt;
  password = v.password;
  encryptionType = v.encryptionType;
  webUsername = v.webUsername;
  webPassword = v.webPassword;
  bufferSize = v.bufferSize;
}

// Repeats the initialisers of the static members in the header; a new default needs adding in both
// places. The values held by component instances stay as they are.
void SaveKitDefaults::Reset() {
  location = SaveKitLocation::File;
  bufferMode = 0;
  windowsFolder.clear();
  macFolder.clear();
  encrypt = false;
  password = std::string(cfg::kDefaultPassword);
  encryptionType = 0;
  webUsername = std::string(cfg::kDefaultWebUsername);
  webPassword = std::string(cfg::kDefaultWebPassword);
  webFilename = std::string(cfg::kDefaultWebFilename);
  webAllowPlainHttp = false;
  bufferSize = cfg::kDefaultBufferSize;
}

// ---------------------------------------------------------------------------------------------------------
// Settings

namespace {
// Leaves out BufferSize, which the constructor and Clone handle themselves. Path, FileMode and the
// mesh flags are not touched either and keep their member initialisers.
void CopyStartDefaults(SaveKitSettings& s) {
  s.Location = SaveKitDefaults::DefaultLocation();
  s.BufferMode = SaveKitDefaults::bufferMode;
  s.Encrypt = SaveKitDefaults::encrypt;
  s.Password = SaveKitDefaults::password;
  s.EncryptionType = SaveKitDefaults::encryptionType;
  s.WebUsername = SaveKitDefaults::webUsername;
  s.WebPassword = SaveKitDefaults::webPassword;
  s.WebFilename = SaveKitDefaults::webFilename;
  s.WebAllowPlainHttp = SaveKitDefaults::webAllowPlainHttp;
}
}  // namespace

SaveKitSettings::SaveKitSettings() {
  CopyStartDefaults(*this);
  BufferSize = SaveKitDefaults::bufferSize;
  // Start-up may change the defaults, so they are copied a second time after it. BufferSize is not
  // read again and keeps the value from before. Settings constructed while Initialised is still
  // false enter this branch too.
  if (!SaveKit::Initialised) {
    SaveKit::Bootstrap();
    CopyStartDefaults(*this);
  }
}

// Assigned after the delegated constructor, so the argument wins over the default location,
// including the PlayerPrefs choice on web players.
SaveKitSettings::SaveKitSettings(SaveKitLocation location) : SaveKitSettings() { Location = location; }

// An empty identifier leaves the path as WithoutIdentifier made it, so the result names the
// default folder and has values, unlike the path of plain new settings.
std::shared_ptr<SaveKitSettings> SaveKitSettings::FromIdentifier(const std::string& identifier) {
  auto s = std::make_shared<SaveKitSettings>();
  SaveKitPath path = SaveKitPath::WithoutIdentifier();
  path.Parse(identifier, *s, true);
  s->Path = std::move(path);
  return s;
}

std::shared_ptr<SaveKitSettings> SaveKitSettings::CreateDefault() {
  return std::make_shared<SaveKitSettings>();
}

std::shared_ptr<SaveKitSettings> SaveKitSettings::CtorWithLocation(SaveKitLocation location) {
  return std::make_shared<SaveKitSettings>(location);
}

// The copy constructor does the work, so neither the defaults nor start-up registration run here;
// the path and its tag are copied along.
std::shared_ptr<SaveKitSettings> SaveKitSettings::Clone() const {
  auto copy = std::make_shared<SaveKitSettings>(*this);
  copy->BufferSize = SaveKitDefaults::bufferSize;
  return copy;
}

// The clone still holds the old path while Parse runs, so the old tag carries over unless the new
// identifier gives its own. This object is not changed, even when Parse throws.
std::shared_ptr<SaveKitSettings> SaveKitSettings::CloneWithIdentifier(const std::string& identifier) const {
  auto copy = Clone();
  SaveKitPath path = SaveKitPath::WithoutIdentifier();
  path.Parse(identifier, *copy, true);
  copy->Path = std::move(path);
  return copy;
}

// The count goes first, then seven flags in a fixed order that MeshFlagsFromBytes shares. With the
// default count and everything set but colours the result is 7,1,1,1,1,1,1,0.
std::array<uint8_t, 8> SaveKitSettings::MeshFlagsToBytes() const {
  auto b = [](bool v) { return static_cast<uint8_t>(v ? 1 : 0); };
  return {MeshFlagCount,   b(SaveNormals),   b(SaveUV),       b(SaveUV2),
          b(SaveTangents), b(SaveSubmeshes), b(SaveSkinning), b(SaveColors)};
}

// Expects the bytes after the count, so bytes[0] is the normals flag. Fewer than four change
// nothing; with exactly four, submeshes, skinning and colours keep their current values; bytes
// past the seventh are ignored.
void SaveKitSettings::MeshFlagsFromBytes(const uint8_t* bytes, size_t count) {
  if (count < 4) return;
  SaveNormals = bytes[0] != 0;
  SaveUV = bytes[1] != 0;
  SaveUV2 = bytes[2] != 0;
  SaveTangents = bytes[3] != 0;
  if (count > 4) SaveSubmeshes = bytes[4] != 0;
  if (count > 5) SaveSkinning = bytes[5] != 0;
  if (count > 6) SaveColors = bytes[6] != 0;
}

bool SaveKitSettings::IsImageExtension() const {
  // Extension keeps its leading dot, so a table entry matches only if it has the dot and is in
  // lower case.
  const std::string ext = storage_detail::AsciiLower(Path.Extension);
  return std::any_of(cfg::kImageExtensions.begin(), cfg::kImageExtensions.end(),
                     [&](std::string_view e) { return ext == e; });
}

// ---------------------------------------------------------------------------------------------------------
// Paths

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Gives one piece more than there are delimiters, so the result is never empty and pieces[0]
// always exists. Empty pieces are kept: "a//b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, auto isDelimiter) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (isDelimiter(c))
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  return pieces;
}

// Directory part as the runtime's path functions give it: everything before the last separator, without
// trailing separators (the root stays "/").
std::string DirectoryName(const std::string& location) {
  const auto pos = location.find_last_of("/\\");
  if (pos == std::string::npos) return {};
  std::string dir = location.substr(0, pos);
  while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
  // The only separator was the first character: "/x" gives "/", not an empty directory.
  if (dir.empty()) return location.substr(0, 1);
  return dir;
}

std::string FileNamePart(const std::string& location) {
  const auto pos = location.find_last_of("/\\");
  return pos == std::string::npos ? location : location.substr(pos + 1);
}

// A NUL byte would cut the path short where the system reads it ("..\0/" names the parent folder), and
// other control characters make names that cannot be shown or typed.
bool HasControlCharacter(const std::string& location) {
  // The cast matters where char is signed: without it, bytes from 0x80 up, as in UTF-8 names,
  // would count as negative and be rejected.
  return std::any_of(location.begin(), location.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Compares whole parts between separators of either kind, so "a/../b" is caught while "a..b" is an
// ordinary name.
bool RefersOutside(const std::string& location) {
  for (const auto& part : Split(location, IsSeparator))
    if (part == "..") return true;
  return false;
}

// Matches the words exactly as written, with no change of case; on any other text the flag keeps
// its value and the caller is told by the false result.
bool ParseFlag(const std::string& value, bool& flag) {
  if (value == cfg::kFalseWord) {
    flag = false;
    return true;
  }
  if (value == cfg::kTrueWord) {
    flag = true;
    return true;
  }
  return false;
}
}  // namespace

SaveKitPath SaveKitPath::WithoutIdentifier() {
  SaveKitPath p;
  p.BaseFolder = DefaultFolder();
  p.RelativePath = p.BaseFolder;
  p.FullPath = p.BaseFolder;
  p.Kind = SaveKitPathKind::Folder;
  p.IsAbsolute = false;
  p.hasValues = true;
  return p;
}

bool SaveKitPath::IsAbsolutePath(const std::string& text) {
  // Absolute as this platform's file system sees it: only a leading '/'. Drive forms ("C:/x") and a leading
  // backslash are ordinary names here and stay under the save folder.
  return !text.empty() && text[0] == '/';
}

bool SaveKitPath::IsUrl(const std::string& text) {
  auto startsWith = [&](std::string_view scheme) {
    if (text.size() < scheme.size()) return false;
    return storage_detail::AsciiLower(text.substr(0, scheme.size())) == scheme;
  };
  if (text.size() >= 6 && startsWith("http:")) return true;
  return text.size() >= 7 && startsWith("https:");
}

bool SaveKitPath::IsFolderPath(const std::string& text) { return !text.empty() && IsSeparator(text.back()); }

SaveKitPathKind SaveKitPath::GetKind(const std::string& text) {
  if (IsUrl(text)) return SaveKitPathKind::Url;
  if (IsFolderPath(text)) return SaveKitPathKind::Folder;
  return SaveKitPathKind::File;
}

std::string SaveKitPath::DefaultFolder() {
  const RuntimePlatform platform = storage_detail::CurrentPlatform();
  if (storage_detail::IsWindowsStorePlayer(platform)) return {};
  // A configured folder counts only when it is not empty and the platform, player or editor, is
  // its own.
  if (!SaveKitDefaults::windowsFolder.empty() && storage_detail::IsWindowsPlatform(platform))
    return SaveKitDefaults::windowsFolder;
  if (!SaveKitDefaults::macFolder.empty() && storage_detail::IsMacPlatform(platform))
    return SaveKitDefaults::macFolder;
  // Asked each time rather than cached: the data folder is the running engine's, and tests restart engines.
  return Application::persistentDataPath();
}

std::string SaveKitPath::FullDirectory() const {
  if (IsAbsolute) return Directory;
  if (!Directory.empty()) return BaseFolder + std::string(cfg::kSeparator) + Directory;
  return BaseFolder;
}

// Leaves out the extension and strips slashes from both ends, so a directory "/a" yields a name
// starting with "a". A joined text of nothing but slashes gives an empty string.
std::string SaveKitPath::ResourcesPath() const {
  if (Directory.empty()) return FileName;
  std::string joined = Directory + std::string(cfg::kSeparator) + FileName;
  const auto first = joined.find_first_not_of('/');
  if (first == std::string::npos) return {};
  const auto last = joined.find_last_not_of('/');
  return joined.substr(first, last - first + 1);
}

// A URL ignores the mode and gives its full text; for other kinds an unknown mode gives an empty
// string.
std::string SaveKitPath::GetPath(int mode) const {
  if (Kind == SaveKitPathKind::Url || mode == storage_config::kPathFull) return FullPath;
  if (mode == storage_config::kPathRelative) return RelativePath;
  return {};
}

// Fills the path first and applies parameters last, so a problem among the parameters is logged
// but the path stands. An empty identifier changes nothing.
void SaveKitPath::Parse(const std::string& identifier, SaveKitSettings& settings, bool applyParameters) {
  if (identifier.empty()) return;
  const std::vector<std::string> pieces = Split(identifier, [](char c) { return c == '?'; });
  const std::string& location = pieces[0];
  if (location.empty()) throw SaveKitArgumentException(std::string(msg::kEmptyLocationPart));
  if (HasControlCharacter(location))
    throw SaveKitArgumentException(
        storage_detail::Format(msg::kControlCharacterInLocation, storage_detail::PrintableText(location)));

  IsAbsolute = IsAbsolutePath(identifier);
  Identifier = identifier;
  BaseFolder = IsAbsolute ? std::string() : DefaultFolder();
  Kind = GetKind(location);
  // Only relative identifiers are held to the base folder; absolute paths and URLs may contain
  // "..". By this point some members are already set, so a path whose Parse threw should not be
  // used.
  if (Kind != SaveKitPathKind::Url && !IsAbsolute && RefersOutside(location))
    throw SaveKitArgumentException(storage_detail::Format(msg::kOutsideSaveFolder, location));

  Directory = DirectoryName(location);
  if (Kind == SaveKitPathKind::Folder) {
    // "saves/" names the folder "saves": the directory is the whole text without its trailing separator.
    FileName.clear();
    Extension.clear();
  } else {
    const std::string name = FileNamePart(location);
    const auto dot = name.find_last_of('.');
    // "a.b.txt" splits into "a.b" and ".txt", and ".cfg" into an empty name and ".cfg". A trailing
    // dot belongs to neither part: "name." gives "name" and no extension.
    if (dot == std::string::npos || dot + 1 == name.size()) {
      FileName = dot == std::string::npos ? name : name.substr(0, dot);
      Extension.clear();
    } else {
      FileName = name.substr(0, dot);
      Extension = name.substr(dot);
    }
  }

  const std::string sep(cfg::kSeparator);
  // Empty for a folder, so the joined paths below end in the separator.
  const std::string leaf = FileName + Extension;
  if (Kind == SaveKitPathKind::Url)
    FullPath = location;
  else if (storage_detail::IsWindowsStorePlayer(storage_detail::CurrentPlatform()))
    FullPath = leaf;
  else if (IsAbsolute)
    FullPath = location;
  else if (!Directory.empty())
    FullPath = BaseFolder + sep + Directory + sep + leaf;
  else
    FullPath = BaseFolder + sep + leaf;
  RelativePath = Directory.empty() ? leaf : Directory + sep + leaf;
  // Has to come before the parameters, so that a tag given in the identifier replaces the
  // inherited one.
  Tag = settings.Path.Tag;  // empty when the settings have no path yet
  hasValues = true;

  if (pieces.size() == 1) return;
  if (pieces.size() > 2) {
    LogError(msg::kTwoQuestionMarks);
    return;
  }
  // Names and values alternate: "tag=x&encrypt=y" becomes tag, x, encrypt, y. Since both
  // characters split alike, a value cannot contain '=' or '&'.
  const std::vector<std::string> params = Split(pieces[1], [](char c) { return c == '=' || c == '&'; });
  if (!applyParameters) return;
  // Pairs apply from left to right, so a later valid value replaces an earlier one. An odd count
  // leaves the last piece without a partner; the pairs before it still take effect.
  for (size_t i = 0; i + 1 < params.size(); i += 2) ApplyParameter(params[i], params[i + 1], settings);
  if (params.size() % 2 == 1) LogError(msg::kParameterWithoutValue, params.back());
}

void SaveKitPath::ApplyParameter(const std::string& rawName, const std::string& value,
                                 SaveKitSettings& settings) {
  // Only the name is lowered, so table names must be in lower case to be found; values are used as
  // written.
  const std::string name = storage_detail::AsciiLower(rawName);
  const auto it = std::find_if(cfg::kParameterNames.begin(), cfg::kParameterNames.end(),
                               [&](const auto& p) { return p.name == name; });
  if (it == cfg::kParameterNames.end()) {
    LogError(msg::kUnknownParameter, name);
    return;
  }
  auto flag = [&](bool& target) {
    if (!ParseFlag(value, target)) LogError(msg::kBadFlagValue, name, value);
  };
  switch (it->kind) {
    case cfg::ParameterKind::Tag: Tag = value; break;
    case cfg::ParameterKind::Encrypt: flag(settings.Encrypt); break;
    case cfg::ParameterKind::EncryptionType: {
      const auto w = std::find_if(cfg::kEncryptionTypeWords.begin(), cfg::kEncryptionTypeWords.end(),
                                  [&](const auto& v) { return v.word == value; });
      if (w == cfg::kEncryptionTypeWords.end())
        LogError(msg::kBadEncryptionType, name);
      else
        settings.EncryptionType = w->value;
      break;
    }
    case cfg::ParameterKind::Location: {
      const auto w = std::find_if(cfg::kLocationWords.begin(), cfg::kLocationWords.end(),
                                  [&](const auto& v) { return v.word == value; });
      if (w == cfg::kLocationWords.end())
        LogError(msg::kBadLocation, name, value);
      else
        settings.Location = static_cast<SaveKitLocation>(w->value);
      break;
    }
    case cfg::ParameterKind::Password: settings.Password = value; break;
    case cfg::ParameterKind::WebUsername: settings.WebUsername = value; break;
    case cfg::ParameterKind::WebPassword: settings.WebPassword = value; break;
    case cfg::ParameterKind::WebFilename: settings.WebFilename = value; break;
    case cfg::ParameterKind::SaveNormals: flag(settings.SaveNormals); break;
    case cfg::ParameterKind::SaveUV: flag(settings.SaveUV); break;
    case cfg::ParameterKind::SaveUV2: flag(settings.SaveUV2); break;
    case cfg::ParameterKind::SaveTangents: flag(settings.SaveTangents); break;
    // A known name without effect; having its own kind keeps it from being logged as unknown.
    case cfg::ParameterKind::Ignored: break;
  }
}

}  // namespace trackway
