#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumora {

class Canvas;
class Component;
class GameObject;

// What the UI has by name, and its canvases, kept as parts are named, created and destroyed: the driver
// and the hit test find them without walking the scene, so their cost does not grow with the rolls and
// reels in the world. One per scene.
class UiTables {
 public:
  enum class Kind { Button, Handler, Label };

  void Name(Kind kind, Component& part, const std::string& before, const std::string& after);
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // The scene's cameras, in the order they were made (the view the UI is seen through).
  void AddCamera(Component& camera) { cameras_.push_back(&camera); }
  void RemoveCamera(Component& camera);
  const std::vector<Component*>& Cameras() const { return cameras_; }

  // Parts named `name`, in the order they were named; null when there are none.
  const std::vector<Component*>* Named(Kind kind, std::string_view name) const;
  // Every named part of a kind, in the order they were named.
  const std::vector<Component*>& All(Kind kind) const { return tables_[Index(kind)].all; }
  // Canvases by sorting order, ties in the order they were made.
  const std::vector<Canvas*>& Canvases() const;

  // Whether the object or one above it waits to be destroyed at the end of the frame.
  static bool InDestroyedTree(const GameObject& object);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Table {
    std::unordered_map<std::string, std::vector<Component*>, Hash, std::equal_to<>> byName;
    std::vector<Component*> all;
  };
  static size_t Index(Kind kind) { return static_cast<size_t>(kind); }

  Table tables_[3];
  mutable std::vector<Canvas*> canvases_;
  mutable bool canvasesSorted_ = true;
  std::vector<Component*> cameras_;
};

}  // namespace lumora
