/*
 * Pushes an edited offset to the scene's theme loaders, once per change, by comparing Value with
 * the last one applied.
 */
#include "track/scenery/tagged_object_snapper.h"

#include "platform/core/application.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "track/track_config.h"
#include "track/visuals/theme_material_loader.h"

namespace trackway {

void TaggedObjectSnapper::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Value", Value);
}

// The loaded value counts as applied, so opening a scene does not snap anything.
void TaggedObjectSnapper::Start() { LastApplied = Value; }

void TaggedObjectSnapper::Update() {
  if (Application::isPlaying() || Value == LastApplied) return;
  Apply();
}

void TaggedObjectSnapper::Apply() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(track_config::kThemeTag)) {
    // The loader sits on the tagged object's parent, so a tagged root object is skipped.
    Transform* parent = go->transform()->parent();
    auto* loader = parent ? parent->GetComponent<ThemeMaterialLoader>() : nullptr;
    if (!loader || !loader->UseSnapOffset) continue;
    loader->SnapOffset = Value;
    loader->SnapToGround();
  }
  LastApplied = Value;
}

}  // namespace trackway
