#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"

namespace lumora {

// What the renderer draws for an object: a named mesh and one material per mesh slot, in slot order.
// Plain data; materials are owned by the content, so the pointers stay valid for the process.
class MeshRenderer final : public Component {
 public:
  std::string mesh;

  const std::vector<const Material*>& materials() const { return materials_; }
  void setMaterials(std::vector<const Material*> materials) { materials_ = std::move(materials); }
  // Copies into the slots already there, keeping their buffer.
  void assignMaterials(const std::vector<const Material*>& materials) { materials_ = materials; }
  // The first slot's material; nullptr when the renderer has no slot yet.
  const Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  // Sets the first slot, creating it when there is none.
  void setSharedMaterial(const Material* material);
  int materialCount() const { return static_cast<int>(materials_.size()); }

 private:
  std::vector<const Material*> materials_;
};

}  // namespace lumora
