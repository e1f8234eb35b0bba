#include "progress/json_scanner.h"

namespace trackway::json_scan {

// Checked in this one file rather than in every file that includes the scanner.
static_assert(WordTestsMatchTables());

}  // namespace trackway::json_scan
