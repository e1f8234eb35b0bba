/*
 * Stores and prints 96-bit decimals and compares them by value. The factories check the scale and
 * the reserved flag bits before a value exists, so the text and equality code can rely on a scale
 * of 0 to 28. Both join the three words into one 128-bit integer and work on it by tens.
 */
#include "platform/numeric/decimal.h"

#include <algorithm>

namespace trackway {

namespace {
using u128 = unsigned __int128;

u128 Magnitude(const Decimal& d) {
  return (static_cast<u128>(d.high()) << 64) | (static_cast<u128>(d.mid()) << 32) | d.low();
}

// Divides by ten; returns the remainder.
unsigned DivTen(u128& v) {
  const u128 q = v / 10;
  const auto r = static_cast<unsigned>(v - q * 10);
  v = q;
  return r;
}
}  // namespace

Decimal::Decimal(int64_t value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude 2^63 has no
  // positive signed form. For -5 the complement is 4, and adding one gives 5.
  const uint64_t mag = negative ? (~static_cast<uint64_t>(value) + 1) : static_cast<uint64_t>(value);
  lo_ = static_cast<uint32_t>(mag);
  mid_ = static_cast<uint32_t>(mag >> 32);
  flags_ = negative ? 0x80000000u : 0u;
}

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale must lie in 0..28");
  Decimal d;
  d.lo_ = lo;
  d.mid_ = mid;
  d.hi_ = hi;
  d.flags_ = (static_cast<uint32_t>(scale) << 16) | (negative ? 0x80000000u : 0u);
  return d;
}

Decimal Decimal::FromBits(const std::array<uint32_t, 4>& bits) {
  const uint32_t flags = bits[3];
  // The mask covers bits 0-15 and 24-30, all but the scale byte and the sign.
  if ((flags & 0x7F00FFFFu) != 0) throw std::invalid_argument("decimal flags word has reserved bits set");
  const int scale = static_cast<int>((flags >> 16) & 0xFF);
  return FromParts(bits[0], bits[1], bits[2], (flags & 0x80000000u) != 0, scale);
}

std::string Decimal::ToString() const {
  u128 v = Magnitude(*this);
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + DivTen(v)));
  } while (v != 0);
  // Digits are held lowest first. Padding until there are more digits than the scale leaves one in
  // front of the point: magnitude 5 at scale 2 becomes 5, 0, 0 and prints as 0.05.
  const auto s = static_cast<size_t>(scale());
  while (digits.size() <= s) digits.push_back('0');
  std::string out;
  if (isNegative() && !isZero()) out.push_back('-');
  for (size_t i = digits.size(); i-- > 0;) {
    out.push_back(digits[i]);
    if (i == s && s != 0) out.push_back('.');
  }
  return out;
}

bool operator==(const Decimal& a, const Decimal& b) {
  if (a.isZero() && b.isZero()) return true;
  if (a.isNegative() != b.isNegative()) return false;
  u128 x = Magnitude(a), y = Magnitude(b);
  int sx = a.scale(), sy = b.scale();
  // Strip trailing zeros so both sides stand at their smallest scale, then compare.
  auto normalise = [](u128& v, int& s) {
    // 1.50 is 150 at scale 2 and becomes 15 at scale 1, the same pair as 1.5. Whole numbers keep
    // their zeros, since the scale never drops below 0.
    while (s > 0 && v % 10 == 0) {
      v /= 10;
      --s;
    }
  };
  normalise(x, sx);
  normalise(y, sy);
  return sx == sy && x == y;
}

}  // namespace trackway
