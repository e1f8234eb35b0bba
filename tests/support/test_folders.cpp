/*
 * Turns the build's path macros into strings made on first call, so they also work during static
 * initialisation, and callers may keep the references.
 */
#include "support/test_folders.h"

namespace trackway::testing {

const std::string& GameContentDir() {
  static const std::string dir = TRACKWAY_CONTENT_DIR;
  return dir;
}

const std::string& TestContentDir() {
  static const std::string dir = std::string(TRACKWAY_SOURCE_DIR) + "/tests/content";
  return dir;
}

const std::string& TestDataDir() {
  static const std::string dir = TRACKWAY_TEST_DATA_DIR;
  return dir;
}

}  // namespace trackway::testing
