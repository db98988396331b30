/*
 * Keeps named UI parts, canvases and cameras as raw pointers that have to be removed before their
 * components go away. Naming keeps a by-name map and a flat list in step, while canvases are put
 * in order when they are read.
 */
#include "engine/ui/UiTables.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace lumora {
namespace {

void Erase(std::vector<Component*>& list, Component* part) {
  auto it = std::find(list.begin(), list.end(), part);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Naming, renaming and unnaming all come here, told apart by which string is empty. The old name
// must be the one the part was registered under, or its map entry stays behind.
void UiTables::Name(Kind kind, Component& part, const std::string& before, const std::string& after) {
  Table& table = tables_[Index(kind)];
  if (!before.empty()) {
    if (auto it = table.byName.find(before); it != table.byName.end()) {
      Erase(it->second, &part);
      // An emptied list is dropped so that Named answers null.
      if (it->second.empty()) table.byName.erase(it);
    }
    Erase(table.all, &part);
  }
  if (after.empty()) return;
  table.byName[after].push_back(&part);
  // A renamed part moves to the back: renaming A in A, B, C gives B, C, A.
  table.all.push_back(&part);
}

const std::vector<Component*>* UiTables::Named(Kind kind, std::string_view name) const {
  const Table& table = tables_[Index(kind)];
  auto it = table.byName.find(name);
  return it == table.byName.end() ? nullptr : &it->second;
}

void UiTables::AddCanvas(Canvas& canvas) {
  canvases_.push_back(&canvas);
  canvasesSorted_ = false;
}

void UiTables::RemoveCanvas(Canvas& canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

void UiTables::RemoveCamera(Component& camera) {
  auto it = std::find(cameras_.begin(), cameras_.end(), &camera);
  if (it != cameras_.end()) cameras_.erase(it);
}

const std::vector<Canvas*>& UiTables::Canvases() const {
  // A sorting order may change after the canvas is made; sorting a handful of canvases is cheap, and an
  // already sorted list is only checked.
  auto before = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort is not stable, so ties need a key of their own.
    return a->gameObject().instanceId() < b->gameObject().instanceId();
  };
  if (!canvasesSorted_ || !std::is_sorted(canvases_.begin(), canvases_.end(), before)) {
    std::sort(canvases_.begin(), canvases_.end(), before);
    canvasesSorted_ = true;
  }
  return canvases_;
}

bool UiTables::InDestroyedTree(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->IsBeingDestroyed()) return true;
  return false;
}

}  // namespace lumora
