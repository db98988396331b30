/*
 * Creates input reels, rolls, roll parts and rope pieces from their prefabs, and keeps released
 * rolls and roll parts for reuse. A released object is switched off, parented to the factory and
 * listed: rolls in one list, parts in one list per template set. CustomRoll and RollPart take from
 * these lists first and instantiate only when the list is empty, while ReserveRolls fills them
 * ahead of need. Callers reach the factory through Instance, and get null when a prefab is missing
 * or lacks the expected component.
 */
#include "rope/FactoryRope.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "rope/CustomResultRope.h"
#include "rope/CustomResultRopePart.h"
#include "rope/CustomRoll.h"
#include "rope/CustomRollPart.h"
#include "rope/InputReelController.h"
#include "rope/InputReelGroup.h"
#include "rope/ReelSlot.h"

namespace lumora {

void FactoryRope::OnCreate() {
  Instance = this;
}

void FactoryRope::OnDestroy() {
  // Another factory may have taken over Instance by now, and its registration must stay.
  if (Instance == this) Instance = nullptr;
  // The idle objects are children of this one and go with it.
  idleParts_.clear();
  idleRolls_.clear();
}

void FactoryRope::Park(GameObject& object) {
  object.SetActive(false);
  object.SetParent(&gameObject());
}

template <class T>
T* FactoryRope::Reuse(std::vector<T*>& idle, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (idle.empty()) return nullptr;
  T* component = idle.back();
  idle.pop_back();
  GameObject& root = component->gameObject();
  // Parent first, then pose, and activation last, so the object becomes active already in its new
  // place.
  root.SetParent(parent ? &parent->gameObject() : nullptr);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  root.SetActive(true);
  return component;
}

int FactoryRope::TemplateIndexFor(eRope ropeType) const {
  if (RopeTemplates.empty()) return -1;
  // Types past the last set share it: with four sets, type 7 gives index 3. TemplateSetFor clamps
  // the same way, so a part goes back to the list of the prefab it came from.
  return std::clamp(static_cast<int>(ropeType), 0, static_cast<int>(RopeTemplates.size()) - 1);
}

void FactoryRope::ReleaseRollPart(CustomRollPart* part) {
  if (!part) return;
  const int index = TemplateIndexFor(part->RopeType);
  GameObject& object = part->gameObject();
  // A part already being destroyed must not be listed, or Reuse would later hand out a dead
  // object. With no template sets there is no list to put it in.
  if (index < 0 || object.IsBeingDestroyed()) {
    object.SetActive(false);
    scene().Destroy(object);
    return;
  }
  EnsureIdleLists();
  Park(object);
  idleParts_[index].push_back(part);
}

void FactoryRope::ReleaseRoll(lumora::CustomRoll* roll) {
  if (!roll) return;
  GameObject& object = roll->gameObject();
  if (object.IsBeingDestroyed()) {
    object.SetActive(false);
    return;
  }
  // Emptied before it is listed, so that its parts can be reused one by one and the next
  // Initialize starts at place 0.
  roll->ReleaseParts(*this);
  Park(object);
  idleRolls_.push_back(roll);
}

void FactoryRope::EnsureIdleLists() {
  if (idleParts_.size() >= RopeTemplates.size()) return;
  idleParts_.resize(RopeTemplates.size());
  for (auto& idle : idleParts_) idle.reserve(kReservedIdle);
  gameObject().ReserveChildren(kReservedIdle * 2);
}

// Leaves the lists of the given set and its direct neighbours whole, so for index 3 the lists 2, 3
// and 4 are untouched; the others are cut down to kReservedIdle parts.
void FactoryRope::TrimIdleParts(int keptIndex) {
  for (int i = 0; i < static_cast<int>(idleParts_.size()); ++i) {
    if (std::abs(i - keptIndex) <= 1) continue;
    std::vector<CustomRollPart*>& idle = idleParts_[i];
    while (idle.size() > kReservedIdle) {
      scene().Destroy(idle.back()->gameObject());
      idle.pop_back();
    }
  }
}

size_t FactoryRope::IdleRollParts(eRope ropeType) const {
  const int index = TemplateIndexFor(ropeType);
  // The lists are made at the first release or reservation, so before that there is nothing to
  // index.
  if (index < 0 || index >= static_cast<int>(idleParts_.size())) return 0;
  return idleParts_[index].size();
}

// Tops up the idle lists to the wanted number of rolls with a full ring of parts for each, and
// returns how many objects it made, rolls and parts together. Room is also reserved for the rolls
// in use, so that releasing them later need not grow the lists. A missing prefab gives 0 before
// anything is changed.
size_t FactoryRope::ReserveRolls(eRope ropeType, const std::vector<const Material*>& materials, size_t rolls,
                                 size_t rollsInUse) {
  const int index = TemplateIndexFor(ropeType);
  const RopeTemplateSet* set = TemplateSetFor(ropeType);
  if (index < 0 || !set || !set->PrfRollPart || !PrfCustomRoll) return 0;
  EnsureIdleLists();
  TrimIdleParts(index);
  const size_t parts = rolls * lumora::CustomRoll::kPartCount;
  std::vector<CustomRollPart*>& idle = idleParts_[index];
  idleRolls_.reserve(rolls + rollsInUse);
  idle.reserve(parts + rollsInUse * lumora::CustomRoll::kPartCount);
  // The inner minimum keeps the unsigned differences from wrapping below zero. Two rolls wanted,
  // with one roll and four parts idle, leaves 1 + 8 = 9 to make; each roll in use adds room for 7
  // children, itself and its six parts.
  const size_t missing =
      (rolls - std::min(rolls, idleRolls_.size())) + (parts - std::min(parts, idle.size()));
  gameObject().ReserveChildren(gameObject().children().size() + missing +
                               rollsInUse * (lumora::CustomRoll::kPartCount + 1));
  size_t made = 0;
  const Vec3 here = transform().position();
  while (idleRolls_.size() < rolls) {
    auto* roll =
        Spawn<lumora::CustomRoll>(PrfCustomRoll, "PrfCustomRoll", here, QuatIdentity(), &transform());
    // A failed spawn has to end the loop, since the list would not grow and the condition would
    // stay true.
    if (!roll) break;
    roll->ReserveParts();
    Park(roll->gameObject());
    idleRolls_.push_back(roll);
    ++made;
  }
  while (idle.size() < parts) {
    auto* part = Spawn<CustomRollPart>(set->PrfRollPart, "PrfRollPart", here, QuatIdentity(), &transform());
    if (!part) break;
    // Dressed once now, so dressing it again on the reel reuses the renderer's slots.
    part->Initialize(materials, ropeType);
    Park(part->gameObject());
    idle.push_back(part);
    ++made;
  }
  return made;
}

size_t FactoryRope::IdleRollParts() const {
  size_t n = 0;
  for (const auto& idle : idleParts_) n += idle.size();
  return n;
}

// Null means that there was no prefab or that its instance has no T; in the second case the new
// object is removed again. The field name serves only the log text.
template <class T>
T* FactoryRope::Spawn(const Prefab* prefab, const char* field, const Vec3& position, const Quat& rotation,
                      Transform* parent) {
  if (!prefab) {
    Log::Error(std::string("FactoryRope: ") + field + " missing");
    return nullptr;
  }
  GameObject& root =
      scene().Instantiate(*prefab, position, rotation, parent ? &parent->gameObject() : nullptr);
  T* component = root.GetComponent<T>();
  if (!component) {
    Log::Error(std::string("FactoryRope: template ") + prefab->name + " of " + field +
               " has no component of the expected kind");
    root.SetActive(false);
    scene().Destroy(root);
  }
  return component;
}

const RopeTemplateSet* FactoryRope::TemplateSetFor(eRope ropeType) const {
  if (RopeTemplates.empty()) return nullptr;
  const int last = static_cast<int>(RopeTemplates.size()) - 1;
  const int index = std::clamp(static_cast<int>(ropeType), 0, last);
  return &RopeTemplates[index];
}

std::vector<const Material*> FactoryRope::MapMaterials(const std::vector<MaterialMapElement>& map,
                                                       const std::vector<const Material*>& materials) {
  std::vector<const Material*> slots;
  MapMaterials(map, materials, slots);
  return slots;
}

// Slot i takes the material that map entry i points at, and slots past the map keep their own:
// strands A, B, C with map 2, 0 give C, A, C. The output must be a different vector from
// materials, because entries already overwritten would otherwise be read as sources. A bad index
// is logged and leaves its slot as it was.
void FactoryRope::MapMaterials(const std::vector<MaterialMapElement>& map,
                               const std::vector<const Material*>& materials,
                               std::vector<const Material*>& slots) {
  slots = materials;
  const size_t n = std::min(map.size(), materials.size());
  for (size_t i = 0; i < n; ++i) {
    const int source = map[i].MapIndex;
    if (source < 0 || source >= static_cast<int>(materials.size())) {
      Log::Error("FactoryRope: material map entry " + std::to_string(i) + " points at material " +
                 std::to_string(source) + " of " + std::to_string(materials.size()));
      continue;
    }
    slots[i] = materials[source];
  }
}

InputReelController* FactoryRope::InputReel(InputReelGroup* mGroup, ReelSlot* sitPoint, int level,
                                            bool withFx) {
  if (!mGroup || !sitPoint || !sitPoint->SitPoint) {
    Log::Error("FactoryRope: an input reel needs a group and a slot with a sit point");
    return nullptr;
  }
  // Only the slot's turn about the y axis is used; the reel starts at the group's position
  // although its parent is the sit point.
  const float yaw = sitPoint->transform().localEulerAngles().y;
  auto* reel = Spawn<InputReelController>(PrfInputReelController, "PrfInputReelController",
                                          mGroup->transform().position(), AngleAxis(yaw, Vec3(0, 1, 0)),
                                          sitPoint->SitPoint);
  if (reel) reel->Initialize(mGroup, sitPoint, level, withFx);
  return reel;
}

CustomRoll* FactoryRope::CustomRoll(RopeSystemController* system, Transform* parent,
                                    const Vec3& localPosition, lumora::CustomRoll* previousRoll,
                                    float scale) {
  // The offset is added without the parent's rotation or scale: a parent at (1, 2, 0) and an
  // offset of (0, 0.5, 0) give (1, 2.5, 0).
  const Vec3 origin = parent ? parent->position() : Vec3(0.0f);
  auto* roll = Reuse(idleRolls_, origin + localPosition, QuatIdentity(), parent);
  if (!roll)
    roll = Spawn<lumora::CustomRoll>(PrfCustomRoll, "PrfCustomRoll", origin + localPosition, QuatIdentity(),
                                     parent);
  if (!roll) return nullptr;
  // Set on each use, because a reused roll may still carry another scale. Initialize then winds
  // the first part, so the roll normally comes back with one part on it.
  roll->transform().setLocalScale(Vec3(scale));
  roll->Initialize(system, previousRoll);
  return roll;
}

CustomRollPart* FactoryRope::RollPart(const std::vector<const Material*>& materials, eRope ropeType,
                                      Transform* parent, const Quat& localRotation) {
  const RopeTemplateSet* set = TemplateSetFor(ropeType);
  const Vec3 origin = parent ? parent->position() : Vec3(0.0f);
  const int index = TemplateIndexFor(ropeType);
  CustomRollPart* part = index >= 0 && index < static_cast<int>(idleParts_.size())
                             ? Reuse(idleParts_[index], origin, QuatIdentity(), parent)
                             : nullptr;
  // Without template sets the index is -1 and the set is null, so Spawn logs the missing prefab
  // and the caller gets null.
  if (!part)
    part = Spawn<CustomRollPart>(set ? set->PrfRollPart : nullptr, "PrfRollPart", origin, QuatIdentity(),
                                 parent);
  if (!part) return nullptr;
  part->transform().setLocalRotation(localRotation);
  // Needed for reused parts too, which still wear the strands, type and worth of their last use.
  part->Initialize(materials, ropeType);
  return part;
}

CustomResultRope* FactoryRope::CustomResultRope(eRope ropeType, const std::vector<const Material*>& materials,
                                                Transform* parent, const Vec3& localPosition, int length) {
  const Vec3 origin = parent ? parent->position() : Vec3(0.0f);
  auto* rope = Spawn<lumora::CustomResultRope>(PrfCustomRope, "PrfCustomRope", origin + localPosition,
                                               QuatIdentity(), parent);
  if (rope) rope->Initialize(ropeType, materials, length);
  return rope;
}

CustomResultRopePart* FactoryRope::ResultRopePart(eRope ropeType,
                                                  const std::vector<const Material*>& materials,
                                                  Transform* parent, const Vec3& localPosition) {
  const RopeTemplateSet* set = TemplateSetFor(ropeType);
  const Vec3 origin = parent ? parent->position() : Vec3(0.0f);
  auto* piece = Spawn<CustomResultRopePart>(set ? set->PrfRopePart : nullptr, "PrfRopePart",
                                            origin + localPosition, QuatIdentity(), parent);
  if (piece) piece->Initialize(materials);
  return piece;
}

}  // namespace lumora
