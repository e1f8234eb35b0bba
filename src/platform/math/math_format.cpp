#include "platform/math/math_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace trackway {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  std::string text(buf, res.ptr);
  // to_chars writes "1e-05"; the runtime writes "1E-05" and always signs the exponent.
  if (auto e = text.find('e'); e != std::string::npos) {
    text[e] = 'E';
    if (e + 1 < text.size() && text[e + 1] != '-' && text[e + 1] != '+') text.insert(e + 1, "+");
  }
  return text;
}

std::string FormatFloatFixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  bool negative = std::signbit(value);
  double mag = std::fabs(static_cast<double>(value));

  // 7 significant digits, locale-free: d.dddddde±XX
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 6);
  std::string sci(buf, res.ptr);
  std::string digits;  // the 7 significant digits
  int exponent = 0;
  {
    auto e = sci.find('e');
    for (std::size_t i = 0; i < e; ++i)
      if (sci[i] != '.') digits.push_back(sci[i]);
    exponent = std::atoi(sci.c_str() + e + 1);
  }
  // Value = 0.d1d2...d7 × 10^(exponent+1). Build the integer digit string scaled by 10^decimals, keep one
  // more digit for rounding.
  int pointPos = exponent + 1;  // digits before the decimal point
  // all digits up to position pointPos + decimals (+1 for rounding)
  int wanted = pointPos + decimals + 1;
  std::string scaled;  // digits of floor(|v| × 10^(decimals+1)), may be empty (→ 0)
  for (int i = 0; i < wanted; ++i) {
    int idx = i;
    if (idx < 0) continue;
    scaled.push_back(idx < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(idx)] : '0');
  }
  if (mag == 0.0) scaled.clear();
  // Round half away from zero on the last digit.
  bool roundUp = !scaled.empty() && scaled.back() >= '5';
  if (!scaled.empty()) scaled.pop_back();
  if (scaled.empty()) scaled = "0";
  if (roundUp) {
    int i = static_cast<int>(scaled.size()) - 1;
    while (i >= 0) {
      if (scaled[static_cast<std::size_t>(i)] == '9') {
        scaled[static_cast<std::size_t>(i)] = '0';
        --i;
      } else {
        ++scaled[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) scaled.insert(scaled.begin(), '1');
  }
  // Pad so there is at least one digit before the point.
  while (static_cast<int>(scaled.size()) < decimals + 1) scaled.insert(scaled.begin(), '0');
  std::string intPart = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
  std::string fracPart = scaled.substr(scaled.size() - static_cast<std::size_t>(decimals));
  // strip leading zeros of the integer part
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  bool allZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (negative && !allZero) out.push_back('-');
  out += intPart;
  if (decimals > 0) {
    out.push_back('.');
    out += fracPart;
  }
  return out;
}

}  // namespace trackway
