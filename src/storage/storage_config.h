#pragma once
// Every name and fixed text of the save storage that is ours to choose: identifier parameters and their
// value words, path literals, default settings, and the texts of its log lines and errors. Files written
// earlier depend on the parameter names and the literals, so change them only with care.
#include <array>
#include <cstdint>
#include <string_view>

namespace trackway::storage_config {

// ---- Identifier parameters (name=value after '?'), matched after ASCII lower-casing. ----
enum class ParameterKind {
  Tag = 0,
  Encrypt = 1,
  EncryptionType = 2,
  Location = 3,
  Password = 4,
  WebUsername = 5,
  WebPassword = 6,
  WebFilename = 7,
  SaveNormals = 8,
  SaveUV = 9,
  SaveUV2 = 10,
  SaveTangents = 11,
  Ignored = 12,
};

struct ParameterName {
  std::string_view name;
  ParameterKind kind;
};

inline constexpr std::array<ParameterName, 19> kParameterNames{{
    {"tag", ParameterKind::Tag},
    {"encrypt", ParameterKind::Encrypt},
    {"encryptiontype", ParameterKind::EncryptionType},
    {"encryption", ParameterKind::EncryptionType},
    {"location", ParameterKind::Location},
    {"password", ParameterKind::Password},
    {"pw", ParameterKind::Password},
    {"webuser", ParameterKind::WebUsername},
    {"webusername", ParameterKind::WebUsername},
    {"webpass", ParameterKind::WebPassword},
    {"webpassword", ParameterKind::WebPassword},
    {"webfile", ParameterKind::WebFilename},
    {"webfilename", ParameterKind::WebFilename},
    {"filename", ParameterKind::WebFilename},
    {"savenormals", ParameterKind::SaveNormals},
    {"saveuv", ParameterKind::SaveUV},
    {"saveuv2", ParameterKind::SaveUV2},
    {"savetangents", ParameterKind::SaveTangents},
    {"comment", ParameterKind::Ignored},
}};

inline constexpr std::string_view kFalseWord = "false";
inline constexpr std::string_view kTrueWord = "true";

struct ValueWord {
  std::string_view word;
  int value;
};
// Encryption type: 0 the body cipher, 1 the password XOR.
inline constexpr std::array<ValueWord, 4> kEncryptionTypeWords{
    {{"cipher", 0}, {"0", 0}, {"xor", 1}, {"1", 1}}};
// Location codes: 0 player preferences, 1 file, 2 resources, 3 memory.
inline constexpr std::array<ValueWord, 9> kLocationWords{{{"playerprefs", 0},
                                                          {"prefs", 0},
                                                          {"preferences", 0},
                                                          {"resources", 2},
                                                          {"resource", 2},
                                                          {"file", 1},
                                                          {"disk", 1},
                                                          {"memory", 3},
                                                          {"mem", 3}}};

// ---- Paths and literals. ----
// Joins folder, directory and file name; ends in '/' so that a folder followed by it names the folder.
inline constexpr std::string_view kSeparator = "/";
// Extension of record images shipped under content/resources/.
inline constexpr std::string_view kResourceExtension = ".bytes";
inline constexpr std::array<std::string_view, 3> kImageExtensions{".png", ".jpg", ".jpeg"};
inline constexpr std::string_view kPngExtension = ".png";
// Audio files a desktop player cannot play, and those a mobile player cannot play (a warning line each).
inline constexpr std::string_view kDesktopUnplayableAudioExtension = ".mp3";
inline constexpr std::string_view kMobileUnplayableAudioExtension = ".ogg";
inline constexpr std::string_view kDefaultFilePattern = "*";
// Player-preference entry beside a damaged image, which is kept under "<key><suffix>".
inline constexpr std::string_view kDamagedEntrySuffix = ".corrupt";
// Removed from the hyphenated hexadecimal digest text.
inline constexpr std::string_view kDigestRemovalText = "-";

// ---- Built-in defaults of every new settings object. ----
inline constexpr std::string_view kDefaultPassword = "trackway-save-key";
// No built-in web account: a web request needs both set by the game (and is refused without them).
inline constexpr std::string_view kDefaultWebUsername = "";
inline constexpr std::string_view kDefaultWebPassword = "";
inline constexpr std::string_view kDefaultWebFilename = "upload.dat";
inline constexpr int kDefaultBufferSize = 4098;
// SaveKitSettings.BufferMode: the image built in memory and written at once, or built in a temporary file and
// copied in chunks of the buffer size.
inline constexpr int32_t kBufferInMemory = 0;
inline constexpr int32_t kBufferInFile = 1;
// SaveKitSettings.FileMode: the stored image replaces the old one, or is added behind it.
inline constexpr int32_t kFileModeCreate = 0;
inline constexpr int32_t kFileModeAppend = 1;
// SaveKitPath.GetPath's mode: the path relative to its location, or the full path.
inline constexpr int kPathRelative = 0;
inline constexpr int kPathFull = 1;

// ---- Log lines and error messages. ----
namespace msg {
inline constexpr std::string_view kInvalidData = "The save data is damaged or not a record image.";
inline constexpr std::string_view kEndOfData = "The save data ends inside a record.";
inline constexpr std::string_view kReadNotSupported =
    "Save storage: the serialiser of {} cannot read a new value.";
inline constexpr std::string_view kReadIntoNotSupported =
    "Save storage: the serialiser of {} cannot read into an existing object.";
inline constexpr std::string_view kInvalidCast =
    "Save storage: a value of type {} was given to the serialiser of {}; nothing was written.";
inline constexpr std::string_view kNoSerializerForRecord =
    "Save storage: no serialiser for the type of the value saved under tag '{}'; nothing was saved.";
inline constexpr std::string_view kNoSerializerForElement =
    "Save storage: no serialiser for an element of type {}; it was not written.";
inline constexpr std::string_view kNoSerializerForRead =
    "Save storage: no serialiser for {}; its default value is used.";
inline constexpr std::string_view kNoSerializerForReadInto =
    "Save storage: no serialiser for {}; nothing was read into the target.";
inline constexpr std::string_view kTagNotFound = "Save storage: no record with tag '{}' in {}.";
inline constexpr std::string_view kTypeHasNoSerializer =
    "Save storage: the requested type of tag '{}' has no serialiser.";
inline constexpr std::string_view kExpectedSingle =
    "Save storage: tag '{}' holds a collection, a single value was asked for.";
inline constexpr std::string_view kExpectedCollection =
    "Save storage: tag '{}' holds another kind of value than the collection asked for.";
inline constexpr std::string_view kKeyTypeMismatch =
    "Save storage: tag '{}' holds dictionary keys of another type.";
inline constexpr std::string_view kValueTypeMismatch = "Save storage: tag '{}' holds values of another type.";
inline constexpr std::string_view kRank2Mismatch =
    "Save storage: a two-dimensional array has rank {}; rank 2 expected.";
inline constexpr std::string_view kRank3Mismatch =
    "Save storage: a three-dimensional array has rank {}; rank 3 expected.";
inline constexpr std::string_view kDataTagMissing = "Save storage: the loaded data has no tag '{}'.";
inline constexpr std::string_view kUnknownParameter =
    "Save storage: unknown identifier parameter '{}'; it is ignored.";
inline constexpr std::string_view kBadFlagValue =
    "Save storage: parameter '{}' takes true or false, not '{}'.";
inline constexpr std::string_view kBadEncryptionType = "Save storage: parameter '{}' takes cipher or xor.";
inline constexpr std::string_view kBadLocation =
    "Save storage: parameter '{}' names no storage location: '{}'.";
inline constexpr std::string_view kTwoQuestionMarks =
    "Save storage: an identifier holds more than one '?'; its parameters are ignored.";
inline constexpr std::string_view kParameterWithoutValue =
    "Save storage: identifier parameter '{}' has no value; it is ignored.";
inline constexpr std::string_view kEmptyLocationPart =
    "Save storage: the identifier names no file or folder before '?'.";
inline constexpr std::string_view kControlCharacterInLocation =
    "Save storage: the identifier '{}' holds a control character in its file or folder name.";
inline constexpr std::string_view kDeleteWholeSaveFolder =
    "Save storage: the identifier '{}' names the whole save folder; it is not deleted (DeleteDefaultFolder "
    "deletes it).";
inline constexpr std::string_view kDeleteProtectedFolder =
    "Save storage: the identifier '{}' names {}; it is not deleted.";
inline constexpr std::string_view kRootFolder = "the file-system root";
inline constexpr std::string_view kHomeFolder = "the home folder or a folder that holds it";
inline constexpr std::string_view kFolderHoldingSaveFolder = "the save folder or a folder that holds it";
inline constexpr std::string_view kRenameOntoExistingTag =
    "Save storage: cannot rename the tag '{}' of {}: the tag '{}' exists.";
inline constexpr std::string_view kOutsideSaveFolder =
    "Save storage: the identifier '{}' leads outside the save folder.";
inline constexpr std::string_view kFileOnWebPlayer =
    "Save storage: files are not available on this platform; player preferences are used.";
inline constexpr std::string_view kResourceExtensionMismatch =
    "Save storage: shipped record files use the extension {}: {}";
inline constexpr std::string_view kResourceMissing = "Save storage: no shipped resource {}";
inline constexpr std::string_view kResourceReadOnly = "Save storage: shipped resources are read-only: {}";
inline constexpr std::string_view kDamagedImageKept =
    "Save storage: {} was damaged; the records before the damage were kept and the damaged image was kept as "
    "{}.";
inline constexpr std::string_view kFolderAtPlayerPrefs =
    "Save storage: player preferences hold no folders: {}";
inline constexpr std::string_view kListingAtLocation =
    "Save storage: only files and folders can be listed: {}";
inline constexpr std::string_view kListingNotFolder =
    "Save storage: listing the folder of a file identifier: {}";
inline constexpr std::string_view kPngExtensionMismatch =
    "Save storage: an image is saved as PNG but named {}";
inline constexpr std::string_view kImageExtensionMismatch =
    "Save storage: the file does not look like an image: {}";
inline constexpr std::string_view kImageOnWebPlayer =
    "Save storage: images cannot be loaded from files on this platform.";
inline constexpr std::string_view kImageNotDecoded = "Save storage: the image {} could not be decoded: {}";
inline constexpr std::string_view kAudioOnWebPlayer =
    "Save storage: audio cannot be loaded from files on this platform.";
inline constexpr std::string_view kAudioExtensionUnplayable =
    "Save storage: this platform cannot play audio files like {}";
inline constexpr std::string_view kNoStream = "Save storage: no storage location with code {}.";
inline constexpr std::string_view kCountBeyondData =
    "Save storage: a stored count is larger than the data left.";
inline constexpr std::string_view kNullValue = "Save storage: a null value cannot be saved.";
}  // namespace msg

}  // namespace trackway::storage_config

