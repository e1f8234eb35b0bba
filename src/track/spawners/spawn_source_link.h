#pragma once
// The spawn registry's answer to the object-state saver.
#include "progress/spawn_source.h"

namespace trackway {

class SpawnSourceLink : public SpawnSource {
 public:
  const std::vector<Ref<GameObject>>& PlacedObjects() override;
  const std::vector<Ref<GameObject>>& SpawnedObjects() override;
  GameObject* Spawn(const std::string& prefabName) override;

  // Installs the one answer the game uses.
  static void InstallShared();
};

}  // namespace trackway
