/*
 * Turns a scene into instanced mesh batches, strand tubes, particles and label positions, and
 * draws all but the labels with OpenGL. Prepare walks the object tree, sorts what it finds into
 * one bucket per mesh part and a few lists, and computes a digest of them; Draw uploads those
 * lists and issues the draw calls. ReportDamage can run between the two and notes which pixels
 * each instance reaches, so that Draw can leave out what lies outside a given region. The steps
 * share member vectors, so Draw shows the frame last prepared, and a Draw with a region needs a
 * ReportDamage after the same Prepare.
 */
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLook.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/FrameHash.h"
#include "platform/gl/Primitives.h"
#include "platform/gl/Shaders.h"

namespace lumora {
namespace {

// Used where a part's slot or a strand has no material.
const Color kNoMaterial = Color::FromHex(0xDADDE2);

// Scaling the rotation's columns gives translation * rotation * scale without two matrix products.
// With a scale of (2, 1, 1) only the first column doubles, so a point at local x = 1 lands 2 units
// along the rotated x axis.
Mat4 LocalMatrix(const Transform& t) {
  Mat4 m = glm::mat4_cast(t.localRotation());
  const Vec3 s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t.localPosition(), 1.0f);
  return m;
}

// Compares squared lengths, so 1e-10 means axes shorter than 1e-5. Both x and y must have
// collapsed: an object flattened along one axis alone still counts as visible.
bool IsZeroScale(const Mat4& m) {
  return glm::dot(Vec3(m[0]), Vec3(m[0])) < 1e-10f && glm::dot(Vec3(m[1]), Vec3(m[1])) < 1e-10f;
}

SurfacePattern PatternOfTexture(std::string_view texture) {
  // Has to come before the prefix test below, which would also match this name and give Rope.
  if (texture == "rope_special") return SurfacePattern::Rainbow;
  if (texture.substr(0, 4) == "rope") return SurfacePattern::Rope;
  if (texture == "wood") return SurfacePattern::Wood;
  if (texture == "metal") return SurfacePattern::Metal;
  if (texture == "candy") return SurfacePattern::Candy;
  if (texture == "gold") return SurfacePattern::Gold;
  if (texture == "coin") return SurfacePattern::Glow;
  if (texture == "knit") return SurfacePattern::Wool;
  return SurfacePattern::Plain;
}

// Patterns without a case of their own, such as Plain, Glow and Rainbow, get 0.25.
float GlossOf(SurfacePattern p) {
  switch (p) {
    case SurfacePattern::Metal:
      return 0.9f;
    case SurfacePattern::Gold:
      return 1.0f;
    case SurfacePattern::Candy:
      return 0.5f;
    case SurfacePattern::Rope:
    case SurfacePattern::Wool:
    case SurfacePattern::Wood:
      return 0.08f;
    default:
      return 0.25f;
  }
}

// The matrix is stored column by column, as ReportDamage reads it back. The spare look[3] is
// zeroed because instances are hashed as raw bytes, and a leftover value there would make two
// equal frames differ.
void Fill(MeshInstance& out, const Mat4& world, const Color& c, float pattern, float gloss, float glow) {
  std::memcpy(out.model, glm::value_ptr(world), sizeof(out.model));
  out.color[0] = c.r;
  out.color[1] = c.g;
  out.color[2] = c.b;
  out.color[3] = c.a;
  out.look[0] = pattern;
  out.look[1] = gloss;
  out.look[2] = glow;
  out.look[3] = 0.0f;
}

// Searches direct children only and returns the first match, or null. The parent keeps ownership.
const GameObject* Child(const GameObject& o, std::string_view name) {
  for (const auto& c : o.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  // Initialize sets ready_ last, so before that there are no buffers to delete.
  if (!ready_) return;
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  MeshLibrary::Release(strandMesh_);
}

// A mesh program that fails to build ends the set-up before any buffer is made. A failed particle
// program only switches off the particle pass in Draw; its buffers are made all the same.
bool SceneRenderer::Initialize(GlslDialect dialect) {
  if (!meshProgram_.Build(dialect, shaders::kMeshVertex, shaders::kMeshFragment, "mesh")) return false;
  // Built with the rest, so that the shader compiler can be let go once the renderer is ready.
  particleReady_ =
      particleProgram_.Build(dialect, shaders::kParticleVertex, shaders::kParticleFragment, "particle");
  if (!particleReady_) Log::Error("renderer: particles cannot be drawn here; the game goes on without them");
  glGenBuffers(1, &instanceBuffer_);
  MeshLibrary::CreateBuffers(strandMesh_);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleCorners_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  // The corners run around the square, so four vertices drawn as a triangle fan give the triangles
  // 0-1-2 and 0-2-3.
  const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, centre)));
  // A divisor of 1 advances this attribute once per particle, while attribute 0 advances with each
  // corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, shape)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// The pattern is worked out from the texture name once per material address and then taken from
