#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace lumora {

class GameObject;
class Button;
class Text;
class Image;

// Small helpers for laying out UI the way a designer would in an editor: rectangles by anchor,
// pictures, labels and buttons with the names the driver knows them by.
namespace ui {

GameObject& Panel(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
GameObject& FullPanel(GameObject& parent, std::string name);
// A panel right under the canvas (or a full-screen panel) that is the screen's safe area: what is
// anchored in it keeps clear of notches, camera holes and the home indicator.
GameObject& SafePanel(GameObject& parent, std::string name);
// A panel that covers the whole screen wherever it is opened (a popup's dimmed background).
GameObject& ScreenPanel(GameObject& parent, std::string name);
Image& AddImage(GameObject& object, std::string sprite, Color color = {1, 1, 1, 1});
Text& Label(GameObject& parent, std::string name, std::string driverName, Vec2 anchor, Vec2 position,
            Vec2 size, float fontSize = 48.0f, std::string initialText = {});
Button& MakeButton(GameObject& parent, std::string name, std::string driverName, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string sprite, std::function<void()> onClick);

}  // namespace ui
}  // namespace lumora
