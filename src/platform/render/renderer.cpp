/*
 * Keeps a renderer's material slots and makes private copies on demand. The shared accessors work
 * on the slots as they stand, while material and materials go through Instance, which puts a copy
 * owned by this renderer into the slot. From then on the shared getters return that copy too.
 */
#include "platform/render/renderer.h"

#include "platform/core/fields.h"

namespace trackway {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void Renderer::setSharedMaterial(Material* m) {
  if (materials_.empty()) materials_.emplace_back();
  materials_.front() = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (const auto& m : materials_) out.push_back(m.get());
  return out;
}

void Renderer::setSharedMaterials(const std::vector<Material*>& ms) {
  materials_.assign(ms.begin(), ms.end());
}

Material* Renderer::Instance(size_t slot) {
  Material* m = materials_[slot].get();
  if (!m) return nullptr;
  // A slot that already holds one of this renderer's copies is returned as it is, so repeated
  // calls do not copy a copy.
  for (const auto& own : instances_)
    if (own.get() == m) return m;
  auto copy = std::make_unique<Material>(*m);
  copy->setName(m->name() + " (Instance)");
  materials_[slot] = copy.get();
  instances_.push_back(std::move(copy));
  return materials_[slot].get();
}

Material* Renderer::material() { return materials_.empty() ? nullptr : Instance(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(Instance(i));
  return out;
}

void Renderer::Reflect(Fields& f) {
  Behaviour::Reflect(f);
  f("materials", materials_);
}

void MeshFilter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("mesh", mesh_);
}

}  // namespace trackway
