/*
 * Builds a sphere on its own object, makes it the mesh target of a new manipulator, and lets a
 * panel tune the result while it runs. Start does the set-up and keeps the manipulator's index;
 * Manipulator and Property turn that index back into pointers on each use. Update pushes the
 * settings out, and LateUpdate draws the panel and stores what it returns. Without a system the
 * sphere is still built, but nothing else happens.
 */
#include "track/visuals/mesh_source_tool.h"

#include <fmt/format.h>

#include "particles/manipulator_property.h"
#include "particles/mesh_data_utility.h"
#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/particle_manipulator.h"
#include "particles/particle_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/immediate_gui.h"
#include "track/visuals/sphere_mesh_builder.h"

namespace trackway {

void MeshSourceTool::Reflect(Fields& f) {
  Super::Reflect(f);
  f("system", system);
  f("manipulatorRadius", manipulatorRadius);
  f("strength", strength);
  f("sphereRadius", sphereRadius);
  f("subdivisions", subdivisions);
  f("rotationSpeed", rotationSpeed);
}

void MeshSourceTool::Start() {
  // Built first, because the mesh target set up below is initialised on this same object.
  SphereMeshBuilder::Build(gameObject(), subdivisions, false, sphereRadius);
  ParticleSimulator* s = system.get();
  if (!s) {
    Debug::Log(kNoSystemMessage);
    return;
  }
  ParticleManipulator& m = ParticleManager::CreateManipulator(transform(), s);
  m.type = kManipulatorProperty;
  ManipulatorProperty property;
  property.type = kPropertyMeshTarget;
  property.transition = kTransitionMoveTowards;
  property.meshTarget = MeshSource(transform());
  property.meshTarget.sourceGameObject = gameObject();
  property.meshTarget.Initialize();
  m.properties.push_back(std::move(property));
  // Takes the new manipulator to be the last in the system's list, so nothing may add another
  // between its creation and this line.
  manipulatorIndex_ = static_cast<int>(s->manipulators.size()) - 1;
}

// Fetch the pointer again for each use, since it points into a list that may grow and move its
// entries. The range check covers a shortened list, but the index names the right entry only while
// those before it stay in place.
ParticleManipulator* MeshSourceTool::Manipulator() const {
  ParticleSimulator* s = system.get();
  if (!s || manipulatorIndex_ < 0 || manipulatorIndex_ >= static_cast<int>(s->manipulators.size()))
    return nullptr;
  return &s->manipulators[static_cast<size_t>(manipulatorIndex_)];
}

ManipulatorProperty* MeshSourceTool::Property() const {
  ParticleManipulator* m = Manipulator();
  return m && !m->properties.empty() ? &m->properties.front() : nullptr;
}

void MeshSourceTool::Update() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = Manipulator();
  if (!s || !m) return;
  // Without a main camera the system stays where it is, and the manipulator and sphere are still
  // updated.
  if (Camera* camera = Camera::main())
    s->transform()->setPosition(camera->ScreenPointToRay(Input::mousePosition()).GetPoint(kDepth));
  m->radius = manipulatorRadius;
  m->strength = strength;
  // The turn is around the world origin, so a tool placed away from it circles the origin instead
  // of spinning in place.
  transform()->RotateAround(Vector3::zero(), Vector3::up(), rotationSpeed * Time::deltaTime());
}

void MeshSourceTool::NextMeshLevel() {
  // Cycles 0, 1, 2, 3 and back to 0.
  meshLevel = (meshLevel + 1) % kMeshLevels;
  if (meshLevel == 0) {
    SphereMeshBuilder::Build(gameObject(), 1, false, sphereRadius);
  } else if (MeshFilter* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
    // Splits the current mesh in place, so the levels build on each other: three steps after a
    // rebuild there are 64 times as many triangles.
    MeshDataUtility::Subdivide(*filter->sharedMesh());
  }
  // Must follow the mesh change, so that the property reads the new mesh.
  if (ManipulatorProperty* p = Property()) p->RefreshMeshTarget();
}

void MeshSourceTool::LateUpdate() {
  ParticleSimulator* s = system.get();
  ManipulatorProperty* p = Property();
  if (!s || !p) return;
  GUI::Label(Rect(10, 10, 200, 20), fmt::format("strength {:.1f}", strength));
  // The slider returns the value to keep. This one reaches the manipulator at the next Update,
  // while the turbulence controls write to the system directly.
  strength = GUI::HorizontalSlider(Rect(10, 30, 200, 20), strength, 0.0f, 30.0f);
  GUI::Label(Rect(10, 55, 200, 20), fmt::format("turbulence {:.1f}", s->turbulenceStrength));
  s->turbulenceStrength = GUI::HorizontalSlider(Rect(10, 75, 200, 20), s->turbulenceStrength, 0.0f, 50.0f);
  GUI::Label(Rect(10, 100, 200, 20), fmt::format("rotation {:.0f}", rotationSpeed));
  rotationSpeed = GUI::HorizontalSlider(Rect(10, 120, 200, 20), rotationSpeed, -100.0f, 100.0f);
  // Any value other than lerp switches to lerp, so the first press after Start selects it.
  if (GUI::Button(Rect(10, 150, 200, 24), fmt::format("transition {}", p->transition)))
    p->transition = p->transition == kTransitionLerp ? kTransitionMoveTowards : kTransitionLerp;
  if (GUI::Button(Rect(10, 178, 200, 24), fmt::format("turbulence type {}", s->turbulenceType)))
    s->turbulenceType = s->turbulenceType == kTurbulenceSimplex ? kTurbulencePerlin : kTurbulenceSimplex;
  if (GUI::Button(Rect(10, 206, 200, 24), fmt::format("mesh level {}", meshLevel))) NextMeshLevel();
}

}  // namespace trackway
