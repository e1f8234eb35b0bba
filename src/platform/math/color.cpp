/*
 * Converts colours between sRGB and linear light and between RGB and HSV, blends byte colours and
 * formats both colour types as text. Both HSV directions treat hue as a circle of six sectors,
 * scaled so that callers see one full turn as 0 to 1.
 */
#include "platform/math/color.h"

#include <cmath>

#include "platform/math/math_format.h"

namespace trackway {

namespace {

std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
  // The signed difference lets a channel fade down as well as up. From 0 to 255 at t 0.5 gives
  // 127.5, truncated to 127; the clamp catches overshoot from t outside [0, 1].
  float v = static_cast<float>(x) + static_cast<float>(static_cast<int>(y) - static_cast<int>(x)) * t;
  return static_cast<std::uint8_t>(Mathf::Clamp(Mathf::TruncToInt(v), 0, 255));
}

}  // namespace

Color Color::linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  Color ret = white();
  if (S == 0.0f) {
    ret.r = V;
    ret.g = V;
    ret.b = V;
  } else if (V == 0.0f) {
    ret.r = 0.0f;
    ret.g = 0.0f;
    ret.b = 0.0f;
  } else {
    ret.r = 0.0f;
    ret.g = 0.0f;
    ret.b = 0.0f;
    float tS = S;
    float tV = V;
    // The whole part of H · 6 picks the sector and the fraction places the hue within it. H 0.25
    // with S and V 1 gives 1.5: sector 1, var1 0, var2 0.5, so the colour is (0.5, 1, 0).
    float hToFloor = H * 6.0f;
    int temp = Mathf::FloorToInt(hToFloor);
    float t = hToFloor - static_cast<float>(temp);
    float var1 = tV * (1.0f - tS);
    float var2 = tV * (1.0f - tS * t);
    float var3 = tV * (1.0f - tS * (1.0f - t));
    switch (temp) {
      case 0:
        ret.r = tV;
        ret.g = var3;
        ret.b = var1;
        break;
      case 1:
        ret.r = var2;
        ret.g = tV;
        ret.b = var1;
        break;
      case 2:
        ret.r = var1;
        ret.g = tV;
        ret.b = var3;
        break;
      case 3:
        ret.r = var1;
        ret.g = var2;
        ret.b = tV;
        break;
      case 4:
        ret.r = var3;
        ret.g = var1;
        ret.b = tV;
        break;
      case 5:
        ret.r = tV;
        ret.g = var1;
        ret.b = var2;
        break;
      // H of exactly 1 lands here with fraction 0 and gives the same colour as H 0.
      case 6:
        ret.r = tV;
        ret.g = var3;
        ret.b = var1;
        break;
      // A hue slightly below 0 falls one sector back, so it is coloured as sector 5.
      case -1:
        ret.r = tV;
        ret.g = var1;
        ret.b = var2;
        break;
      // Hues further out keep the black set above.
      default: break;
    }
    if (!hdr) {
      ret.r = Mathf::Clamp(ret.r, 0.0f, 1.0f);
      ret.g = Mathf::Clamp(ret.g, 0.0f, 1.0f);
      ret.b = Mathf::Clamp(ret.b, 0.0f, 1.0f);
    }
  }
  return ret;
}

namespace {
// The caller passes the largest channel as dominant, with its place on the six-sector circle as
// offset: red 0, green 2, blue 4. The other two channels move the hue at most one sector either
// way.
void RGBToHSVHelper(float offset, float dominant, float colorOne, float colorTwo, float& H, float& S,
                    float& V) {
  V = dominant;
  if (V != 0.0f) {
    float small = colorOne > colorTwo ? colorTwo : colorOne;
    float diff = V - small;
    if (diff != 0.0f) {
      S = diff / V;
      H = offset + ((colorOne - colorTwo) / diff);
    } else {
      S = 0.0f;
      H = offset + (colorOne - colorTwo);
    }
    H /= 6.0f;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083,
    // which wraps to about 0.917.
    if (H < 0.0f) H += 1.0f;
  } else {
    S = 0.0f;
    H = 0.0f;
  }
}
}  // namespace

void Color::RGBToHSV(Color rgb, float& H, float& S, float& V) {
  if (rgb.b > rgb.g && rgb.b > rgb.r)
    RGBToHSVHelper(4.0f, rgb.b, rgb.r, rgb.g, H, S, V);
  else if (rgb.g > rgb.r)
    RGBToHSVHelper(2.0f, rgb.g, rgb.b, rgb.r, H, S, V);
  else
    RGBToHSVHelper(0.0f, rgb.r, rgb.g, rgb.b, H, S, V);
}

std::string Color::ToString() const {
  return "RGBA(" + FormatFloatFixed(r, 3) + ", " + FormatFloatFixed(g, 3) + ", " + FormatFloatFixed(b, 3) +
         ", " + FormatFloatFixed(a, 3) + ")";
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

std::string Color32::ToString() const {
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         std::to_string(a) + ")";
}

}  // namespace trackway