// looks_. Colour is not part of it; callers read that from the material each time.
SceneRenderer::Look SceneRenderer::LookOf(const Material* material) {
  if (!material) return {};
  if (const auto it = looks_.find(material); it != looks_.end()) return it->second;
  const SurfacePattern p = PatternOfTexture(material->texture);
  Look look{static_cast<float>(p), GlossOf(p), 0.0f};
  looks_.emplace(material, look);
  return look;
}

// Adds one instance per mesh part, all with the same world matrix. Part i goes to bucket
// firstBucket + i, so a mesh of three parts whose first bucket is 10 fills 10, 11 and 12.
// ReportDamage and Draw find the buckets by the same sum.
void SceneRenderer::AddMesh(const MeshRenderer& renderer, const Mat4& world) {
  const int id = meshes_.Find(renderer.mesh);
  const MeshLibrary::GpuMesh& mesh = meshes_.Get(id);
  // The bounding sphere is tested before anything is stored, so an object out of view adds nothing
  // to the digest either.
  if (!frustum_.SeesPlaced(world, mesh.boundCentre, mesh.boundRadius)) return;
  // The bucket arrays grow together when the library has more buckets than before. New entries
  // start at kFar so that the first distance put through std::min replaces it.
  if (static_cast<int>(buckets_.size()) < meshes_.BucketCount()) {
    buckets_.resize(static_cast<size_t>(meshes_.BucketCount()));
    bucketMirrored_.resize(buckets_.size(), 0);
    bucketNearest_.resize(buckets_.size(), kFar);
  }
  const float distance = glm::distance(Vec3(world[3]), eye_);
  // A mirroring placement turns its triangles' winding over: its buckets are drawn without culling.
  const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
  const auto& materials = renderer.materials();
  for (size_t i = 0; i < mesh.parts.size(); ++i) {
    const MeshPart& part = mesh.parts[i];
    Color color = part.fixedColor;
    Look look{static_cast<float>(part.fixedPattern), GlossOf(part.fixedPattern), 0.0f};
    // A slot of 0 or more picks the renderer's material at that index; an index past the end of
    // the list counts as no material. A negative slot keeps the part's own fixed colour and
    // pattern.
    if (part.slot >= 0) {
      const Material* m = static_cast<size_t>(part.slot) < materials.size()
                              ? materials[static_cast<size_t>(part.slot)]
                              : nullptr;
      color = m ? m->color : kNoMaterial;
      look = LookOf(m);
    }
    MeshInstance instance;
    Fill(instance, world, color, look.pattern, look.gloss, look.glow);
    const size_t bucket = static_cast<size_t>(mesh.firstBucket) + i;
    buckets_[bucket].push_back(instance);
    // A bucket is one draw call with one culling state, so a single mirrored instance turns
    // culling off for its whole bucket this frame.
    if (mirrored) bucketMirrored_[bucket] = 1;
    // Measured to the object's origin, not its surface. It only orders the draw calls, so a rough
    // value costs speed and not correctness.
    bucketNearest_[bucket] = std::min(bucketNearest_[bucket], distance);
  }
}

