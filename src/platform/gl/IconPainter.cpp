/*
 * Draws the game's icons from simple shapes (circles, boxes, capsules, triangles, stars) added to
 * the UI batch, with no image files. PaintIcon wraps the batch in a Pen, which maps a square of -1
 * to 1 onto the canvas and applies the icon's alpha, and a switch then runs the shapes of the
 * chosen icon. Shapes are layered back to front, so the order of the calls within an icon matters.
 * Moving icons take their phase from the context's time, and nothing is kept between calls.
 */
#include "platform/gl/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/TextLayout.h"

namespace lumora {
namespace {

const Color kGold = Color::FromHex(0xFFC93C);
const Color kGoldDark = Color::FromHex(0xD98E04);
const Color kInk = Color::FromHex(0x1D1F3F);
const Color kWhite{1, 1, 1, 1};
const Color kGreen = Color::FromHex(0x3DCC6B);
const Color kRed = Color::FromHex(0xFF4D5A);
const Color kRopeTan = Color::FromHex(0xE0A96D);
const Color kYellow = Color::FromHex(0xFFD23F);

// Scales the alpha a colour already has, so fades stack: the ring in Hand is faded there and again
// by the Pen.
Color Fade(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Leaves alpha alone. A factor of 1 gives the colour back unchanged, as Garment uses for its even
// rows.
Color Darker(Color c, float k) {
  return Color{c.r * k, c.g * k, c.b * k, c.a};
}

// Icon space: -1..1 on both axes, y up.
struct Pen {
  UiBatch& batch;
  Vec2 centre;
  // Half the icon's side in canvas units. With a unit of 40, the point (0.5, -1) lies 20 right of
  // the centre and 40 below it.
  float unit;
  float alpha;

  Vec2 At(float x, float y) const { return centre + Vec2(x, y) * unit; }
  void Circle(float x, float y, float r, Color c, float ring = 0.0f, UiFill fill = {}) const {
    batch.Circle(At(x, y), r * unit, Fade(c, alpha), ring * unit, fill);
  }
  // Takes the middle of the box, while Rect wants its low corner, hence the half width and half
  // height taken off.
  void Box(float x, float y, float w, float h, Color c, float corner = 0.0f) const {
    batch.Box(Rect{centre.x + (x - w * 0.5f) * unit, centre.y + (y - h * 0.5f) * unit, w * unit, h * unit},
              Fade(c, alpha), corner * unit);
  }
  // The radius is half the thickness, and the round ends reach that far past both points.
  void Line(float x0, float y0, float x1, float y1, float r, Color c) const {
    batch.Capsule(At(x0, y0), At(x1, y1), r * unit, Fade(c, alpha));
  }
  // Width and height are full sizes, halved for the batch, and are meant before turning. At 0
  // degrees the tip points up and angles run counterclockwise, so -90 points right.
  void Triangle(float x, float y, float w, float h, float degrees, Color c) const {
    batch.Triangle(At(x, y), Vec2(w, h) * unit * 0.5f, degrees, Fade(c, alpha));
  }
  void Star(float x, float y, float r, Color c) const {
    batch.Star(At(x, y), r * unit, 0.45f, Fade(c, alpha));
  }
};

void Label(const Pen& pen, const IconContext& ctx, std::string_view text, float x, float y, float size,
           Color c) {
  // Without a font the icon is still drawn, just without its text.
  if (!ctx.atlas) return;
  TextStyle style;
  style.size = size * pen.unit;
  style.color = Fade(c, pen.alpha);
  style.pixelsPerUnit = ctx.pixelsPerUnit;
  const Vec2 at = pen.At(x, y);
  const float w = 2.0f * pen.unit;
  // The text box is as wide as the whole icon and centred on the given point: it starts 0.6 of the
  // text size below and is 1.2 high.
  DrawText(pen.batch, *ctx.atlas, text, Rect{at.x - w * 0.5f, at.y - style.size * 0.6f, w, style.size * 1.2f},
           style);
}

void Coin(const Pen& p, const IconContext& ctx, float x = 0, float y = 0, float r = 0.85f) {
  // The dark disc sits 0.06 lower and is drawn first, so a thin edge shows under the coin. At the
  // default radius it reaches down to -0.91, still inside the icon.
  p.Circle(x, y - 0.06f, r, kGoldDark);
  p.Circle(x, y, r, kGold);
  p.Circle(x, y, r * 0.72f, Darker(kGold, 0.9f), 0.08f);
  Label(p, ctx, "$", x, y, r * 1.3f, kWhite);
}

void Reel(const Pen& p, Color rope, float x = 0, float y = 0, float s = 1.0f) {
  const Color frame = Color::FromHex(0xB98B5B);
  p.Box(x, y, 1.1f * s, 1.25f * s, rope, 0.2f * s);
  // Five slanted windings, 0.22 apart. The topmost reaches 0.44 + 0.08 + 0.03 = 0.55, inside the
  // body's half height of 0.625.
  for (int i = -2; i <= 2; ++i)
    p.Line(x - 0.5f * s, y + 0.22f * s * static_cast<float>(i) - 0.08f * s, x + 0.5f * s,
           y + 0.22f * s * static_cast<float>(i) + 0.08f * s, 0.03f * s, Darker(rope, 0.75f));
  // The end plates cover 0.61 to 0.83 and so overlap the body slightly, leaving no gap.
  p.Box(x, y + 0.72f * s, 1.6f * s, 0.22f * s, frame, 0.1f * s);
  p.Box(x, y - 0.72f * s, 1.6f * s, 0.22f * s, frame, 0.1f * s);
}

void Hand(const Pen& p, const IconContext& ctx, Color c) {
  // Swings between 0 and 1 about once a second. As it rises the ring grows from 0.35 to 0.6 and
  // fades out; halfway, at 0.5, its radius is 0.475 and its alpha 0.3. The sine is taken in
  // double, so a long running time does not make it jerky.
  const float press = 0.5f + 0.5f * static_cast<float>(std::sin(ctx.time * 6.0));
  p.Circle(0.0f, 0.55f, 0.35f + 0.25f * press, Fade(c, 0.6f * (1.0f - press)), 0.08f);
  p.Line(0.0f, 0.55f, 0.0f, -0.1f, 0.16f, c);
  p.Box(0.05f, -0.45f, 0.75f, 0.75f, c, 0.3f);
  p.Line(0.3f, -0.1f, 0.3f, -0.3f, 0.12f, c);
}

void Arrow(const Pen& p, const IconContext& ctx, Color c, float degrees) {
  // Bobs toward where it points.
  const float bob = 0.12f * static_cast<float>(std::sin(ctx.time * 7.0));
  const float a = glm::radians(degrees);
  const Vec2 dir(std::cos(a), std::sin(a));
  const Vec2 o = dir * bob;
  // The whole arrow is drawn twice, larger and darker first, so the first pass shows as a rim
  // around the second.
  const Color outline = Darker(c, 0.45f);
  p.Line(o.x - dir.x * 0.75f, o.y - dir.y * 0.75f, o.x + dir.x * 0.1f, o.y + dir.y * 0.1f, 0.28f, outline);
  // Directions count from the right but an unturned triangle points up, hence the 90 degrees taken
  // off.
  p.Triangle(o.x + dir.x * 0.3f, o.y + dir.y * 0.3f, 1.5f, 1.2f, degrees - 90.0f, outline);
  p.Line(o.x - dir.x * 0.7f, o.y - dir.y * 0.7f, o.x + dir.x * 0.1f, o.y + dir.y * 0.1f, 0.2f, c);
  p.Triangle(o.x + dir.x * 0.3f, o.y + dir.y * 0.3f, 1.2f, 0.95f, degrees - 90.0f, c);
}

void Speaker(const Pen& p, Color c) {
  p.Box(-0.55f, 0.0f, 0.4f, 0.5f, c, 0.06f);
  // The tip points left into the box, so the broad side opens to the right. It ends at x = 0.1,
  // which leaves room for the sound bars that start at 0.25.
  p.Triangle(-0.2f, 0.0f, 1.1f, 0.6f, 90.0f, c);
}

void Phone(const Pen& p, Color c) {
  p.Box(0.0f, 0.0f, 0.8f, 1.4f, c, 0.14f);
  p.Box(0.0f, 0.05f, 0.58f, 1.0f, kInk, 0.06f);
  for (const float side : {-1.0f, 1.0f}) {
    p.Line(side * 0.62f, 0.35f, side * 0.62f, -0.35f, 0.06f, c);
    p.Line(side * 0.82f, 0.22f, side * 0.82f, -0.22f, 0.06f, c);
  }
}

void Slash(const Pen& p) {
  // The wider dark line leaves a rim of 0.05 on both sides of the red one. Slash has to be called
  // after the icon it crosses out.
  p.Line(-0.8f, -0.8f, 0.8f, 0.8f, 0.13f, kInk);
  p.Line(-0.8f, -0.8f, 0.8f, 0.8f, 0.08f, kRed);
}

void Gear(const Pen& p, Color c) {
  for (int i = 0; i < 8; ++i) {
    // The step is an eighth of a turn. With sine for x and cosine for y, tooth 0 is at the top and
    // tooth 2 on the right; the disc drawn afterwards hides their inner ends.
    const float a = static_cast<float>(i) * 0.785398f;
    p.Line(std::sin(a) * 0.45f, std::cos(a) * 0.45f, std::sin(a) * 0.78f, std::cos(a) * 0.78f, 0.14f, c);
  }
  p.Circle(0, 0, 0.6f, c);
  p.Circle(0, 0, 0.24f, Fade(kInk, 0.7f));
}

void Garment(const Pen& p, const IconContext& ctx) {
  if (!ctx.grid || ctx.grid->empty()) {
    p.Box(0.0f, -0.1f, 1.0f, 1.2f, ctx.color, 0.15f);
    p.Line(-0.5f, 0.4f, -0.9f, 0.0f, 0.18f, ctx.color);
    p.Line(0.5f, 0.4f, 0.9f, 0.0f, 0.18f, ctx.color);
    return;
  }
  const auto& rows = *ctx.grid;
  size_t columns = 0;
  for (std::string_view r : rows) columns = std::max(columns, r.size());
  // The longer side of the pattern fills 1.8 of the icon's 2 units: 6 columns by 9 rows give cells
  // of 0.2, with left at -0.6 and top at 0.9. There is at least one row here, so the divisor is
  // not zero. Shorter rows are allowed and start at the same left edge.
  const float cell = 1.8f / static_cast<float>(std::max(columns, rows.size()));
  const float left = -cell * static_cast<float>(columns) * 0.5f;
  const float top = cell * static_cast<float>(rows.size()) * 0.5f;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != '#') continue;
      const float x = left + cell * (static_cast<float>(c) + 0.5f);
      // Row 0 is the top one while y points up, so rows count downwards from the top.
      const float y = top - cell * (static_cast<float>(r) + 0.5f);
      // Alternate rows a shade apart, as knitted rows catch the light.
      p.Box(x, y, cell * 0.92f, cell * 0.92f, Darker(ctx.color, r % 2 == 0 ? 1.0f : 0.85f), cell * 0.3f);
    }
}

}  // namespace

