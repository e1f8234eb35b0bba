#pragma once
// The folders of the source tree that tests read: the game's shipped content, the engine tests' own
// content and the shared test data. The build names them for one source file only, so that no other test
// object's command line carries a path of the checkout (and a second checkout's build reuses its cache).
#include <string>

namespace trackway::testing {

const std::string& GameContentDir();
const std::string& TestContentDir();
const std::string& TestDataDir();

}  // namespace trackway::testing
