#include "platform/gl/Shaders.h"

namespace lumora::shaders {

// Lighting and each pattern's colour and weave are worked out per vertex, the lighting for both sides of
// the surface; the fragment picks the side it sees and adds the weave's ripple. A software rasteriser
// spends its time per pixel, and runs every branch of a shader there, so the fragment has none.
// Lighting, each pattern's colour and weave, and the glow are worked out per vertex for both sides of
// the surface; the fragment picks the side it sees by the triangle's winding and adds the weave's
// ripple. A software rasteriser spends its time per pixel, interpolates every output for every pixel and
// runs every branch of a shader there, so the fragment has no branch, few inputs and no transcendental.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iLook;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uTime;
uniform float uMirror;
out float vPhase;        // where the weave's ripple is, in turns (linear in uv, so it interpolates exactly)
out vec4 vLitFront;      // rgb: the lit colour before the ripple; a: the light's brightness, for stripes
out vec3 vShineFront;
out vec4 vLitBack;
out vec3 vShineBack;
flat out vec4 vWeave;    // x + y * ripple scales the colour; z: how much of white the crests take; w: alpha
flat out float vOutsideFront;  // 1 when the outside is the side whose triangles wind counter-clockwise

const float kTurn = 6.2831853;

vec3 Hue(float h) {
  return clamp(abs(fract(vec3(h) + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}

// One side of the surface, from its normal's dot products with the light, the half vector and the view.
// The highlight's power curve is Schlick's: a divide where pow costs two transcendentals. A glowing
// surface trades its lighting for a flat brightening.
void Light(float ndl, float ndh, float ndv, float up, float gloss, float glow, vec3 color, out vec4 lit,
           out vec3 add) {
  float diffuse = clamp(ndl * 0.65 + 0.35, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, up * 0.5 + 0.5);
  float power = 8.0 + gloss * 72.0;
  float x = max(ndh, 0.0);
  float specular = x / (power - power * x + x) * gloss * 0.6;
  float edge = 1.0 - max(ndv, 0.0);
  vec3 light = vec3(diffuse * 0.78) + ambient * 0.42;
  vec3 shine = vec3(specular) + edge * edge * edge * 0.22 * mix(uSky, vec3(1.0), 0.5);
  vec3 scale = mix(light, vec3(1.25), glow);
  lit = vec4(scale * color, dot(scale, vec3(1.0 / 3.0)));
  add = mix(shine, vec3(0.08), glow);
}

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(model) * aNormal);
  vec4 color = aColor * iColor;
  int pattern = int(iLook.x + 0.5);
  float gloss = iLook.y;
  float glow = iLook.z;
  vec4 wave = vec4(0.0, 0.0, 1.0, 0.0);  // xy: ripple frequencies along u and v, in turns
  float stripe = 0.0;
  if (pattern == 1) {  // rope: a twist
    wave = vec4(6.0, 22.0, 0.93, 0.07);
  } else if (pattern == 2) {  // wood: rings
    wave = vec4(0.0, 55.0 / kTurn, 0.88, 0.12);
    gloss = 0.15;
  } else if (pattern == 3) {  // metal: fine brushing
    wave = vec4(0.0, 120.0 / kTurn, 0.9, 0.1);
    gloss = 0.9;
  } else if (pattern == 4) {  // candy: white stripes
    wave = vec4(8.0, 3.0, 1.0, 0.0);
    stripe = 0.75;
    gloss = 0.5;
  } else if (pattern == 5) {  // gold
    color.rgb *= 1.05;
    gloss = 1.0;
  } else if (pattern == 6) {  // rainbow rope
    color.rgb = mix(color.rgb, Hue(fract(aUv.x * 0.5 + aUv.y * 2.0 + uTime * 0.25)), 0.85);
    wave = vec4(6.0, 22.0, 0.9, 0.1);
  } else if (pattern == 7) {  // coins glow
    glow = max(glow, 0.35);
  } else if (pattern == 8) {  // wool: loops
    wave = vec4(25.0 / kTurn, 40.0 / kTurn, 0.88, 0.12);
  }
  vec3 v = normalize(uCameraPosition - world.xyz);
  vec3 l = normalize(uLightDirection);
  vec3 h = normalize(l + v);
  float ndl = dot(n, l);
  float ndh = dot(n, h);
  float ndv = dot(n, v);
  Light(ndl, ndh, ndv, n.y, gloss, glow, color.rgb, vLitFront, vShineFront);
  Light(-ndl, -ndh, -ndv, -n.y, gloss, glow, color.rgb, vLitBack, vShineBack);
  vPhase = dot(aUv, wave.xy);
  vWeave = vec4(wave.zw, stripe, color.a);
  // A mirroring instance or view turns every triangle's winding over.
  vOutsideFront = determinant(mat3(model)) * uMirror < 0.0 ? 0.0 : 1.0;
  gl_Position = uViewProjection * world;
}
)";

const std::string_view kMeshFragment = R"(
in float vPhase;
in vec4 vLitFront;
in vec3 vShineFront;
in vec4 vLitBack;
in vec3 vShineBack;
flat in vec4 vWeave;
flat in float vOutsideFront;
layout(location = 0) out vec4 fragColor;

void main() {
  // The inside of an open shape is lit as its inside.
  bool outside = gl_FrontFacing == (vOutsideFront > 0.5);
  vec4 lit = outside ? vLitFront : vLitBack;
  vec3 shine = outside ? vShineFront : vShineBack;
  // The weave's ripple is a sine made of two parabolas: close enough for a shading ripple, and a handful
  // of instructions where a true sine costs a few dozen.
  float f = fract(vPhase) * 2.0 - 1.0;
  float ripple = -4.0 * f * (1.0 - abs(f));
  float stripe = vWeave.z * step(0.0, ripple);
  vec3 base = lit.rgb * (vWeave.x + vWeave.y * ripple);
  fragColor = vec4(mix(base, vec3(lit.a), stripe) + shine, vWeave.w);
}
)";