void PaintIcon(UiBatch& batch, SpriteIcon icon, Vec2 centre, float size, const IconContext& ctx) {
  // The icon's space is 2 units wide, so a size of 64 gives a unit of 32.
  const Pen p{batch, centre, size * 0.5f, ctx.alpha};
  const Color c = ctx.color;
  switch (icon) {
    case SpriteIcon::None:
      return;
    case SpriteIcon::Coin:
      Coin(p, ctx);
      return;
    case SpriteIcon::Rope:
      // A coil seen from the side: loops over loops, and the loose end.
      p.Line(0.35f, -0.55f, 0.85f, -0.85f, 0.13f, Darker(kRopeTan, 0.8f));
      for (int i = 0; i < 3; ++i) {
        const float x = -0.4f + 0.4f * static_cast<float>(i);
        p.Circle(x, 0.0f, 0.55f, Darker(kRopeTan, 0.7f), 0.2f);
        p.Circle(x, 0.0f, 0.52f, kRopeTan, 0.14f);
      }
      return;
    case SpriteIcon::Lock:
      // The shackle is a full ring; the body drawn next hides its lower part.
      p.Circle(0.0f, 0.25f, 0.45f, Color::FromHex(0xC9CED6), 0.16f);
      p.Box(0.0f, -0.3f, 1.2f, 0.9f, kGold, 0.16f);
      p.Circle(0.0f, -0.22f, 0.14f, kInk);
      p.Line(0.0f, -0.3f, 0.0f, -0.5f, 0.07f, kInk);
      return;
    case SpriteIcon::AddRope:
      // The reel is shrunk and moved up and left to make room for the plus badge in the corner.
      Reel(p, Color::FromHex(0x5DADE2), -0.15f, 0.05f, 0.75f);
      p.Circle(0.55f, -0.5f, 0.38f, kGreen);
      p.Line(0.35f, -0.5f, 0.75f, -0.5f, 0.08f, kWhite);
      p.Line(0.55f, -0.7f, 0.55f, -0.3f, 0.08f, kWhite);
      return;
    case SpriteIcon::Merge:
      p.Line(-0.7f, -0.7f, 0.0f, 0.2f, 0.14f, kWhite);
      p.Line(0.7f, -0.7f, 0.0f, 0.2f, 0.14f, kWhite);
      p.Triangle(0.0f, 0.45f, 0.9f, 0.7f, 0.0f, kYellow);
      return;
    case SpriteIcon::Income:
      Coin(p, ctx, -0.2f, -0.15f, 0.65f);
      p.Line(0.65f, -0.6f, 0.65f, 0.35f, 0.12f, kGreen);
      p.Triangle(0.65f, 0.55f, 0.6f, 0.5f, 0.0f, kGreen);
      return;
    case SpriteIcon::Ad:
      p.Box(0.0f, 0.0f, 1.5f, 1.05f, kWhite, 0.2f);
      p.Triangle(0.08f, 0.0f, 0.55f, 0.55f, -90.0f, Color::FromHex(0xFF9F1C));
      return;
    case SpriteIcon::SoundOn:
      Speaker(p, c);
      p.Line(0.25f, 0.2f, 0.25f, -0.2f, 0.07f, c);
      p.Line(0.5f, 0.38f, 0.5f, -0.38f, 0.07f, c);
      p.Line(0.75f, 0.55f, 0.75f, -0.55f, 0.07f, c);
      return;
    case SpriteIcon::SoundOff:
      Speaker(p, c);
      Slash(p);
      return;
    case SpriteIcon::VibrationOn:
      Phone(p, c);
      return;
    case SpriteIcon::VibrationOff:
      Phone(p, c);
      Slash(p);
      return;
    case SpriteIcon::Close:
      p.Line(-0.42f, -0.42f, 0.42f, 0.42f, 0.14f, kWhite);
      p.Line(-0.42f, 0.42f, 0.42f, -0.42f, 0.14f, kWhite);
      return;
    case SpriteIcon::Settings:
      Gear(p, kWhite);
      return;
    case SpriteIcon::Ranking:
      // The three steps share a base at -0.75. To change a height, move the centre by half the
      // difference, or that step leaves the base.
      p.Box(-0.55f, -0.45f, 0.45f, 0.6f, kWhite, 0.05f);
      p.Box(0.0f, -0.3f, 0.5f, 0.9f, kGold, 0.05f);
      p.Box(0.55f, -0.55f, 0.45f, 0.4f, kWhite, 0.05f);
      p.Star(0.0f, 0.5f, 0.32f, kGold);
      return;
    case SpriteIcon::Reel:
      Reel(p, c);
      return;
    case SpriteIcon::Yarn:
      p.Circle(0.0f, -0.05f, 0.7f, Color::FromHex(0xFFB3D1));
      for (int i = 0; i < 3; ++i) p.Circle(0.2f, 0.15f, 0.3f + 0.15f * i, Color::FromHex(0xE0568F), 0.06f);
      p.Line(-0.8f, 0.8f, 0.3f, -0.5f, 0.06f, Color::FromHex(0xC9CED6));
      return;
    case SpriteIcon::Home:
      p.Triangle(0.0f, 0.35f, 1.5f, 0.75f, 0.0f, kWhite);
      p.Box(0.0f, -0.3f, 1.0f, 0.75f, kWhite, 0.04f);
      p.Box(0.0f, -0.42f, 0.3f, 0.5f, Color::FromHex(0x3D8BFF), 0.05f);
      return;
    case SpriteIcon::Undo:
      p.Circle(0.05f, -0.05f, 0.6f, kWhite, 0.18f, UiFill{UiFill::Mode::Radial, 0.72f});
      p.Triangle(-0.55f, 0.05f, 0.55f, 0.5f, 180.0f, kWhite);
      return;
    case SpriteIcon::Shirt:
      p.Box(0.0f, -0.15f, 0.9f, 1.1f, kWhite, 0.1f);
      p.Line(-0.4f, 0.35f, -0.85f, 0.0f, 0.2f, kWhite);
      p.Line(0.4f, 0.35f, 0.85f, 0.0f, 0.2f, kWhite);
      return;
    case SpriteIcon::Share:
      // The lines go first so that the discs cover their ends.
      p.Line(-0.45f, 0.0f, 0.45f, 0.5f, 0.08f, kWhite);
      p.Line(-0.45f, 0.0f, 0.45f, -0.5f, 0.08f, kWhite);
      p.Circle(-0.45f, 0.0f, 0.25f, kWhite);
      p.Circle(0.45f, 0.5f, 0.25f, kWhite);
      p.Circle(0.45f, -0.5f, 0.25f, kWhite);
      return;
    case SpriteIcon::ArrowDown:
      Arrow(p, ctx, c, -90.0f);
      return;
    case SpriteIcon::ArrowLeft:
      Arrow(p, ctx, c, 180.0f);
      return;
    case SpriteIcon::ArrowRight:
      Arrow(p, ctx, c, 0.0f);
      return;
    case SpriteIcon::Hand:
      Hand(p, ctx, c);
      return;
    case SpriteIcon::Star:
      p.Star(0.0f, -0.04f, 0.95f, Darker(c, 0.7f));
      p.Star(0.0f, 0.0f, 0.85f, c);
      return;
    case SpriteIcon::Speed:
      p.Triangle(-0.25f, 0.0f, 1.0f, 0.7f, -90.0f, kWhite);
      p.Triangle(0.35f, 0.0f, 1.0f, 0.7f, -90.0f, kWhite);
      return;
    case SpriteIcon::MoneyBoost:
      // The multiplier is the button's own label: the icon names no number it could contradict.
      Coin(p, ctx, 0.0f, 0.05f, 0.75f);
      return;
    case SpriteIcon::AutoClick:
      Hand(p, ctx, kWhite);
      return;
    case SpriteIcon::AutoClickX5:
      Hand(p, ctx, kWhite);
      Label(p, ctx, "x5", 0.45f, -0.55f, 0.7f, kYellow);
      return;
    case SpriteIcon::SpecialRope: {
      // One round takes about 3.3 seconds, with a hard change of colour at each third: at time 5
      // the hue is 0.5 and the second colour shows. The time must not be negative, or the index
      // would be too.
      const float hue = static_cast<float>(std::fmod(ctx.time * 0.3, 1.0));
      const Color rainbow[3] = {Color::FromHex(0xFF5252), Color::FromHex(0xFFEB3B), Color::FromHex(0x40C4FF)};
      // The remainder matters when the hue rounds up to exactly 1.0 as a float: index 3 wraps to
      // 0.
      Reel(p, rainbow[static_cast<int>(hue * 3.0f) % 3]);
      return;
    }
    case SpriteIcon::AddSlot:
      p.Circle(0.0f, 0.0f, 0.7f, kWhite, 0.14f);
      p.Line(-0.35f, 0.0f, 0.35f, 0.0f, 0.12f, kWhite);
      p.Line(0.0f, -0.35f, 0.0f, 0.35f, 0.12f, kWhite);
      return;
    case SpriteIcon::Spinner:
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        // The lag is how far the bright spot has moved past dot i, as a share of a turn; it goes
        // round clockwise once a second. At time 0.25 dot 2 has lag 0 and full alpha, dot 1 about
        // 0.91 and dot 3, next in line, about 0.34. Adding 80, a multiple of 8, keeps the value
        // positive without changing the remainder.
        const float lag =
            std::fmod(static_cast<float>(ctx.time) * 8.0f - static_cast<float>(i) + 80.0f, 8.0f) / 8.0f;
        p.Circle(std::sin(a) * 0.75f, std::cos(a) * 0.75f, 0.18f, Fade(kWhite, 0.25f + 0.75f * (1.0f - lag)));
      }
      return;
    case SpriteIcon::Exclamation:
      p.Line(0.0f, 0.5f, 0.0f, -0.05f, 0.15f, kWhite);
      p.Circle(0.0f, -0.45f, 0.15f, kWhite);
      return;
    case SpriteIcon::RopeStack:
      Reel(p, Color::FromHex(0x58D68D), -0.45f, -0.35f, 0.5f);
      Reel(p, Color::FromHex(0xF4D03F), 0.45f, -0.35f, 0.5f);
      // The upper reel reaches slightly below the tops of the lower two, so it is drawn last to
      // sit in front.
      Reel(p, Color::FromHex(0x5DADE2), 0.0f, 0.45f, 0.5f);
      return;
    case SpriteIcon::Garment:
      Garment(p, ctx);
      return;
    case SpriteIcon::Gift:
      // A wrapped box, its lid a little wider, a ribbon down the middle and a bow on top.
      p.Box(0.0f, -0.3f, 1.3f, 1.0f, kRed, 0.1f);
      p.Box(0.0f, 0.28f, 1.5f, 0.34f, Darker(kRed, 0.82f), 0.08f);
      p.Line(0.0f, -0.78f, 0.0f, 0.42f, 0.12f, kYellow);
      p.Triangle(-0.28f, 0.62f, 0.42f, 0.5f, 90.0f, kYellow);
      p.Triangle(0.28f, 0.62f, 0.42f, 0.5f, -90.0f, kYellow);
      // The knot comes last and covers the gap between the two halves of the bow.
      p.Circle(0.0f, 0.6f, 0.12f, kGoldDark);
      return;
  }
}

}  // namespace lumora
