#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "presentation/BaseFactory.h"

namespace lumora {

class CustomResultRope;
class CustomResultRopePart;
class CustomRoll;
class CustomRollPart;
class GameObject;
class InputReelController;
class InputReelGroup;
class ReelSlot;
class RopeSystemController;
class Transform;

// Maps a piece's material slot i to the input material MapIndex.
struct MaterialMapElement {
  int MapIndex = 0;
};

// The templates of one rope type: a result-rope piece and a roll part with that many strands.
struct RopeTemplateSet {
  const Prefab* PrfRopePart = nullptr;
  const Prefab* PrfRollPart = nullptr;
};

// Creates every object of the rope production from templates chosen by rope type. Each operation
// returns the new component, or nullptr (with a log line) when its template is missing or broken.
class FactoryRope final : public BaseFactory {
 public:
  // Strand count of a rope minus one: one strand per input reel.
  enum class eRope : int {
    SINGLE = 0,
    DOUBLE,
    TRIPLE,
    QUADRUPLE,
    FIFTH,
    SIXTH,
    SEVENTH,
    EIGTH,
    NINETH,
    TENTH,
    ELEVENTH,
    TWELWETH
  };

  static inline FactoryRope* Instance = nullptr;
  // Idle parts and rolls kept without growing the lists: a full line of rolls' worth.
  static constexpr size_t kReservedIdle = 64;

  const Prefab* PrfInputReelController = nullptr;
  const Prefab* PrfCustomRoll = nullptr;
  const Prefab* PrfCustomRope = nullptr;
  std::vector<RopeTemplateSet> RopeTemplates;

  void OnDestroy() override;

  InputReelController* InputReel(InputReelGroup* mGroup, ReelSlot* sitPoint, int level, bool withFx);
  lumora::CustomRoll* CustomRoll(RopeSystemController* system, Transform* parent, const Vec3& localPosition,
                                 lumora::CustomRoll* previousRoll, float scale);
  CustomRollPart* RollPart(const std::vector<const Material*>& materials, eRope ropeType, Transform* parent,
                           const Quat& localRotation);
  lumora::CustomResultRope* CustomResultRope(eRope ropeType, const std::vector<const Material*>& materials,
                                             Transform* parent, const Vec3& localPosition, int length);
  CustomResultRopePart* ResultRopePart(eRope ropeType, const std::vector<const Material*>& materials,
                                       Transform* parent, const Vec3& localPosition);

  // Entry ropeType of RopeTemplates; the last entry past the list, the first below it.
  const RopeTemplateSet* TemplateSetFor(eRope ropeType) const;

  // Slot i takes materials[map[i].MapIndex]; slots the map does not cover take materials[i]. A map index
  // outside the materials is a template fault: logged, and the slot falls back to materials[i].
  static std::vector<const Material*> MapMaterials(const std::vector<MaterialMapElement>& map,
                                                   const std::vector<const Material*>& materials);
  // The same into `slots`, reusing its buffer.
  static void MapMaterials(const std::vector<MaterialMapElement>& map,
                           const std::vector<const Material*>& materials,
                           std::vector<const Material*>& slots);

  // A part overwritten on its roll, or a sold roll with its parts, waits inactive under the factory and
  // comes back from RollPart / CustomRoll: winding and selling then allocate nothing.
  void ReleaseRollPart(CustomRollPart* part);
  void ReleaseRoll(lumora::CustomRoll* roll);
  size_t IdleRollParts() const;
  size_t IdleRollParts(eRope ropeType) const;
  size_t IdleRolls() const { return idleRolls_.size(); }

  // Tops the idle rolls, and the idle parts of `ropeType` (dressed in `materials`), up to `rolls` rolls'
  // worth, with room for `rollsInUse` more to come back from a sale. Only for moments that are not steady
  // play: a map load, a sale, a change of rope. Returns how many objects it made.
  size_t ReserveRolls(eRope ropeType, const std::vector<const Material*>& materials, size_t rolls,
                      size_t rollsInUse);

 protected:
  void OnCreate() override;

 private:
  template <class T>
  T* Spawn(const Prefab* prefab, const char* field, const Vec3& position, const Quat& rotation,
           Transform* parent);
  // An idle object put back as Spawn would place a new one; nullptr when none waits.
  template <class T>
  T* Reuse(std::vector<T*>& idle, const Vec3& position, const Quat& rotation, Transform* parent);
  void Park(GameObject& object);
  void EnsureIdleLists();
  // Idle parts of ropes no longer wound are cut back to kReservedIdle: enough for the rolls still
  // copying them, without keeping a full reserve of every rope the map ever made. The ropes one strand
  // either side keep theirs: buying a reel and merging step the ring between neighbours, and a reserve
  // cut at one step would be made again at the next.
  void TrimIdleParts(int keptIndex);
  int TemplateIndexFor(eRope ropeType) const;

  std::vector<std::vector<CustomRollPart*>> idleParts_;  // by entry of RopeTemplates
  std::vector<lumora::CustomRoll*> idleRolls_;
};

}  // namespace lumora
