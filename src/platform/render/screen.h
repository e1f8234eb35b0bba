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
  // The colour the frame is cleared to without a main camera.
  static Color32 clearColor();
  static void SetClearColor(Color32 c);
  // The last finished frame: width × height RGB pixels, rows bottom to top.
  static const std::vector<uint8_t>& frame();
};

}  // namespace trackway
