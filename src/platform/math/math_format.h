// Invariant number text (never the user's locale), as the engine's managed runtime formats floats.
#pragma once

#include <string>

namespace trackway {

/// Fixed-point text of a float with `decimals` digits after the point ("F1" style): the value is first taken
/// to 7 significant digits (as the runtime formats a single), then rounded half away from zero. A result that
/// rounds to zero never carries a minus sign. Infinity → "Infinity", NaN → "NaN". Point is always '.'.
std::string FormatFloatFixed(float value, int decimals);

/// The runtime's default text of a float: at most 7 significant digits, no trailing zeros, an exponent
/// ("1E-05", "1.5E+10") below 1e-5 and from 1e7 on. 16 → "16", 0.8 → "0.8", -0 → "-0".
std::string FormatFloat(float value);

}  // namespace trackway