// Takes the points from the scene's look if that supplies them, else from the children Top and
// Bottom. It only queues a request; BuildStrands makes the geometry after the walk.
void SceneRenderer::AddStrand(const GameObject& object, const MeshRenderer& renderer, int meshId,
                              const Mat4& world, double time) {
  scratchPoints_.clear();
  bool have = look_ && look_->StrandPoints(object, time, scratchPoints_);
  if (!have) {
    // A strand laid out by its own ends.
    const GameObject* top = Child(object, "Top");
    const GameObject* bottom = Child(object, "Bottom");
    if (top && bottom && top->activeInHierarchy()) {
      const Vec3 a = bottom->transform().position();
      const Vec3 b = top->transform().position();
      // Nine points from bottom to top, sagging along half a sine wave: no drop at t = 0, the full
      // 0.08 at t = 0.5, and practically none again at t = 1.
      for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        scratchPoints_.push_back(glm::mix(a, b, t) - Vec3(0.0f, 0.08f * std::sin(t * 3.14159f), 0.0f));
      }
      have = true;
    }
  }
  (void)world;
  // One point has no direction to run a tube along, so at least two are needed.
  if (!have || scratchPoints_.size() < 2) return;
  const MeshLibrary::GpuMesh& mesh = meshes_.Get(meshId);
  StrandRequest r;
  const Material* m = renderer.sharedMaterial();
  r.color = m ? m->color : kNoMaterial;
  r.pattern = LookOf(m).pattern;
  // Kept as an offset, not a pointer: the shared store may move in memory when later strands are
  // appended.
  r.firstPoint = strandPointsStore_.size();
  r.pointCount = scratchPoints_.size();
  r.radius = mesh.strandRadius;
  r.sides = mesh.strandSides;
  strandPointsStore_.insert(strandPointsStore_.end(), scratchPoints_.begin(), scratchPoints_.end());
  strandRequests_.push_back(r);
}

// Only the origin of the placement is kept; Prepare projects it once the walk is done. The Text is
// held by pointer, so it has to stay alive until then.
void SceneRenderer::AddLabel(const Text& text, const Mat4& world) {
  if (text.text.empty()) return;
  pendingLabels_.push_back({&text, Vec3(world[3])});
}

// Visits parents before children, handing each child its parent's finished world matrix. The early
// returns skip the whole subtree, so nothing below an inactive object, one being destroyed or a
// Canvas is drawn here.
void SceneRenderer::Walk(const GameObject& object, const Mat4& parentWorld, double time) {
  if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
  if (object.GetComponent<Canvas>()) return;
  const Mat4 world = parentWorld * LocalMatrix(object.transform());
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(component.get())) {
      // Concerns this mesh alone: particles and labels on the same object are still collected, and
      // its children are still walked.
      if (IsZeroScale(world) || mr->mesh.empty()) continue;
      const int id = meshes_.Find(mr->mesh);
      if (meshes_.Get(id).kind == MeshRecipe::Kind::Strand)
        AddStrand(object, *mr, id, world, time);
      else
        AddMesh(*mr, world);
    } else if (const auto* fx = dynamic_cast<const ParticleEffect*>(component.get())) {
      particleView_.Collect(*fx, object.instanceId(), ParticleView::StyleFor(object.name()), world, time,
                            particles_);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      AddLabel(*text, world);
    }
  }
  for (const auto& child : object.children()) Walk(*child, world, time);
}