const std::string_view kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iShape;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
void main() {
  float c = cos(iShape.y);
  float s = sin(iShape.y);
  vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
  vec3 world = iCentre.xyz + (uCameraRight * corner.x + uCameraUp * corner.y * (iShape.x > 0.5 ? 0.6 : 1.0)) * iCentre.w;
  vCorner = aCorner;
  vColor = iColor;
  vShape = iShape.x;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const std::string_view kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
layout(location = 0) out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (vShape < 0.5) {
    float d = length(vCorner);
    alpha *= 1.0 - smoothstep(0.7, 1.0, d);
    if (alpha <= 0.002) discard;
    fragColor = vec4(vColor.rgb * (1.15 - 0.3 * d), alpha);
    return;
  }
  fragColor = vec4(vColor.rgb, alpha);
}
)";

const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aExtra;
uniform vec4 uCanvasToClip;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vExtra;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vExtra = aExtra;
  gl_Position = vec4(aPosition * uCanvasToClip.xy + uCanvasToClip.zw, 0.0, 1.0);
}
)";

// vShape.x picks the shape: 0 rounded box (yz half size, w corner), 1 a glyph, 2 circle or ring (y radius, z
// ring width, 0 filled), 3 triangle pointing up (y half width, z half height), 4 star (y radius, z inner
// ratio), 5 and up: a rounded box's outline (like 0; the line is x - 5 units wide). vExtra: x fill mode
// (0 none, 1 horizontal, 2 vertical, 3 radial from the top clockwise), y fill amount, z top-light amount,
// w soft edge (shadows).
// A software rasteriser runs every branch and loop of a shader for every pixel, so the same source builds
// three programs: UI_GLYPHS for text, UI_RARE for triangles, stars and partial fills, and without either
// for the boxes, outlines and circles that are nearly every quad.
const std::string_view kUiFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vExtra;
uniform float uPixelsPerUnit;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

float BoxDistance(vec2 p, vec2 halfSize, float corner) {
  vec2 q = abs(p) - halfSize + vec2(corner);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
}

