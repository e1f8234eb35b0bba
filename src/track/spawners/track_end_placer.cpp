/*
 * Places the end object in two stages. Place creates it, shifts and dresses it, and starts Timer;
 * Update counts Timer down and then does the final lift and the drop to the ground. GroundPlacer
 * and EndTransform carry the object from one stage to the other, and a Timer of zero or less means
 * nothing is pending.
 */
#include "track/spawners/track_end_placer.h"

#include "flow/run/level_database.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/spline/track_spline.h"
#include "platform/storage/resources.h"
#include "track/spawners/ground_ray_placer.h"
#include "track/track_config.h"

namespace trackway {

bool TrackEndPlacer::IsLevel(const char* name) {
  LevelDatabase* levels = LevelDatabase::Instance();
  auto level = levels ? levels->CurrentLevel() : nullptr;
  // The scene name is also compared when there is a current level with a different name, so either
  // match is enough.
  if (level && level->Name == name) return true;
  Scene* scene = SceneManager::GetActiveScene();
  return scene && scene->name() == name;
}

void TrackEndPlacer::Place(TrackSpline* spline) {
  if (!spline || spline->controlPointCount() == 0) return;
  GameObject* prefab = Resources::Load<GameObject>(track_config::kTrackEndResource);
  if (!prefab) {
    Debug::LogError("TrackEndPlacer {}: no end object at {}", name(), track_config::kTrackEndResource);
    return;
  }
  const Vector3 p = spline->lastControlPointPosition();
  GameObject* end =
      Object::Instantiate(prefab, Vector3(p.x + 1.0f, p.y + 10.0f, p.z), spline->OrientationAt(1.0f));
  if (!end) return;
  Transform* t = end->transform();
  t->SetParent(transform()->parent());
  GroundPlacer = end->GetComponentInChildren<trackway::GroundRayPlacer>();
  // The first offset was along the world axes, these two follow the object's own. With forward on
  // +z and up on +y, a last control point at the origin gives (1, 10, 0), then (1, 10, -10), then
  // (1, 20, -10).
  t->setPosition(t->position() + t->forward() * -10.0f);
  t->setPosition(t->position() + t->up() * 10.0f);
  Dress(end);
  EndTransform = t;
  Timer = kDropDelay;
}

void TrackEndPlacer::Dress(GameObject* end) {
  auto first = [end](int level) -> TrackEndDressing* {
    for (TrackEndDressing* d : end->GetComponentsInChildren<TrackEndDressing>(true))
      if (d->Level == level) return d;
    return nullptr;
  };
  // Level A is tested first, so it wins when the level's name matches one and the scene's name the
  // other.
  if (IsLevel(track_config::kTrackEndLevelA)) {
    if (TrackEndDressing* d = first(TrackEndDressing::kLevelA)) {
      Vector3 s = d->transform()->localScale();
      // Scales the prefab's own width, so 2 becomes 0.5, whereas level B below sets absolute
      // values.
      s.x *= 0.25f;
      d->transform()->setLocalScale(s);
    }
  } else if (IsLevel(track_config::kTrackEndLevelB)) {
    TrackEndDressing* d = first(TrackEndDressing::kLevelB);
    if (d && d->Extra) {
      d->Extra->transform()->setLocalScale(Vector3(0.37f, 0.37f, 0.37f));
      d->Extra->transform()->setLocalPosition(Vector3(80.0f, -170.0f, 50.0f));
    }
  }
}

void TrackEndPlacer::Update() {
  if (!(Timer > 0.0f)) return;
  Timer -= Time::deltaTime();
  // Passed once per placement, since the check at the top stops later frames.
  if (Timer > 0.0f) return;
  if (EndTransform) EndTransform->setPosition(EndTransform->position() + Vector3(0.0f, 1.0f, 0.0f));
  if (GroundPlacer) GroundPlacer->Place();
}

}  // namespace trackway