namespace trackway::storage_config {
// Full names of the game's own record types, hashed into their records' headers. Images shipped and saved
// with these names depend on them: they never change.
inline constexpr std::string_view kTransformStateTypeName = "TransformState";
inline constexpr std::string_view kLevelProgressRecordTypeName = "LevelProgressRecord";
}  // namespace trackway::storage_config

namespace trackway::storage_config {
// ---- Engine object bodies. ----
// The colour property whose presence a material body records, and the shader of a material read as new.
inline constexpr std::string_view kMaterialColorProperty = "_Color";
inline constexpr std::string_view kDefaultShaderName = "Standard";
// The texture properties a material body stores, in this order, for those the material holds a texture in.
inline constexpr std::array<std::string_view, 25> kMaterialTextureProperties{
    "_MainTex",          "_BumpMap",      "_DetailNormalMap",
    "_DetailAlbedoMap",  "_DetailMask",   "_EmissionMap",
    "_MetallicGlossMap", "_OcclusionMap", "_ParallaxMap",
    "_SpecGlossMap",     "_Cube",         "_DecalTex",
    "_Detail",           "_DetailTex",    "_LightMap",
    "_MaskTex",          "_Illum",        "_ReflectionTex",
    "_ShadowTex",        "_SecondTex",    "_ThirdTex",
    "_FourthTex",        "_NoiseTex",     "_RampTex",
    "_AlphaTex"};
// The name of the object a transform or collider read as new is put on.
inline constexpr std::string_view kCreatedObjectName = "Loaded object";

namespace msg {
inline constexpr std::string_view kNullObject = "Save storage: a null {} cannot be written.";
inline constexpr std::string_view kNoPngImage =
    "Save storage: the texture {} could not be encoded as PNG ({} x {}); nothing was saved.";
inline constexpr std::string_view kMeshColliderWithoutMesh =
    "Save storage: the mesh collider of {} has no mesh to write.";
inline constexpr std::string_view kStoredImageNotDecoded =
    "Save storage: the image stored in {} could not be decoded: {}";
inline constexpr std::string_view kNegativeSubmeshCount = "Save storage: a mesh stores {} submeshes.";
inline constexpr std::string_view kStoredMeshInvalid = "Save storage: a stored mesh is damaged ({}): {}.";
inline constexpr std::string_view kStoredClipInvalid =
    "Save storage: a stored audio clip of {} samples and {} channels holds {} sample values.";
}  // namespace msg
}  // namespace trackway::storage_config