float TriangleDistance(vec2 p, vec2 halfSize) {
  // An isosceles triangle with its tip at +y.
  vec2 q = vec2(abs(p.x), p.y);
  vec2 a = vec2(0.0, halfSize.y);
  vec2 b = vec2(halfSize.x, -halfSize.y);
  vec2 e = b - a;
  vec2 w = q - a;
  vec2 proj = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float side = e.x * w.y - e.y * w.x;
  float dEdge = length(proj) * (side < 0.0 ? -1.0 : 1.0);
  return max(dEdge, -halfSize.y - q.y);
}

float StarDistance(vec2 p, float r, float inner) {
  float angle = atan(p.x, p.y);
  float sector = 6.2831853 / 5.0;
  float a = mod(angle + sector * 0.5, sector) - sector * 0.5;
  vec2 q = length(p) * vec2(abs(sin(a)), cos(a));
  vec2 tip = vec2(0.0, r);
  vec2 valley = r * inner * vec2(sin(sector * 0.5), cos(sector * 0.5));
  vec2 e = valley - tip;
  vec2 w = q - tip;
  vec2 proj = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float side = e.x * w.y - e.y * w.x;
  return length(proj) * (side < 0.0 ? -1.0 : 1.0);
}

bool Filled(vec2 p, vec2 halfSize) {
  int mode = int(vExtra.x + 0.5);
  float amount = vExtra.y;
  if (mode == 1) return (p.x + halfSize.x) <= amount * 2.0 * halfSize.x;
  if (mode == 2) return (p.y + halfSize.y) <= amount * 2.0 * halfSize.y;
  float a = atan(p.x, p.y);
  if (a < 0.0) a += 6.2831853;
  return a <= amount * 6.2831853;
}

void main() {
#ifdef UI_GLYPHS
  // Text: local = atlas uv, vShape.y softness, vShape.z outline width (the outline is the text colour,
  // darkened). The atlas has one level, so its level is given outright.
  float distance = textureLod(uAtlas, vLocal, 0.0).r;
  float soft = vShape.y;
  float body = smoothstep(0.5 - soft, 0.5 + soft, distance);
  float edge = smoothstep(0.5 - vShape.z - soft, 0.5 - vShape.z + soft, distance);
  vec3 rgb = mix(vColor.rgb * 0.18, vColor.rgb, body);
  float alpha = max(body, edge * 0.85);
#else
  int kind = int(vShape.x + 0.5);
  float aa = 0.75 / max(uPixelsPerUnit, 0.0001) + vExtra.w;
  bool round = kind == 2 || kind == 4;
  vec2 halfSize = round ? vec2(vShape.y) : vShape.yz;
  // Boxes, outlines and circles are cheap, so all three are measured and one kept.
  float line = max(vShape.x - 5.0, 0.0);
  float box = BoxDistance(vLocal, vShape.yz, vShape.w);
  float d = kind >= 5 ? abs(box + line * 0.5) - line * 0.5 : box;
  float circle = length(vLocal) - vShape.y;
  if (vShape.z > 0.0) circle = abs(circle + vShape.z * 0.5) - vShape.z * 0.5;
  if (kind == 2) d = circle;
#ifdef UI_RARE
  if (kind == 3) d = TriangleDistance(vLocal, vShape.yz);
  if (kind == 4) d = StarDistance(vLocal, vShape.y, vShape.z);
#endif
  float alpha = 1.0 - smoothstep(-aa, aa, d);
#ifdef UI_RARE
  if (vExtra.x > 0.5 && !Filled(vLocal, halfSize)) alpha = 0.0;
#endif
  float light = vExtra.z * (vLocal.y / max(halfSize.y, 1.0));
  vec3 rgb = clamp(vColor.rgb * (1.0 + light * 0.35), 0.0, 1.0);
#endif
  alpha *= vColor.a;
  if (alpha <= 0.002) discard;
  fragColor = vec4(rgb, alpha);
}
)";

}  // namespace lumora::shaders
