#pragma once

namespace lumora {

class GameObject;
class Scene;

// The knitting world under the level manager: the knitting system with one reel per ordinary rope level,
// the needle, the rope piece, the tutorial arrow and the garment factory with the garment list. Needs the
// rope materials on the configuration.
void BuildKnitting(GameObject& levelManager);

// The knitting menu on the canvas's knitting panel (1080 x 1920): the touch area behind everything, the
// price and the sell buttons at the bottom, the colour buttons above them, home, undo, garments and share
// at the top, the rope-finished panel and the garment list over it all. Needs the totals bar on the canvas.
void BuildKnittingMenu(GameObject& knittingPanel, GameObject& canvas);

// The camera rigs of the rope map and of the knitting view with its drag pivot, the screenshot camera and
// the camera manager.
void BuildCameras(Scene& scene);

}  // namespace lumora
