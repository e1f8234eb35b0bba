// What the engine reads about the machine it runs on.
#include "platform/core/system_info.h"

#include <gtest/gtest.h>

#include <thread>

namespace trackway::testing {
namespace {

TEST(SystemInfoTest, TheValuesComeFromTheMachineAndTheProcessorNameFromCpuInfo) {
  EXPECT_EQ(SystemInfo::processorCount(), static_cast<int>(std::thread::hardware_concurrency()));
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::operatingSystem();
  EXPECT_FALSE(SystemInfo::deviceModel().empty());
  struct Case {
    const char* text;
    const char* name;
  };
  // The name is trimmed, the tab before the colon is skipped and the first entry wins, since the
  // text repeats the key for each processor. A key that merely resembles "model name" gives an
  // empty name.
  for (const Case& c :
       {Case{"processor\t: 0\nmodel name\t: Example CPU 3000  \ncpu MHz\t: 1\n", "Example CPU 3000"},
        Case{"model name: first\nmodel name: second\n", "first"},
        Case{"processor\t: 0\nmodelname : no\n", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SystemInfo::ProcessorName(c.text), c.name);
  }
}

}  // namespace
}  // namespace trackway::testing
