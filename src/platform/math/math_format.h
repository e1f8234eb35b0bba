// Invariant number text (never the user's locale), as the engine's managed runtime formats floats.
#pragma once

#include <string>

namespace trackway {

/// Fixed-point text of a float with `decimals` digits after the point ("F1" style): the value is first taken
/// to 7 significant digits (as the runtime formats a single), then rounded half away from zero. A result that
/// rounds to zero never carries a minus sign. Infinity → "Infinity", NaN → "NaN". Point is always '.'.
std::string FormatFloatFixed(float value, int decimals);

}  // namespace trackway
