#pragma once

namespace lumora {

class FactoryPopup;
class GameObject;
class Scene;

// The popup templates: every offer popup with its claim and delayed close buttons, the rate-us prompt and
// the map-change loading bar, handed to a popup factory on the managers object.
FactoryPopup& AddPopupFactory(GameObject& managers);
// Popups open on a layer of the canvas over everything built before this call.
void ConnectPopupCanvas(Scene& scene, GameObject& canvas);

}  // namespace lumora