// Merges all strands into one mesh with one part per pattern, so strands that share a pattern cost
// one draw call together. Their colours may differ, since colour goes into the vertices.
void SceneRenderer::BuildStrands() {
  strandData_.vertices.clear();
  strandData_.indices.clear();
  strandData_.parts.clear();
  strandPartPatterns_.clear();
  // Requests were added in scene order and their points in the same order: sorting on both keeps scene
  // order within a look, without the buffer a stable sort would allocate.
  std::sort(strandRequests_.begin(), strandRequests_.end(),
            [](const StrandRequest& a, const StrandRequest& b) {
              return a.pattern != b.pattern ? a.pattern < b.pattern : a.firstPoint < b.firstPoint;
            });
  for (const StrandRequest& r : strandRequests_) {
    // Sorting has put equal patterns side by side, so a new part starts only where the pattern
    // changes. Requests with patterns 1, 2, 1 become 1, 1, 2 and give two parts.
    if (strandPartPatterns_.empty() || strandPartPatterns_.back() != r.pattern) {
      strandData_.BeginPart(static_cast<int>(strandPartPatterns_.size()));
      strandPartPatterns_.push_back(r.pattern);
    }
    primitives::Tube(strandData_, strandPointsStore_.data() + r.firstPoint, r.pointCount, r.radius, r.sides,
                     Vec4(r.color.r, r.color.g, r.color.b, r.color.a));
  }
}

// Draws the full view. To redraw a region only, call Prepare, ReportDamage and Draw separately.
void SceneRenderer::Render(const Scene& scene, const RenderView& view, const CanvasViewport& canvas,
                           double time, std::vector<WorldLabel>& labels) {
  Prepare(scene, view, canvas, time, labels);
  Draw(view, time);
}

// Rebuilds the frame's lists from scratch without issuing draw calls. Positions are added to
// `labels` without emptying it, so the caller clears it between frames.
void SceneRenderer::Prepare(const Scene& scene, const RenderView& view, const CanvasViewport& canvas,
                            double time, std::vector<WorldLabel>& labels) {
  stats_ = Stats{};
  // Clearing the inner vectors keeps their memory, so a steady scene does not allocate again each
  // frame.
  for (auto& b : buckets_) b.clear();
  std::fill(bucketMirrored_.begin(), bucketMirrored_.end(), 0);
  std::fill(bucketNearest_.begin(), bucketNearest_.end(), kFar);
  eye_ = view.position;
  strandRequests_.clear();
  strandPointsStore_.clear();
  particles_.clear();
  pendingLabels_.clear();
  frustum_ = ViewFrustum(view.ViewProjection());
  for (const auto& root : scene.roots()) Walk(*root, Mat4(1.0f), time);
  particleView_.EndFrame();
  // Has to follow the walk, which queues the requests, and precede the digest, which hashes the
  // finished strand vertices.
  BuildStrands();

  const Mat4 vp = view.ViewProjection();
  for (const PendingLabel& l : pendingLabels_) {
    const Vec4 clip = vp * Vec4(l.world, 1.0f);
    // A label at or behind the eye has no usable screen position: dividing by a w near zero blows
    // up, and a negative w flips the point over.
    if (clip.w <= 0.01f) continue;
    // A second point one font size higher along the view's up axis. The gap between the two on the
    // canvas is the text height, so labels shrink with distance.
    const Vec4 over = vp * Vec4(l.world + view.Up() * l.text->fontSize, 1.0f);
    const auto toCanvas = [&](const Vec4& c) {
      const Vec2 ndc(c.x / c.w, c.y / c.w);
      const Vec2 px((ndc.x * 0.5f + 0.5f) * static_cast<float>(canvas.drawableWidth),
                    (ndc.y * 0.5f + 0.5f) * static_cast<float>(canvas.drawableHeight));
      // With a drawable 800 wide, an offset of 100 and a scale of 2, a label in the middle has
      // ndc.x = 0, px.x = 400 and canvas x = (400 - 100) / 2 = 150.
      return Vec2((px.x - canvas.offsetX) / canvas.scale, (px.y - canvas.offsetY) / canvas.scale);
    };
    const Vec2 at = toCanvas(clip);
    labels.push_back({l.text, at, std::abs(toCanvas(over).y - at.y)});
  }

  // Of this frame's instances: the list Draw sends is made later, and may leave out what did not change.
  uint64_t h = kFrameHashSeed;
  for (const auto& bucket : buckets_) h = HashWords(h, bucket.data(), bucket.size() * sizeof(MeshInstance));
  h = HashWords(h, strandData_.vertices.data(), strandData_.vertices.size() * sizeof(MeshVertex));
  h = HashWords(h, particles_.data(), particles_.size() * sizeof(ParticleInstance));
  digest_ = h;
}

