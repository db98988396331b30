/*
 * Builds one frame of flat UI as shapes and glyphs appended to a shared batch. Begin must run
 * first: it empties the batch and the label list and stores the scale and time that the painting
 * calls read. Canvas trees are walked parent before child, an object's image and then its text, so
 * the order of the calls decides what covers what. Strings that belong to no Text component go
 * through Write, while scene and world texts also leave a record of the area their glyphs covered.
 * Without a font atlas the shapes are still painted and the text is left out.
 */
#include "platform/gl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/SceneLook.h"
#include "engine/ui/Button.h"
#include "platform/gl/IconPainter.h"
#include "platform/gl/SpriteStyles.h"
#include "platform/gl/TextLayout.h"

namespace lumora {
namespace {

// Multiplies alpha too, so a half-transparent look under a half-transparent tint ends at 0.25.
Color Times(const Color& a, const Color& b) {
  return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Alpha is kept, so a darkened lip is as opaque as the body it belongs to.
Color Darker(Color c, float k) {
  return Color{c.r * k, c.g * k, c.b * k, c.a};
}

// Squeezes brightness into 0.25 to 0.80: black becomes 0.25 and white 0.25 + 0.55 = 0.80, so
// disabled items keep some contrast but reach neither extreme.
Color Grey(const Color& c) {
  const float y = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  const float g = 0.25f + y * 0.55f;
  return Color{g, g, g, c.a};
}

// Ignores alpha; callers compare the result with 0.45 to decide whether text gets an outline.
float Luminance(const Color& c) {
  return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
}

UiFill FillOf(const Image& image) {
  UiFill fill;
  // The finite check comes before the clamp because a NaN would pass through it; any non-finite
  // amount counts as full.
  fill.amount = std::clamp(std::isfinite(image.fillAmount) ? image.fillAmount : 1.0f, 0.0f, 1.0f);
  switch (image.fillMethod) {
    case Image::FillMethod::None:
      // Without a fill method the image is whole, whatever its fillAmount holds.
      fill.amount = 1.0f;
      break;
    case Image::FillMethod::Horizontal:
      fill.mode = UiFill::Mode::Horizontal;
      break;
    case Image::FillMethod::Vertical:
      fill.mode = UiFill::Mode::Vertical;
      break;
    case Image::FillMethod::Radial360:
      fill.mode = UiFill::Mode::Radial;
      break;
  }
  return fill;
}

// Canvas y grows upward, so a negative dy moves the rectangle down.
Rect Shifted(const Rect& r, float dy) {
  return Rect{r.x, r.y + dy, r.width, r.height};
}

Rect Inset(const Rect& r, float by) {
  return Rect{r.x + by, r.y + by, r.width - 2.0f * by, r.height - 2.0f * by};
}

// PaintNotice takes only the red, green and blue and supplies its own alpha.
const Color kInk = Color::FromHex(0x1D1F3F);

}  // namespace

void UiPainter::Begin(float pixelsPerUnit, double time) {
  batch_.Clear();
  labels_.clear();
  // The floor keeps the division below finite for a zero or negative scale; 2 pixels per unit
  // gives a pixel size of 0.5.
  pixelsPerUnit_ = std::max(pixelsPerUnit, 0.01f);
  time_ = time;
  batch_.SetPixelSize(1.0f / pixelsPerUnit_);
}

// Returns the area the glyphs covered, or an empty rectangle without an atlas. It does not touch
// labels_, so a caller that wants the text listed must add it.
Rect UiPainter::Write(std::string_view text, const Rect& box, float size, Color color, Text::Align align) {
  if (!atlas_) return {};
  TextStyle style;
  style.size = size;
  style.color = color;
  style.align = align;
  style.outline = Luminance(color) > 0.45f;
  style.pixelsPerUnit = pixelsPerUnit_;
  return DrawText(batch_, *atlas_, text, box, style);
}

void UiPainter::PaintWorldLabels(const std::vector<WorldLabel>& labels) {
  for (const WorldLabel& l : labels) {
    if (!l.text || l.text->text.empty() || l.size <= 0.0f) continue;
    // The box is only room to centre in: size 40 gets 480 units, while size 10 would get 120 and
    // is raised to 200.
    const float width = std::max(l.size * 12.0f, 200.0f);
    const Rect box{l.canvas.x - width * 0.5f, l.canvas.y - l.size, width, l.size * 2.0f};
    const Rect ink = Write(l.text->text, box, l.size, l.text->color);
    labels_.push_back({l.text, ink});
  }
}

void UiPainter::PaintCanvases(const Scene& scene) {
  canvases_.clear();
  for (const auto& root : scene.roots())
    if (!root->IsBeingDestroyed()) root->GetComponentsInChildren<Canvas>(canvases_, false);
  // Canvases are few: an insertion sort keeps equal orders in scene order and allocates nothing.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  // Orders 2, 0, 2 are painted as 0, 2, 2, with the first 2 still ahead of the second. Greying
  // starts afresh for each canvas.
  for (const Canvas* c : canvases_) PaintObject(c->gameObject(), false);
}

// An inactive or dying object hides its whole subtree. The flag is passed by value, so a disabled
// button greys itself and everything below it but not its siblings.
void UiPainter::PaintObject(const GameObject& object, bool greyed) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
  if (const auto* button = object.GetComponent<Button>();
      button && (!button->interactable || !button->enabled()))
    greyed = true;
  const auto* image = object.GetComponent<Image>();
  const auto* text = object.GetComponent<Text>();
  // The rectangle is worked out only when there is something to draw, so plain containers skip
  // that work.
  if ((image && image->enabled()) || (text && text->enabled())) {
    const Rect rect = UIRectOf(object);
    if (image && image->enabled()) PaintImage(*image, rect, greyed);
    if (text && text->enabled()) PaintText(*text, rect, greyed);
  }
  // Children come after the parent's own graphics and therefore cover them; they are visited even
  // when those graphics are disabled.
  for (const auto& child : object.children()) PaintObject(*child, greyed);
}

// Paints the body shape first and the icon over it. Both take their size from the shorter side of
// the rectangle, so a stretched image does not distort its corners or icon.
void UiPainter::PaintImage(const Image& image, const Rect& rect, bool greyed) {
  const SpriteLook look = LookOf(image.sprite);
  if (rect.width <= 0.0f || rect.height <= 0.0f || image.color.a <= 0.0f) return;
  Color body = Times(look.base, image.color);
  Color iconColor = look.tintsIcon ? Times(look.iconColor, image.color) : look.iconColor;
  // A colour from the scene look replaces the icon's colour and tint, but the image's alpha is
  // kept.
  if (look_)
    if (const auto c = look_->SpriteColor(image.sprite)) iconColor = Color{c->r, c->g, c->b, image.color.a};
  // Greying comes after all colour choices, so a colour supplied by the scene look is greyed as
  // well.
  if (greyed) {
    body = Grey(body);
    iconColor = Grey(iconColor);
  }
  const UiFill fill = FillOf(image);
  const float side = std::min(rect.width, rect.height);
  const float corner = side * look.corner;
  // Side 30 gives 2.1, raised to 4; side 100 gives 7; side 300 gives 21, cut to 14.
  const float lip = std::clamp(side * 0.07f, 4.0f, 14.0f);
  switch (look.shape) {
    case SpriteLook::Shape::None:
      break;
    case SpriteLook::Shape::Plain:
      batch_.Box(rect, body, 0.0f, 0.0f, fill);
      break;
    case SpriteLook::Shape::Rounded:
    case SpriteLook::Shape::Pill: {
      const float radius = look.shape == SpriteLook::Shape::Pill ? side * 0.5f : corner;
      if (look.raised) {
        // Drawn before the body, which covers all but a strip of lip height at the bottom. It
        // takes the same fill, so both are cut alike.
        batch_.Box(Shifted(rect, -lip), Darker(body, 0.62f), radius, 0.0f, fill);
      } else if (look.base.a >= 1.0f && rect.width > 400.0f && image.color.a >= 1.0f) {
        // Large panels float above what they cover.
        batch_.Box(Shifted(rect, -10.0f), Color{0, 0, 0, 0.3f}, radius, 0.0f, {}, 18.0f);
      }
      batch_.Box(rect, body, radius, look.raised ? 0.4f : 0.12f, fill);
      if (look.raised) {
        // A soft sheen over the upper half, inside the edge.
        const float inset = side * 0.07f;
        // Starts at mid-height and stops one inset below the top: a 100 by 100 body has inset 7
        // and a sheen 86 wide and 43 high.
        const Rect sheen{rect.x + inset, rect.y + rect.height * 0.5f, rect.width - 2.0f * inset,
                         rect.height * 0.5f - inset};
        // Scaling by the body's alpha lets the sheen fade with the image, and the floor stops a
        // small corner radius from going negative.
        batch_.Box(sheen, Color{1, 1, 1, 0.12f * body.a}, std::max(0.0f, radius - inset));
      }
      if (!look.raised && look.base.a >= 1.0f && rect.width > 400.0f)
        batch_.BoxOutline(rect, Color{1, 1, 1, 0.16f * body.a}, radius, 5.0f);
      break;
    }
    case SpriteLook::Shape::Circle: {
      const Vec2 centre = rect.Center();
      const float r = side * 0.5f;
      if (look.raised) {
        batch_.Circle(centre - Vec2(0, lip), r, Darker(body, 0.62f), 0.0f, fill);
      }
      batch_.Circle(centre, r, body, 0.0f, fill);
      // The highlight's top reaches 0.3r + 0.62r = 0.92r, so it stays inside the disc.
      if (look.raised) batch_.Circle(centre + Vec2(0, r * 0.3f), r * 0.62f, Color{1, 1, 1, 0.1f * body.a});
      break;
    }
    case SpriteLook::Shape::Outline:
      // The 5% takes over from the minimum of 6 once the side passes 120.
      batch_.BoxOutline(rect, body, corner, std::max(6.0f, side * 0.05f));
      break;
  }
  // Tested after the shape switch, so a look with Shape::None can still show an icon.
  if (look.icon == SpriteIcon::None) return;
  IconContext ctx;
  ctx.atlas = atlas_;
  ctx.pixelsPerUnit = pixelsPerUnit_;
  ctx.time = time_;
  ctx.color = iconColor;
  // A tinted icon's colour already carries the image's alpha, so the context adds none.
  ctx.alpha = look.tintsIcon ? 1.0f : image.color.a;
  if (look.icon == SpriteIcon::Garment && look_) ctx.grid = look_->SpriteGrid(image.sprite);
  if (look.icon == SpriteIcon::Reel && greyed) ctx.color = Grey(ctx.color);
  PaintIcon(batch_, look.icon, rect.Center(), side * look.iconScale, ctx);
}

// Each text drawn is recorded with its ink. The record borrows the Text's address, so it must not
// be used after that Text is gone.
void UiPainter::PaintText(const Text& text, const Rect& rect, bool greyed, bool outline) {
  if (text.text.empty() || !atlas_) return;
  Color color = greyed ? Grey(text.color) : text.color;
  TextStyle style;
  style.size = text.fontSize;
  style.color = color;
  style.align = text.alignment;
  // Judged on the colour actually drawn: a text of luminance 0.4 has no outline, but greyed it
  // becomes 0.47 and gets one.
  style.outline = outline && Luminance(color) > 0.45f;
  style.pixelsPerUnit = pixelsPerUnit_;
  labels_.push_back({&text, DrawText(batch_, *atlas_, text.text, rect, style)});
}

// CanClose switches between two states: while counting, the card shows the seconds left and a skip
// button; afterwards, a star and a close button.
void UiPainter::PaintAdOverlay(const AdOverlay& overlay) {
  if (!overlay.IsOpen()) return;
  // The whole screen dims; the card keeps the reference width, in the middle of the screen.
  const Rect screen = Canvas::CanvasRect();
  batch_.Box(screen, Color{0.03f, 0.03f, 0.07f, 0.96f}, 0.0f);
  // Centred across the screen, but it runs from 400 below the middle to 460 above it.
  const Rect card{(screen.width - Canvas::kReferenceWidth) * 0.5f + 90.0f, screen.height * 0.5f - 400.0f,
                  Canvas::kReferenceWidth - 180.0f, 860};
  const float w = screen.width;
  batch_.Box(card, Color::FromHex(0x6A4CE0), 40.0f, 0.5f);
  batch_.Box(Inset(card, 24.0f), Color::FromHex(0x35238F), 28.0f, -0.3f);
  Write("TEST AD", Rect{card.x, card.y + card.height - 200, card.width, 120}, 104, Color{1, 1, 1, 1});
  // The placement is a name for logs and analytics, not for the player.
  Write("WATCH TO THE END FOR YOUR REWARD",
        Rect{card.x + 40, card.y + card.height - 290, card.width - 80, 70}, 40, Color::FromHex(0xC9C2FF));
  const Vec2 centre{w * 0.5f, card.y + 330.0f};
  // Capped because the elapsed time may run past the countdown; halfway through, the value is 0.5.
  const float progress = static_cast<float>(std::min(1.0, overlay.Elapsed() / AdOverlay::kCountdownSeconds));
  // The faint full ring goes down first so that the coloured arc grows over it.
  batch_.Circle(centre, 150.0f, Color{1, 1, 1, 0.12f}, 26.0f);
  batch_.Circle(centre, 150.0f, Color::FromHex(0xFFD23F), 26.0f, UiFill{UiFill::Mode::Radial, progress});
  if (overlay.CanClose()) {
    PaintIcon(batch_, SpriteIcon::Star, centre, 170.0f,
              IconContext{atlas_, pixelsPerUnit_, time_, Color::FromHex(0xFFD23F)});
    Write("REWARD EARNED!", Rect{card.x, card.y + 70, card.width, 90}, 64, Color::FromHex(0x7CFF9E));
    // Position and size come from AdOverlay, as with SkipRect below, so the drawn button follows
    // that rectangle.
    const Rect close = AdOverlay::CloseRect();
    batch_.Circle(close.Center() - Vec2(0, 8), close.width * 0.5f, Darker(Color::FromHex(0xFF4D5A), 0.6f));
    batch_.Circle(close.Center(), close.width * 0.5f, Color::FromHex(0xFF4D5A));
    PaintIcon(batch_, SpriteIcon::Close, close.Center(), close.width * 0.62f,
              IconContext{atlas_, pixelsPerUnit_, time_, Color{1, 1, 1, 1}});
  } else {
    const std::string seconds = std::to_string(overlay.SecondsLeft());
    Write(seconds, Rect{centre.x - 150, centre.y - 80, 300, 160}, 150, Color{1, 1, 1, 1});
    Write("REWARD IN " + seconds + " S", Rect{card.x, card.y + 70, card.width, 90}, 60,
          Color{1, 1, 1, 0.85f});
  }
  if (overlay.CanClose()) return;
  const Rect skip = AdOverlay::SkipRect();
  batch_.Box(skip, Color{1, 1, 1, 0.16f}, skip.height * 0.5f);
  Write("SKIP", Inset(skip, 14.0f), 52, Color{1, 1, 1, 0.9f});
}

void UiPainter::PaintNotice(const DesktopShareSheet::Notice& notice) {
  const Rect safe = Canvas::SafeRect();
  // The lower edge lies 470 below the top of the safe area and the box is 190 high, leaving 280
  // free above it.
  const Rect box{safe.x + (safe.width - Canvas::kReferenceWidth) * 0.5f + 90.0f,
                 safe.y + safe.height - 470.0f, Canvas::kReferenceWidth - 180.0f, 190.0f};
  // Multiplied into every alpha so that all parts fade together: at 0.5 the box is drawn at 0.47
  // and its shadow at 0.15.
  const float a = notice.opacity;
  batch_.Box(Shifted(box, -8), Color{0, 0, 0, 0.3f * a}, 36.0f, 0.0f, {}, 14.0f);
  batch_.Box(box, Color{kInk.r, kInk.g, kInk.b, 0.94f * a}, 36.0f, 0.2f);
  Write(notice.title, Rect{box.x + 30, box.y + 100, box.width - 60, 70}, 54, Color{0.5f, 1.0f, 0.65f, a});
  Write(notice.detail, Rect{box.x + 30, box.y + 22, box.width - 60, 70}, 34, Color{1, 1, 1, 0.85f * a});
}

}  // namespace lumora
