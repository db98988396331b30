/*
 * Turns a sprite's name into a SpriteLook: a shape, a base colour, an icon and a few flags. LookOf
 * is the way in: it tries the table of exact names, then three name prefixes, and at last makes up
 * a look from a hash of the name, so each string gets an answer. Table entries and fallbacks alike
 * go through a few small builders, which share one palette. Nothing here is cached or changed by a
 * call, so a look depends on the name alone.
 */
#include "platform/gl/SpriteStyles.h"

#include <cmath>
#include <cstdint>

namespace lumora {
namespace {

using Shape = SpriteLook::Shape;

// The palette is shared between unrelated entries, so changing one value recolours each of them:
// kYellow, for instance, is in the bobbing arrows, the star, the selected frame and two autoclick
// looks.
const Color kGreen = Color::FromHex(0x3DCC6B);
const Color kBlue = Color::FromHex(0x3D8BFF);
const Color kOrange = Color::FromHex(0xFF9F1C);
const Color kRed = Color::FromHex(0xFF4D5A);
const Color kPurple = Color::FromHex(0x8E5BE8);
const Color kPink = Color::FromHex(0xFF5DA2);
const Color kYellow = Color::FromHex(0xFFD23F);
const Color kTeal = Color::FromHex(0x16B8A6);
const Color kSlate = Color::FromHex(0x5C6B9C);
const Color kPanel = Color::FromHex(0x2C3068);
const Color kCard = Color::FromHex(0x3D4284);
const Color kWhite{1, 1, 1, 1};

// Fields not set here keep SpriteLook's own defaults, iconScale and iconColor among them. The
// corner is stored for every shape, circles included.
SpriteLook Raised(Shape shape, Color base, SpriteIcon icon = SpriteIcon::None, float corner = 0.22f) {
  SpriteLook l;
  l.shape = shape;
  l.base = base;
  l.raised = true;
  l.icon = icon;
  l.corner = corner;
  return l;
}

// Differs from Raised in leaving the raised flag at its default and in a slightly smaller default
// corner. Entries that need more, such as spinner with its iconScale of 0.14, change the returned
// copy.
SpriteLook Flat(Shape shape, Color base, SpriteIcon icon = SpriteIcon::None, float corner = 0.2f) {
  SpriteLook l;
  l.shape = shape;
  l.base = base;
  l.icon = icon;
  l.corner = corner;
  return l;
}

// With Shape::None the icon is all there is to show, so the colour goes into iconColor and base
// stays at its default. This is the one builder that sets tintsIcon.
SpriteLook IconOnly(SpriteIcon icon, float scale = 0.92f, Color color = kWhite) {
  SpriteLook l;
  l.shape = Shape::None;
  l.icon = icon;
  l.iconScale = scale;
  l.iconColor = color;
  l.tintsIcon = true;
  return l;
}

// Builds on IconOnly, so tintsIcon is set here too. The icon starts out yellow; hint_tap and
// hint_hold overwrite iconColor with white afterwards.
SpriteLook Bobbing(SpriteIcon icon) {
  SpriteLook l = IconOnly(icon, 0.95f, kYellow);
  l.bob = true;
  return l;
}

// A name paired with a function rather than a finished look. Lambdas without captures convert to
// this pointer, so the table can be constexpr even though the palette colours are read only when
// an entry is called.
struct Entry {
  std::string_view name;
  SpriteLook (*look)();
};

// clang-format off
constexpr Entry kExact[] = {
  {"dim", [] { return Flat(Shape::Plain, kWhite); }},
  {"cover_locked", [] { return Flat(Shape::Rounded, kWhite, SpriteIcon::None, 0.22f); }},
  {"spinner", [] { SpriteLook l = Flat(Shape::Plain, kWhite, SpriteIcon::Spinner); l.iconScale = 0.14f; return l; }},
  {"panel", [] { SpriteLook l = Flat(Shape::Rounded, kPanel, SpriteIcon::None, 0.06f); return l; }},
  {"popup_panel", [] { SpriteLook l = Flat(Shape::Rounded, kPanel, SpriteIcon::None, 0.07f); return l; }},
  {"pill", [] { return Flat(Shape::Pill, Color{0.05f, 0.06f, 0.18f, 0.55f}); }},
  {"bar_back", [] { return Flat(Shape::Pill, Color{0.08f, 0.09f, 0.22f, 0.85f}); }},
  {"bar_fill", [] { return Flat(Shape::Pill, kWhite); }},
  {"bar_bottom", [] { return Flat(Shape::Rounded, Color{0.09f, 0.1f, 0.26f, 0.82f}, SpriteIcon::None, 0.16f); }},
  {"card", [] { return Flat(Shape::Rounded, kCard, SpriteIcon::None, 0.12f); }},
  {"fill_sell5x", [] { return Flat(Shape::Rounded, Color{1, 1, 1, 0.35f}, SpriteIcon::None, 0.22f); }},
  {"button_upgrade", [] { return Raised(Shape::Rounded, kBlue, SpriteIcon::None, 0.14f); }},
  {"button_sell", [] { return Raised(Shape::Rounded, kGreen); }},
  {"button_sell5x", [] { return Raised(Shape::Rounded, kOrange); }},
  {"button_next_map", [] { return Raised(Shape::Rounded, kPurple); }},
  {"button_previous_map", [] { return Raised(Shape::Rounded, kSlate); }},
  {"button_wide", [] { return Raised(Shape::Rounded, kBlue); }},
  {"button_claim", [] { return Raised(Shape::Rounded, kGreen); }},
  {"button_claim_ad", [] { return Raised(Shape::Rounded, kGreen); }},
  {"button_green", [] { return Raised(Shape::Rounded, kGreen); }},
  {"button_grey", [] { return Raised(Shape::Rounded, Color::FromHex(0x8A8FA3)); }},
  {"button_ad", [] { return Raised(Shape::Rounded, kOrange); }},
  {"button_round", [] { return Raised(Shape::Circle, kSlate); }},
  {"button_settings", [] { return Raised(Shape::Circle, kSlate, SpriteIcon::Settings); }},
  {"button_ranking", [] { return Raised(Shape::Circle, kPurple, SpriteIcon::Ranking); }},
  {"button_my_ropes", [] { return Raised(Shape::Circle, kOrange, SpriteIcon::Reel); }},
  {"button_knitting", [] { return Raised(Shape::Circle, kPink, SpriteIcon::Yarn); }},
  {"button_close", [] { return Raised(Shape::Circle, kRed, SpriteIcon::Close); }},
  {"button_home", [] { return Raised(Shape::Circle, kBlue, SpriteIcon::Home); }},
  {"button_undo", [] { return Raised(Shape::Circle, kOrange, SpriteIcon::Undo); }},
  {"button_garments", [] { return Raised(Shape::Circle, kPink, SpriteIcon::Shirt); }},
  {"button_share", [] { return Raised(Shape::Circle, kGreen, SpriteIcon::Share); }},
  {"badge_red", [] { return Flat(Shape::Circle, kRed); }},
  {"badge_ad", [] { SpriteLook l = Flat(Shape::Rounded, kOrange, SpriteIcon::Ad, 0.3f); l.iconScale = 0.7f; return l; }},
  {"badge_new", [] { return Flat(Shape::Circle, kRed, SpriteIcon::Exclamation); }},
  {"badge_autoclick", [] { return Flat(Shape::Circle, kYellow, SpriteIcon::AutoClick); }},
  {"badge_autoclick_x5", [] { return Flat(Shape::Circle, kOrange, SpriteIcon::AutoClickX5); }},
  {"bonus_xmoney", [] { return Raised(Shape::Circle, kGreen, SpriteIcon::MoneyBoost); }},
  {"bonus_autoclick", [] { return Raised(Shape::Circle, kYellow, SpriteIcon::AutoClick); }},
  {"bonus_xspeed", [] { return Raised(Shape::Circle, kBlue, SpriteIcon::Speed); }},
  {"bonus_special_rope", [] { return Raised(Shape::Circle, kPink, SpriteIcon::SpecialRope); }},
  {"bonus_add_slot", [] { return Raised(Shape::Circle, kTeal, SpriteIcon::AddSlot); }},
  {"icon_money", [] { return IconOnly(SpriteIcon::Coin); }},
  {"icon_rope", [] { return IconOnly(SpriteIcon::Rope); }},
  {"icon_lock", [] { return IconOnly(SpriteIcon::Lock); }},
  {"icon_add_rope", [] { return IconOnly(SpriteIcon::AddRope); }},
  {"icon_merge", [] { return IconOnly(SpriteIcon::Merge); }},
  {"icon_income", [] { return IconOnly(SpriteIcon::Income); }},
  {"icon_ad", [] { return IconOnly(SpriteIcon::Ad); }},
  {"icon_sound_on", [] { return IconOnly(SpriteIcon::SoundOn); }},
  {"icon_sound_off", [] { return IconOnly(SpriteIcon::SoundOff); }},
  {"icon_vibration_on", [] { return IconOnly(SpriteIcon::VibrationOn); }},
  {"icon_vibration_off", [] { return IconOnly(SpriteIcon::VibrationOff); }},
  {"icon_xmoney", [] { return IconOnly(SpriteIcon::MoneyBoost); }},
  {"icon_xspeed", [] { return IconOnly(SpriteIcon::Speed); }},
  {"icon_autoclick", [] { return IconOnly(SpriteIcon::AutoClick); }},
  {"icon_autoclick_x5", [] { return IconOnly(SpriteIcon::AutoClickX5); }},
  {"icon_rope_stack", [] { return IconOnly(SpriteIcon::RopeStack); }},
  {"arrow_down", [] { return Bobbing(SpriteIcon::ArrowDown); }},
  {"arrow_left", [] { return Bobbing(SpriteIcon::ArrowLeft); }},
  {"arrow_right", [] { return Bobbing(SpriteIcon::ArrowRight); }},
  {"hint_tap", [] { SpriteLook l = Bobbing(SpriteIcon::Hand); l.iconColor = kWhite; return l; }},
  {"hint_hold", [] { SpriteLook l = Bobbing(SpriteIcon::Hand); l.iconColor = kWhite; return l; }},
  {"star", [] { return IconOnly(SpriteIcon::Star, 0.95f, kYellow); }},
  {"garment_locked", [] { return Flat(Shape::Rounded, kCard, SpriteIcon::Lock, 0.14f); }},
  {"garment_frame", [] { return Raised(Shape::Rounded, Color::FromHex(0x4B51A0), SpriteIcon::None, 0.14f); }},
  {"frame_selected", [] { return Flat(Shape::Outline, kYellow, SpriteIcon::None, 0.14f); }},
  {"lock_overlay", [] { SpriteLook l = Flat(Shape::Rounded, Color{0, 0, 0, 0.5f}, SpriteIcon::Lock, 0.14f); l.iconScale = 0.45f; return l; }},
  {"rope_special", [] { return IconOnly(SpriteIcon::SpecialRope); }},
  {"gift_box", [] { return IconOnly(SpriteIcon::Gift, 0.95f); }},
};
// clang-format on

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr cuts the count to the string's length, so a name shorter than the prefix compares
  // unequal instead of reading past its end.
  return s.substr(0, prefix.size()) == prefix;
}

// A name no table knows still gets a look of its own, the same on every run.
Color HashedColor(std::string_view name) {
  // 32-bit FNV-1a, written out because std::hash may give different values from one library to
  // another.
  uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
  // change the hash between platforms. The multiplication wraps, as unsigned arithmetic is defined
  // to.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // The remainder is 0 to 359, so hue stays below 6 and the last branch below covers 5 up to 6.
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  // The channel that ramps between two pure hues. A remainder of 90 gives hue 1.5 and x = 1 - |1.5
  // - 1| = 0.5, hence (0.5, 1, 0).
  const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
  Vec3 rgb = hue < 1   ? Vec3(1, x, 0)
             : hue < 2 ? Vec3(x, 1, 0)
             : hue < 3 ? Vec3(0, 1, x)
             : hue < 4 ? Vec3(0, x, 1)
             : hue < 5 ? Vec3(x, 0, 1)
                       : Vec3(1, 0, x);
  // Pulls the pure hue towards grey: each channel becomes 0.2475 + 0.55 * channel, so it stays
  // between 0.2475 and 0.7975. The example above ends as (0.5225, 0.7975, 0.2475).
  rgb = glm::mix(Vec3(0.55f), rgb, 0.55f);
  return Color{rgb.x, rgb.y, rgb.z, 1.0f};
}

}  // namespace

// The order of the tests matters: exact names come before prefixes, so button_sell keeps its green
// instead of a hashed colour.
SpriteLook LookOf(std::string_view sprite) {
  // An empty name gets no shape and no icon, and known is left alone, so it is not marked as
  // unknown.
  if (sprite.empty()) return Flat(Shape::None, kWhite);
  // A linear search comparing whole names; if a name were listed twice, the first entry would win.
  for (const Entry& e : kExact)
    if (e.name == sprite) return e.look();
  // Whatever follows the prefix is ignored, so all rope levels share one reel icon.
  if (StartsWith(sprite, "rope_level")) return IconOnly(SpriteIcon::Reel);
  if (StartsWith(sprite, "knit_icon_")) return IconOnly(SpriteIcon::Garment, 0.9f);
  // A button without an entry still looks like a button, in a colour that stays with its name, and
  // is not marked unknown.
  if (StartsWith(sprite, "button_")) return Raised(Shape::Rounded, HashedColor(sprite));
  SpriteLook unknown = Flat(Shape::Rounded, HashedColor(sprite));
  // The only place that clears known, which lets a caller tell this made-up look from a chosen
  // one.
  unknown.known = false;
  return unknown;
}

}  // namespace lumora