namespace trackway::storage_config::web {
// ---- The web endpoint's form protocol. The endpoint reads these names and words: they never change. ----
inline constexpr std::string_view kFileNameField = "filename";
// The same texts as the identifier's tag parameter and one of its password parameters.
inline constexpr std::string_view kTagField = "tag";
inline constexpr std::string_view kUserNameField = "webuser";
inline constexpr std::string_view kPasswordField = "password";
inline constexpr std::string_view kActionField = "action";
inline constexpr std::string_view kSelectorField = "selector";
inline constexpr std::string_view kDataField = "data";
inline constexpr std::string_view kUploadAction = "upload";
inline constexpr std::string_view kDownloadAction = "download";
inline constexpr std::string_view kDeleteAction = "delete";
inline constexpr std::string_view kQueryAction = "query";
// The selector of a request about the whole file (a request about one tag sends the tag field's name).
inline constexpr std::string_view kWholeFileSelector = "file";

// The five answers with which the endpoint reports a failure, and their messages.
struct ServerCode {
  std::string_view code;
  std::string_view message;
};
inline constexpr std::array<ServerCode, 5> kServerCodes{{
    {"E1", "The web endpoint could not read the request."},
    {"E2", "The web endpoint refused the user name or password."},
    {"E3", "The web endpoint could not store the data."},
    {"E4", "The web endpoint does not know the action."},
    {"E5", "The web endpoint holds no such file or tag."},
}};
// The code of the answer that says nothing is stored (a download of it is no error worth a word).
inline constexpr std::string_view kNothingStoredCode = "E5";

// Failures found before or without an answer of the endpoint.
inline constexpr std::string_view kTransportErrorCode = "transport";
inline constexpr std::string_view kTransportErrorPrefix = "The web request failed: ";
inline constexpr std::string_view kMissingCredentialsCode = "credentials";
inline constexpr std::string_view kInsecureTransportCode = "insecure";

namespace msg {
inline constexpr std::string_view kBusy =
    "Save storage: a web request is still in flight; its answer is not complete.";
inline constexpr std::string_view kEmptyAnswer = "Save storage: the web answer is empty.";
inline constexpr std::string_view kNoRequest = "Save storage: no web request has been made yet.";
inline constexpr std::string_view kMissingCredentials =
    "Save storage: a web request needs a web user name and password; none are set, so nothing was sent.";
inline constexpr std::string_view kInsecureTransport =
    "Save storage: a web request would send the web password over plain http to {}; it was not sent (allow "
    "it "
    "with the settings' WebAllowPlainHttp).";
inline constexpr std::string_view kHttpStatus = "the endpoint answered with HTTP status {}";
// The sample texture loader.
inline constexpr std::string_view kLoaderNoTexture =
    "Remote texture loader: the object's material has no texture to upload.";
inline constexpr std::string_view kLoaderNoMaterial =
    "Remote texture loader: the object has no material to show the downloaded texture.";
inline constexpr std::string_view kLoaderErrorSeparator = ": ";
inline constexpr std::string_view kLoaderUploaded = "Remote texture loader: the texture was uploaded.";
inline constexpr std::string_view kLoaderDownloaded =
    "Remote texture loader: the texture was downloaded and removed from the endpoint.";
inline constexpr std::string_view kLoaderNoEndpoint =
    "Remote texture loader: no endpoint is set; the material keeps its texture.";
inline constexpr std::string_view kLoaderRefused =
    "Remote texture loader: the downloaded texture is refused ({}); the material keeps its texture.";
}  // namespace msg

// Defaults of the sample texture loader (no user name or password: those come from scene data). Without an
// endpoint address the loader transfers nothing.
inline constexpr std::string_view kLoaderDefaultUrl = "";
inline constexpr std::string_view kLoaderDefaultFilename = "texture.dat";
inline constexpr std::string_view kLoaderDefaultTag = "texture";
}  // namespace trackway::storage_config::web

