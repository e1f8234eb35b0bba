#pragma once
// A 128-bit decimal number in the runtime's layout: a 96-bit unsigned magnitude (low, middle, high word),
// a power-of-ten scale 0..28 and a sign. Value = (-1)^sign × magnitude / 10^scale. Only construction,
// inspection, comparison and invariant text are offered: the game stores decimals, it does no sums with them.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace trackway {

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  // From a whole number.
  Decimal(int64_t value);  // NOLINT(google-explicit-constructor): decimals read like numbers
  // From the parts; throws std::invalid_argument for a scale above 28.
  static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale);
  // From the four stored words (low, middle, high, flags). Throws std::invalid_argument when the flags word
  // has bits set outside the scale and the sign, or a scale above 28.
  static Decimal FromBits(const std::array<uint32_t, 4>& bits);

  // The four words in stored order: low, middle, high, flags (scale in bits 16-23, sign in bit 31).
  std::array<uint32_t, 4> GetBits() const { return {lo_, mid_, hi_, flags_}; }
  uint32_t low() const { return lo_; }
  uint32_t mid() const { return mid_; }
  uint32_t high() const { return hi_; }
  uint32_t flags() const { return flags_; }
  int scale() const { return static_cast<int>((flags_ >> 16) & 0xFF); }
  bool isNegative() const { return (flags_ & 0x80000000u) != 0; }
  bool isZero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

  // Invariant text: digits with '.' before the last `scale` digits, '-' in front when negative and not zero.
  std::string ToString() const;

  // Numeric equality: 1.5 equals 1.50, and -0 equals 0.
  friend bool operator==(const Decimal& a, const Decimal& b);
  // The exact words, including scale and sign.
  bool SameBits(const Decimal& other) const { return GetBits() == other.GetBits(); }

 private:
  uint32_t lo_ = 0, mid_ = 0, hi_ = 0, flags_ = 0;
};

}  // namespace trackway
