/*
 * Holds the one sink shared by the whole process. The slot is never left null, so callers
 * dereference it unchecked.
 */
#include "platform/ui/immediate_gui.h"

namespace trackway {

namespace {
std::shared_ptr<GuiSink>& Slot() {
  static std::shared_ptr<GuiSink> slot = std::make_shared<GuiSink>();
  return slot;
}
}  // namespace

GuiSink& GUI::sink() { return *Slot(); }

void GUI::SetSink(std::shared_ptr<GuiSink> sink) {
  Slot() = sink ? std::move(sink) : std::make_shared<GuiSink>();
}

}  // namespace trackway
