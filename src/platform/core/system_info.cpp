/*
 * Gathers facts about a Linux machine once and keeps them for the life of the process. The first
 * call to Values runs ReadValues, which asks /proc, sysfs, sysconf and uname; later calls return
 * the same record. A text file that cannot be read counts as empty, and an empty device model is
 * replaced by uname's hardware name.
 */
#include "platform/core/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/math/mathf.h"

namespace trackway {

namespace {

constexpr const char* kCpuInfoPath = "/proc/cpuinfo";
constexpr const char* kProductNamePath = "/sys/devices/virtual/dmi/id/product_name";
constexpr const char* kModelNameKey = "model name";
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // A character to keep exists by now, so the second search succeeds: for "  ab " it finds 3,
  // giving a length of 3 - 2 + 1 = 2.
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SystemInfoValues ReadValues() {
  SystemInfoValues v;
  v.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  v.processorType = SystemInfo::ProcessorName(ReadFile(kCpuInfoPath));
  v.deviceModel = Trim(ReadFile(kProductNamePath));
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for what it cannot tell. The product is taken in double to avoid integer
  // overflow: 4194304 pages of 4096 bytes make 16384.
  if (pages > 0 && pageSize > 0)
    v.systemMemorySize = Mathf::SaturateToInt(static_cast<double>(pages) * pageSize / kBytesPerMegabyte);
  utsname name{};
  if (uname(&name) == 0) {
    v.operatingSystem = std::string(name.sysname) + " " + name.release;
    if (v.deviceModel.empty()) v.deviceModel = name.machine;
  }
  return v;
}

}  // namespace

const SystemInfoValues& SystemInfo::Values() {
  // The language runs this initialiser once, even when several threads make the first call
  // together.
  static const SystemInfoValues values = ReadValues();
  return values;
}

std::string SystemInfo::ProcessorName(const std::string& cpuinfo) {
  std::istringstream lines(cpuinfo);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    // Splits at the first colon only, so later colons stay in the value.
    if (colon != std::string::npos && Trim(line.substr(0, colon)) == kModelNameKey)
      return Trim(line.substr(colon + 1));
  }
  return {};
}

}  // namespace trackway
