#pragma once
// Application facts and services of the running player.
#include <string>
#include <vector>

namespace trackway {

// The platforms the game distinguishes. The player reports LinuxPlayer unless a test or an option sets
// another, so that platform-specific branches stay testable.
enum class RuntimePlatform {
  LinuxPlayer,
  IPhonePlayer,
  Android,
  OSXPlayer,
  WindowsPlayer,
  OSXEditor,
  WindowsEditor,
  LinuxEditor,
  WebGLPlayer,
  OSXWebPlayer,
  WindowsWebPlayer,
  WSAPlayerX86,
  WSAPlayerX64,
  WSAPlayerARM,
  WP8Player
};

// How the device reaches the internet.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static bool isPlaying();
  static bool isEditor();
  static bool isMobilePlatform();
  // The folder for saved data (the player's --data-dir).
  static std::string persistentDataPath();
  // The content folder (scenes and resources).
  static std::string dataPath();
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static std::string version();
  // The application's identifier in the stores (reverse domain).
  static std::string bundleIdentifier();
  static void SetBundleIdentifier(std::string identifier);
  // The local network unless a test or an option says otherwise.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  // Opening a URL is recorded, not performed: the list is what the game asked to open.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();
  // The device's language as a language tag ("en", "de-AT"); "en" unless set: the player sets it from the
  // machine's locale variables, tests set it themselves, so that a test does not change with the machine.
  static std::string systemLanguage();
  static void SetSystemLanguage(std::string languageTag);
  // The name of the active scene (empty when there is none).
  static std::string loadedLevelName();
  // Asks the player to stop after the current frame.
  static void Quit();
  static bool quitRequested();
};

}  // namespace trackway
