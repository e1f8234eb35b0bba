/*
 * Formats a Vector4 as text in the form "(x, y, z, w)", with one decimal place unless the caller
 * chooses another number.
 */
#include "platform/math/vector4.h"

#include "platform/math/math_format.h"

namespace trackway {

std::string Vector4::ToString() const { return ToString(1); }

std::string Vector4::ToString(int decimals) const {
  return "(" + FormatFloatFixed(x, decimals) + ", " + FormatFloatFixed(y, decimals) + ", " +
         FormatFloatFixed(z, decimals) + ", " + FormatFloatFixed(w, decimals) + ")";
}

}  // namespace trackway
