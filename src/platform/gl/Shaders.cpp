#include "platform/gl/Shaders.h"

namespace lumora::shaders {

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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLook;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  vLook = iLook;
  gl_Position = uViewProjection * world;
}
)";

const std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLook;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uTime;
uniform float uMirror;
layout(location = 0) out vec4 fragColor;

vec3 Hue(float h) {
  vec3 k = clamp(abs(fract(vec3(h) + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
  return k;
}

void main() {
  vec3 n = normalize(vNormal);
  // The face's own normal toward the viewer (uMirror undoes a mirrored view): the inside of an open
  // shape is lit as its inside, whatever way its triangles wind.
  vec3 facing = normalize(cross(dFdx(vWorld), dFdy(vWorld))) * uMirror;
  if (dot(n, facing) < 0.0) n = -n;
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 l = normalize(uLightDirection);
  vec3 base = vColor.rgb;
  int pattern = int(vLook.x + 0.5);
  float gloss = vLook.y;
  float glow = vLook.z;
  if (pattern == 1) {
    float twist = sin((vUv.x * 6.0 + vUv.y * 22.0) * 6.2831853);
    base *= 0.86 + 0.14 * smoothstep(-0.6, 0.6, twist);
  } else if (pattern == 2) {
    float rings = sin(vUv.y * 55.0 + sin(vUv.x * 18.0) * 1.5);
    base *= 0.88 + 0.12 * rings;
    gloss = 0.15;
  } else if (pattern == 3) {
    gloss = 0.9;
    base *= 0.9 + 0.1 * sin(vUv.y * 120.0);
  } else if (pattern == 4) {
    float stripe = step(0.5, fract(vUv.x * 8.0 + vUv.y * 3.0));
    base = mix(base, vec3(1.0), stripe * 0.75);
    gloss = 0.5;
  } else if (pattern == 5) {
    gloss = 1.0;
    base *= 1.05;
  } else if (pattern == 6) {
    base = mix(base, Hue(fract(vUv.x * 0.5 + vUv.y * 2.0 + uTime * 0.25)), 0.85);
    base *= 0.9 + 0.1 * sin((vUv.x * 6.0 + vUv.y * 22.0) * 6.2831853);
  } else if (pattern == 7) {
    glow = max(glow, 0.35);
  } else if (pattern == 8) {
    float loops = sin(vUv.y * 40.0) * sin(vUv.x * 25.0);
    base *= 0.88 + 0.12 * loops;
  }
  float ndl = dot(n, l);
  float diffuse = clamp(ndl * 0.65 + 0.35, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 8.0 + gloss * 72.0) * gloss * 0.6;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.22;
  vec3 lit = base * (diffuse * 0.78 + ambient * 0.42) + vec3(specular) + rim * mix(uSky, vec3(1.0), 0.5);
  lit = mix(lit, base * 1.25 + 0.08, glow);
  fragColor = vec4(lit, vColor.a);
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

// vShape.x picks the shape: 0 rounded box (yz half size, w corner), 2 circle or ring (y radius, z ring
// width, 0 filled), 3 triangle pointing up (y half width, z half height), 4 star (y radius, z inner
// ratio), 5 and up: a rounded box's outline (like 0; the line is x - 5 units wide). vExtra: x fill mode
// (0 none, 1 horizontal, 2 vertical, 3 radial from the top clockwise), y fill amount, z top-light amount,
// w soft edge (shadows).
const std::string_view kUiShapeFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vExtra;
uniform float uPixelsPerUnit;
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
  if (mode == 0) return true;
  if (mode == 1) return (p.x + halfSize.x) <= amount * 2.0 * halfSize.x;
  if (mode == 2) return (p.y + halfSize.y) <= amount * 2.0 * halfSize.y;
  float a = atan(p.x, p.y);
  if (a < 0.0) a += 6.2831853;
  return a <= amount * 6.2831853;
}

void main() {
  int kind = int(vShape.x + 0.5);
  float aa = 0.75 / max(uPixelsPerUnit, 0.0001) + vExtra.w;
  float d;
  vec2 halfSize = vShape.yz;
  if (kind == 0) {
    d = BoxDistance(vLocal, vShape.yz, vShape.w);
  } else if (kind >= 5) {
    float line = vShape.x - 5.0;
    d = abs(BoxDistance(vLocal, vShape.yz, vShape.w) + line * 0.5) - line * 0.5;
  } else if (kind == 2) {
    d = length(vLocal) - vShape.y;
    if (vShape.z > 0.0) d = abs(d + vShape.z * 0.5) - vShape.z * 0.5;
    halfSize = vec2(vShape.y);
  } else if (kind == 3) {
    d = TriangleDistance(vLocal, vShape.yz);
  } else {
    d = StarDistance(vLocal, vShape.y, vShape.z);
    halfSize = vec2(vShape.y);
  }
  float alpha = 1.0 - smoothstep(-aa, aa, d);
  if (!Filled(vLocal, halfSize)) alpha = 0.0;
  alpha *= vColor.a;
  if (alpha <= 0.002) discard;
  float light = vExtra.z * (vLocal.y / max(halfSize.y, 1.0));
  fragColor = vec4(clamp(vColor.rgb * (1.0 + light * 0.35), 0.0, 1.0), alpha);
}
)";

// Text from the signed-distance atlas: local = atlas uv, vShape.y softness, vShape.z outline width (the
// outline is the text colour, darkened).
const std::string_view kUiGlyphFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vExtra;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vLocal).r;
  float soft = vShape.y;
  float body = smoothstep(0.5 - soft, 0.5 + soft, d);
  float edge = smoothstep(0.5 - vShape.z - soft, 0.5 - vShape.z + soft, d);
  vec3 rgb = mix(vColor.rgb * 0.18, vColor.rgb, body);
  float alpha = max(body, edge * 0.85) * vColor.a;
  if (alpha <= 0.002) discard;
  fragColor = vec4(rgb, alpha);
}
)";

}  // namespace lumora::shaders
