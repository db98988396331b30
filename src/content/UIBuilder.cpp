/*
 * Creates UI objects under a given parent, each with a RectTransform that is placed by anchor,
 * stretched, or fitted to the screen or its safe area. Label and MakeButton start from Panel and
 * then add their graphics, so the rectangle exists before anything is drawn in it. The reference
 * returned lets the caller go on adjusting the new object or component.
 */
#include "content/UIBuilder.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace lumora::ui {

GameObject& Panel(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>().Place(anchor, position, size);
  return o;
}

GameObject& FullPanel(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

GameObject& SafePanel(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>().fit = RectTransform::Fit::SafeArea;
  return o;
}

GameObject& ScreenPanel(GameObject& parent, std::string name) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.AddComponent<RectTransform>().fit = RectTransform::Fit::Screen;
  return o;
}

Image& AddImage(GameObject& object, std::string sprite, Color color) {
  Image& image = object.AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  return image;
}

Text& Label(GameObject& parent, std::string name, std::string driverName, Vec2 anchor, Vec2 position,
            Vec2 size, float fontSize, std::string initialText) {
  GameObject& o = Panel(parent, std::move(name), anchor, position, size);
  Text& text = o.AddComponent<Text>();
  text.driverName = std::move(driverName);
  text.fontSize = fontSize;
  text.text = std::move(initialText);
  return text;
}

Button& MakeButton(GameObject& parent, std::string name, std::string driverName, Vec2 anchor, Vec2 position,
                   Vec2 size, std::string sprite, std::function<void()> onClick) {
  GameObject& o = Panel(parent, std::move(name), anchor, position, size);
  // The picture sits on the same object as the Button, so both share one rectangle.
  AddImage(o, std::move(sprite));
  Button& button = o.AddComponent<Button>();
  button.driverName = std::move(driverName);
  // An empty function is not added; the button is still made, and a listener can be attached later
  // through the returned reference.
  if (onClick) button.AddListener(std::move(onClick));
  return button;
}

}  // namespace lumora::ui
