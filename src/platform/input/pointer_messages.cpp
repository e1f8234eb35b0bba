/*
 * Compares the collider under the mouse with two remembered ones, hovered_ and pressed_, and sends
 * messages on the differences. Hover is settled before the button is looked at, so an object gets
 * its enter message before its press.
 */
#include "platform/input/pointer_messages.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"

namespace trackway {

namespace {

void Send(Collider* c, const char* name) {
  if (c && c->gameObject()) c->gameObject()->SendMessage(name, SendMessageOptions::DontRequireReceiver);
}

}  // namespace

void PointerMessages::OnFrameStart() {
  Collider* under = nullptr;
  if (Camera* camera = Camera::main()) {
    RaycastHit hit;
    if (Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, kMaxDistance))
      under = hit.collider();
  }
  // A ray that hits nothing leaves this null, so moving off into empty space sends only the exit
  // message.
  if (under != hovered_.get()) {
    Send(hovered_.get(), kMouseExit);
    hovered_ = under;
    Send(under, kMouseEnter);
  }
  if (Input::GetMouseButtonDown(kButton) && under) {
    pressed_ = under;
    Send(under, kMouseDown);
  } else if (Collider* pressed = pressed_.get()) {
    if (Input::GetMouseButton(kButton)) {
      Send(pressed, kMouseDrag);
    } else {
      Send(pressed, kMouseUp);
      pressed_ = nullptr;
    }
  }
}

}  // namespace trackway
