/*
 * Works out the size on each call, from Screen unless the canvas is world-space.
 */
#include "platform/ui/canvas.h"

#include "platform/render/screen.h"

namespace trackway {

Vector2 Canvas::pixelSize() const {
  if (!screenSpace()) return size;
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

}  // namespace trackway
