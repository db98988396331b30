/*
 * Hands a scene and its look to the renderer and shares the finger between the advertisement
 * overlay and the game's input. The press picks the owner, and the flag it sets routes every later
 * move, release or cancel until the finger lifts. Frame collects the nudge, the scene time and the
 * overlay for the renderer.
 */
#include "platform/gl/ClientView.h"

#include <utility>

#include "engine/Time.h"
#include "engine/ui/UIInput.h"
#include "platform/gl/DesktopAdvertisingWrapper.h"
#include "platform/gl/DesktopHaptics.h"

namespace lumora {

ClientView::ClientView(Parts parts) : parts_(parts) {
  parts_.renderer.SetScene(&parts_.scene);
  parts_.renderer.SetLook(&parts_.look);
}

ClientView::~ClientView() {
  PointerCancel();
  parts_.renderer.SetScene(nullptr);
  parts_.renderer.SetLook(nullptr);
}

void ClientView::PointerDown(Vec2 p) {
  // Asked only at the press: an overlay that opens while a finger is down does not take that
  // finger from the game.
  overlayFinger_ = parts_.ads.Overlay().IsOpen();
  if (overlayFinger_) {
    parts_.ads.PointerDown(p);
    return;
  }
  parts_.input.PointerDown(p);
}

void ClientView::PointerMove(Vec2 p) {
  if (overlayFinger_) return;
  parts_.input.PointerMove(p);
}

void ClientView::PointerUp(Vec2 p) {
  if (overlayFinger_) {
    overlayFinger_ = false;
    parts_.ads.PointerUp(p);
    return;
  }
  parts_.input.PointerUp(p);
}

void ClientView::PointerCancel() {
  if (std::exchange(overlayFinger_, false)) parts_.ads.PointerCancel();
  parts_.input.PointerCancel();
}

void ClientView::Advance(double seconds) {
  parts_.ads.Advance(seconds);
}

GlRenderer::FrameInput ClientView::Frame(double now) const {
  GlRenderer::FrameInput in;
  in.nudge = parts_.haptics.NudgeOffset(now);
  in.sceneTime = Time::time();
  in.ad = &parts_.ads.Overlay();
  return in;
}

}  // namespace lumora