// Hands `damage` a key and a screen rectangle for each mesh instance and strand. The key hashes
// what affects the look, so an unchanged item yields the same key again. Pass the view that
// Prepare was given.
void SceneRenderer::ReportDamage(FrameDamage& damage, const RenderView& view, int width, int height,
                                 Vec2 offset, double time) {
  const Mat4 vp = view.ViewProjection();
  bucketReach_.resize(buckets_.size());
  for (size_t meshId = 0; meshId < meshes_.Count(); ++meshId) {
    const MeshLibrary::GpuMesh& mesh = meshes_.Get(static_cast<int>(meshId));
    if (mesh.kind != MeshRecipe::Kind::Static) continue;
    for (size_t p = 0; p < mesh.parts.size(); ++p) {
      const size_t bucket = static_cast<size_t>(mesh.firstBucket) + p;
      if (bucket >= buckets_.size()) continue;
      // Rectangle i belongs to instance i of the same bucket; Draw relies on this order when it
      // filters.
      std::vector<PixelRect>& reach = bucketReach_[bucket];
      reach.clear();
      for (const MeshInstance& instance : buckets_[bucket]) {
        const Mat4 model = glm::make_mat4(instance.model);
        // The largest scale keeps the sphere around a stretched mesh: a radius of 1 under a scale
        // of (1, 3, 1) becomes 3.
        reach.push_back(FrameDamage::SphereReach(vp, Vec3(model * Vec4(mesh.boundCentre, 1.0f)),
                                                 mesh.boundRadius * ViewFrustum::LargestScale(model), width,
                                                 height, offset));
        // Seeding with the bucket gives parts of one object different keys even when their
        // instance data is equal.
        uint64_t key = HashWords(kFrameHashSeed + bucket, &instance, sizeof(instance));
        // The rainbow's colours run with time.
        if (static_cast<SurfacePattern>(static_cast<int>(instance.look[0])) == SurfacePattern::Rainbow)
          key = HashWords(key, &time, sizeof(time));
        damage.World(key, reach.back());
      }
    }
  }
  for (const StrandRequest& r : strandRequests_) {
    // Starting at the opposite extremes lets the first point replace both bounds.
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    const Vec3* points = strandPointsStore_.data() + r.firstPoint;
    for (size_t i = 0; i < r.pointCount; ++i) {
      low = glm::min(low, points[i]);
      high = glm::max(high, points[i]);
    }
    uint64_t key = HashWords(kFrameHashSeed, points, r.pointCount * sizeof(Vec3));
    key = HashWords(key, &r.color, sizeof(r.color));
    key = HashWords(key, &r.pattern, sizeof(r.pattern));
    key = HashWords(key, &r.radius, sizeof(r.radius));
    key = HashWords(key, &r.sides, sizeof(r.sides));
    if (static_cast<SurfacePattern>(static_cast<int>(r.pattern)) == SurfacePattern::Rainbow)
      key = HashWords(key, &time, sizeof(time));
    // The sphere encloses the points' bounding box plus the tube's thickness. Points (0, 0, 0) and
    // (0, 4, 0) with radius 0.1 give the centre (0, 2, 0) and a reach of 2.1.
    const Vec3 centre = (low + high) * 0.5f;
    damage.World(key, FrameDamage::SphereReach(vp, centre, glm::length(high - centre) + r.radius, width,
                                               height, offset));
  }
  // Particles move and fade every frame they live.
  for (const ParticleInstance& p : particles_)
    damage.Always(FrameDamage::SphereReach(vp, Vec3(p.centre[0], p.centre[1], p.centre[2]),
                                           std::abs(p.centre[3]) * 1.5f, width, height, offset));
}

