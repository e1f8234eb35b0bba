#pragma once
// Facts about the machine the player runs on, read once from the operating system: the model and processor
// names, the number of processors, the memory in megabytes and the operating system's name and release.
// Whatever cannot be read stays at its default (an empty name, zero).
#include <string>

namespace trackway {

struct SystemInfoValues {
  std::string deviceModel;
  std::string processorType;
  int processorCount = 0;
  int systemMemorySize = 0;  // megabytes
  std::string operatingSystem;
};

class SystemInfo {
 public:
  static std::string deviceModel() { return Values().deviceModel; }
  static std::string processorType() { return Values().processorType; }
  static int processorCount() { return Values().processorCount; }
  static int systemMemorySize() { return Values().systemMemorySize; }
  static std::string operatingSystem() { return Values().operatingSystem; }

  // Read from the machine on first use.
  static const SystemInfoValues& Values();
  // The processor's name from the text of /proc/cpuinfo: the first "model name" line's value, trimmed.
  static std::string ProcessorName(const std::string& cpuinfo);
};

}  // namespace trackway
