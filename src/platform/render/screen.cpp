/*
 * Gives static access to the current engine's screen by forwarding to its RenderSystem, looked up
 * anew on each call. Without an engine or that module, the getters fall back to the default size,
 * opaque black and an empty frame, and the setters do nothing.
 */
#include "platform/render/screen.h"

#include "platform/render/render_system.h"

namespace trackway {

namespace {
RenderSystem* Render() { return RenderSystem::Of(Engine::CurrentOrNull()); }
// Has static lifetime so that frame() can return a reference to it.
const std::vector<uint8_t> kNoFrame;
}  // namespace

int Screen::width() {
  RenderSystem* r = Render();
  return r ? r->screenWidth() : RenderSystem::kDefaultScreenWidth;
}

int Screen::height() {
  RenderSystem* r = Render();
  return r ? r->screenHeight() : RenderSystem::kDefaultScreenHeight;
}

float Screen::aspectRatio() {
  const int h = height();
  return h > 0 ? static_cast<float>(width()) / static_cast<float>(h) : 1.0f;
}

void Screen::SetResolution(int width, int height) {
  if (RenderSystem* r = Render()) r->SetScreenSize(width, height);
}

Color32 Screen::clearColor() {
  RenderSystem* r = Render();
  return r ? r->clearColor() : Color32(0, 0, 0, 255);
}

void Screen::SetClearColor(Color32 c) {
  if (RenderSystem* r = Render()) r->SetClearColor(c);
}

const std::vector<uint8_t>& Screen::frame() {
  RenderSystem* r = Render();
  return r ? r->screenFrame() : kNoFrame;
}

}  // namespace trackway