namespace trackway::storage_config {
// ---- The auto-save component. ----
inline constexpr std::string_view kAutoSaveIdentifier = "autosave.dat";
// Ends the file part of a part's identifier and opens its tag parameter.
inline constexpr std::string_view kAutoSaveJoiner = "?tag=";
// The tag suffix of each part, in the order of the parts.
inline constexpr std::array<std::string_view, 8> kAutoSavePartSuffixes{
    "_position", "_rotation", "_scale", "_mesh", "_sphere", "_box", "_capsule", "_meshcollider"};
}  // namespace trackway::storage_config

namespace trackway::storage_config::sheet {
// ---- Spreadsheet text. ----
inline constexpr std::string_view kSeparator = ",";
inline constexpr std::string_view kLineEnd = "\n";
inline constexpr std::string_view kQuote = "\"";
// A cell holding any of these characters is wrapped (the separator, the quote, carriage return, line feed).
inline constexpr std::string_view kWrapWhenHolding = ",\"\r\n";
inline constexpr std::string_view kWrapFormat = "\"{}\"";
// The text views of a sheet (not used by saving).
inline constexpr std::string_view kViewOpen = "[";
inline constexpr std::string_view kViewClose = "]";
inline constexpr std::string_view kMissingRow = "(no row)";
}  // namespace trackway::storage_config::sheet