// Binds no framebuffer, clears nothing and sets no viewport or scissor; the caller does that
// first. A null `only` draws everything.
void SceneRenderer::Draw(const RenderView& view, double time, const PixelRect* only) {
  if (!ready_) return;
  allInstances_.clear();
  bucketStarts_.resize(buckets_.size());
  bucketCounts_.resize(buckets_.size());
  // If the rectangles do not match the buckets in number, every instance is drawn.
  const bool filtered = only && bucketReach_.size() == buckets_.size();
  for (size_t k = 0; k < buckets_.size(); ++k) {
    // All buckets share one buffer, each as a contiguous run. Counts of 3, 0 and 2 give the starts
    // 0, 3 and 3, and the strands' instances then begin at 5.
    bucketStarts_[k] = allInstances_.size();
    if (!filtered) {
      allInstances_.insert(allInstances_.end(), buckets_[k].begin(), buckets_[k].end());
    } else {
      // Whatever cannot reach the pixels being drawn costs the rasteriser its vertices and nothing more.
      for (size_t i = 0; i < buckets_[k].size(); ++i)
        if (i >= bucketReach_[k].size() || bucketReach_[k][i].Overlaps(*only))
          allInstances_.push_back(buckets_[k][i]);
    }
    bucketCounts_[k] = allInstances_.size() - bucketStarts_[k];
  }
  const size_t strandBase = allInstances_.size();
  for (float pattern : strandPartPatterns_) {
    MeshInstance one;
    // Strand points are already in world space and their colour is in the vertices, so the
    // instance adds an identity matrix and plain white.
    Fill(one, Mat4(1.0f), Color{1, 1, 1, 1}, pattern,
         GlossOf(static_cast<SurfacePattern>(static_cast<int>(pattern))), 0.0f);
    allInstances_.push_back(one);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(allInstances_.size() * sizeof(MeshInstance)),
               allInstances_.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Closed shapes lose their back faces before they cost any pixels. A mirrored view shows outsides
  // wound clockwise.
  const bool mirrorView = glm::determinant(glm::mat3(view.view)) < 0.0f;
  glCullFace(mirrorView ? GL_FRONT : GL_BACK);
  bool culling = false;
  // Brings GL in line with `culling`, which the lambda below trusts when it skips calls that would
  // change nothing.
  glDisable(GL_CULL_FACE);
  const auto cull = [&culling](bool on) {
    if (on == culling) return;
    culling = on;
    if (on)
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
  };
  meshProgram_.Use();
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.ViewProjection()));
  glUniform3f(meshProgram_.Uniform("uCameraPosition"), view.position.x, view.position.y, view.position.z);
  // The key light hangs above the viewer's left shoulder, wherever the view looks from.
  const Vec3 light =
      glm::normalize(view.Back() * 0.6f + view.Up() * 0.55f - view.Right() * 0.35f + Vec3(0, 0.45f, 0));
  glUniform3f(meshProgram_.Uniform("uLightDirection"), light.x, light.y, light.z);
  const Color bg = view.background;
  // Tints the ambient light with the background: a red of 0.2 gives 0.55 + 0.09 = 0.64 from above
  // and 0.09 from below.
  glUniform3f(meshProgram_.Uniform("uSky"), 0.55f + bg.r * 0.45f, 0.55f + bg.g * 0.45f, 0.6f + bg.b * 0.4f);
  glUniform3f(meshProgram_.Uniform("uGround"), bg.r * 0.45f, bg.g * 0.42f, bg.b * 0.4f);
  glUniform1f(meshProgram_.Uniform("uTime"), static_cast<float>(time));
  glUniform1f(meshProgram_.Uniform("uMirror"), mirrorView ? -1.0f : 1.0f);

  // Nearest first, so that what stands behind fails the depth test before it is shaded (the drum of the
  // output reel behind its rolls, the ring behind its reels).
  drawOrder_.clear();
  for (size_t meshId = 0; meshId < meshes_.Count(); ++meshId) {
    const MeshLibrary::GpuMesh& mesh = meshes_.Get(static_cast<int>(meshId));
    if (mesh.kind != MeshRecipe::Kind::Static) continue;
    for (size_t p = 0; p < mesh.parts.size(); ++p) {
      const size_t bucket = static_cast<size_t>(mesh.firstBucket) + p;
      // Buckets that are empty, or were emptied by the region filter, get no draw call.
      if (bucket < buckets_.size() && bucketCounts_[bucket] > 0)
        drawOrder_.push_back({bucketNearest_[bucket], static_cast<int>(meshId), static_cast<int>(p)});
    }
  }
  // Ties fall back to mesh and part, which fixes the order and keeps parts of one mesh together,
  // saving vertex array switches.
  std::sort(drawOrder_.begin(), drawOrder_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : (a.mesh != b.mesh ? a.mesh < b.mesh : a.part < b.part);
  });
  int boundMesh = -1;
  for (const DrawItem& item : drawOrder_) {
    const MeshLibrary::GpuMesh& mesh = meshes_.Get(item.mesh);
    const MeshPart& part = mesh.parts[static_cast<size_t>(item.part)];
    const size_t bucket = static_cast<size_t>(mesh.firstBucket) + static_cast<size_t>(item.part);
    const size_t count = bucketCounts_[bucket];
    if (boundMesh != item.mesh) {
      glBindVertexArray(mesh.vao);
      boundMesh = item.mesh;
    }
    // The draw call takes no first instance, so the instance attributes are pointed at this
    // bucket's run instead. The mesh's vertex array must be bound by now, as it records them.
    MeshLibrary::BindInstances(instanceBuffer_, bucketStarts_[bucket]);
    cull(!part.twoSided && !bucketMirrored_[bucket]);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(part.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += static_cast<int>(part.indexCount / 3 * count);
  }

  if (!strandData_.parts.empty()) {
    // Strand geometry is new each frame, so it is uploaded again before its parts are drawn.
    MeshLibrary::Upload(strandMesh_, strandData_, GL_STREAM_DRAW);
    glBindVertexArray(strandMesh_.vao);
    cull(true);  // strands are capped tubes
    for (size_t p = 0; p < strandMesh_.parts.size(); ++p) {
      MeshLibrary::BindInstances(instanceBuffer_, strandBase + p);
      glDrawElementsInstanced(
          GL_TRIANGLES, static_cast<GLsizei>(strandMesh_.parts[p].indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<void*>(static_cast<size_t>(strandMesh_.parts[p].firstIndex) * sizeof(uint32_t)),
          1);
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(strandMesh_.parts[p].indexCount / 3);
    }
    stats_.strands = static_cast<int>(strandRequests_.size());
  }

  // Particles are single-sided quads, and a mirrored view would turn their winding over, so
  // culling goes off.
  cull(false);
  if (!particles_.empty() && particleReady_) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles come after the solid shapes and still test depth, so solids hide them. Not writing
    // depth keeps one particle from cutting out another behind it.
    glDepthMask(GL_FALSE);
    particleProgram_.Use();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.ViewProjection()));
    const Vec3 right = view.Right();
    const Vec3 up = view.Up();
    glUniform3f(particleProgram_.Uniform("uCameraRight"), right.x, right.y, right.z);
    glUniform3f(particleProgram_.Uniform("uCameraUp"), up.x, up.y, up.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
                 particles_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles_.size()));
    ++stats_.drawCalls;
    stats_.particles = static_cast<int>(particles_.size());
    // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear
    // do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

}  // namespace lumora
