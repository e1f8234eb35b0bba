/*
 * Turns a held key into brush placements in the scene. Start makes sure a placer sits on the same
 * object and pushes the brush constants into it; the coroutine polls the key and calls
 * PlaceAtMouse, which hands over the prefab list and the ray's hit.
 */
#include "flow/tools/click_placement_input.h"

#include "flow/flow_config.h"
#include "flow/tools/click_object_placer.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace trackway {

void ClickPlacementInput::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Placer", Placer);
  f("Prefabs", Prefabs);
}

void ClickPlacementInput::Start() {
  StartCoroutine(InputRoutine());
  if (!GetComponent<ClickObjectPlacer>()) gameObject()->AddComponent<ClickObjectPlacer>();
  Placer = GetComponent<ClickObjectPlacer>();
  for (size_t i = 0; i < Prefabs.size(); ++i)
    if (!Prefabs[i]) Debug::LogError(flow_config::kPlacerEmptySlotError, gameObject()->name(), i);
  ClickObjectPlacer* placer = Placer.get();
  if (!placer) return;
  placer->SetBrushSize(kBrushSize);
  placer->SetCount(kCount);
  placer->SetInterval(kInterval);
  placer->SetScaleRange({0.4f, 1.4f, 0.5f, 1.5f});
  placer->RandomRotation = kRandomRotation;
  placer->Lift = kLift;
  placer->BrushScale = kBrushScale;
}

bool ClickPlacementInput::PlaceAtMouse() {
  ClickObjectPlacer* placer = Placer.get();
  Camera* camera = Camera::main();
  if (!placer || !camera) return false;
  // Assigned at every placement, so edits to this component's list reach the placer without a
  // restart.
  placer->Prefabs = Prefabs;
  MouseRay = camera->ScreenPointToRay(Input::mousePosition());
  if (!Physics::Raycast(MouseRay, Hit)) return false;
  placer->PlaceAtHit(Hit);
  return true;
}

Coroutine ClickPlacementInput::InputRoutine() {
  for (;;) {
    if (Input::GetKey(KeyCode::P)) {
      PlaceAtMouse();
      // The wait follows misses as well as hits; without a placer the minimum interval stands in.
      co_await WaitForSeconds{Placer ? Placer->interval() : ClickObjectPlacer::kMinInterval};
    } else {
      co_await NextFrame{};
    }
  }
}

}  // namespace trackway
