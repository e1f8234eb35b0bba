#pragma once
// The screen of the running engine: its size in pixels and the picture of its last finished frame. There is
// no renderer, so the picture is the render state's clear colour over the whole screen, taken at the end of
// every frame.
#include <cstdint>
#include <vector>

#include "platform/math/color.h"

namespace trackway {

class Screen {
 public:
  static int width();
  static int height();
  static void SetResolution(int width, int height);
  // The width over the height as a float (1 for a screen without height): every test of the screen's shape
  // asks this, so that no integer division rounds a 4:3 or 3:2 screen into another class.
  static float aspectRatio();
  // The colour the frame is cleared to without a main camera.
  static Color32 clearColor();
  static void SetClearColor(Color32 c);
  // The last finished frame: width × height RGB pixels, rows bottom to top.
  static const std::vector<uint8_t>& frame();
};

}  // namespace trackway
