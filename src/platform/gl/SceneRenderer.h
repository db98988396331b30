#pragma once

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "platform/gl/CanvasViewport.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/MeshLibrary.h"
#include "platform/gl/ParticleView.h"
#include "platform/gl/RenderView.h"
#include "platform/gl/UiPainter.h"
#include "platform/gl/ViewFrustum.h"

namespace lumora {

class GameObject;
class Scene;
class SceneLook;

// Draws the 3D world: every active MeshRenderer by its mesh name and materials (instanced per mesh part),
// strands rebuilt from their points, particle effects, and it projects world-space labels for the UI.
// Everything under a Canvas is the UI's and is skipped here.
class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instances = 0;
    int strands = 0;
    int particles = 0;
    int triangles = 0;
  };

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Initialize(GlslDialect dialect);
  // Asked where a strand runs when the object itself does not say (the game knows its rope components).
  void SetLook(const SceneLook* look) { look_ = look; }

  // Walks the scene and draws it with `view` into the current viewport. `time` is game time (particles,
  // animated looks). World labels land in `labels`, projected through `canvas`.
  void Render(const Scene& scene, const RenderView& view, const CanvasViewport& canvas, double time,
              std::vector<WorldLabel>& labels);
  // Render in its two halves, for a caller that draws only what changed: Prepare walks the scene,
  // ReportDamage tells `damage` what the frame holds and which pixels each thing can reach (`offset`
  // pixels from the viewport's corner), and Draw with `only` skips what cannot reach those pixels.
  void Prepare(const Scene& scene, const RenderView& view, const CanvasViewport& canvas, double time,
               std::vector<WorldLabel>& labels);
  void ReportDamage(FrameDamage& damage, const RenderView& view, int width, int height, Vec2 offset,
                    double time);
  void Draw(const RenderView& view, double time, const PixelRect* only = nullptr);

  const Stats& LastStats() const { return stats_; }
  uint64_t LastDigest() const { return digest_; }
  MeshLibrary& Meshes() { return meshes_; }

 private:
  struct Look {
    float pattern = 0.0f;
    float gloss = 0.25f;
    float glow = 0.0f;
  };
  struct StrandRequest {
    float pattern = 0.0f;
    Color color;
    size_t firstPoint = 0;
    size_t pointCount = 0;
    float radius = 0.03f;
    int sides = 8;
  };

  void Walk(const GameObject& object, const Mat4& parentWorld, double time);
  void AddMesh(const class MeshRenderer& renderer, const Mat4& world);
  void AddStrand(const GameObject& object, const MeshRenderer& renderer, int meshId, const Mat4& world,
                 double time);
  void AddLabel(const class Text& text, const Mat4& world);
  Look LookOf(const Material* material);
  void BuildStrands();

  MeshLibrary meshes_;
  GlProgram meshProgram_;
  GlProgram particleProgram_;
  GLuint instanceBuffer_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleCorners_ = 0;
  GLuint particleBuffer_ = 0;
  MeshLibrary::GpuMesh strandMesh_;

  std::vector<std::vector<MeshInstance>> buckets_;
  std::vector<char> bucketMirrored_;  // a bucket holds an instance placed in a mirror image
  static constexpr float kFar = 3.0e38f;
  std::vector<float> bucketNearest_;  // the distance from the eye of a bucket's nearest instance
  struct DrawItem {
    float distance;
    int mesh;
    int part;
  };
  std::vector<DrawItem> drawOrder_;
  Vec3 eye_{0.0f};
  std::vector<MeshInstance> allInstances_;
  std::vector<size_t> bucketStarts_;
  std::vector<size_t> bucketCounts_;
  std::vector<std::vector<PixelRect>> bucketReach_;  // where each instance can reach, when asked
  std::vector<StrandRequest> strandRequests_;
  std::vector<Vec3> strandPointsStore_;
  std::vector<Vec3> scratchPoints_;
  MeshData strandData_;
  std::vector<float> strandPartPatterns_;
  std::vector<ParticleInstance> particles_;
  ParticleView particleView_;
  std::unordered_map<const Material*, Look> looks_;
  struct PendingLabel {
    const Text* text;
    Vec3 world;
  };
  std::vector<PendingLabel> pendingLabels_;
  const SceneLook* look_ = nullptr;
  ViewFrustum frustum_{Mat4(1.0f)};
  Stats stats_;
  uint64_t digest_ = 0;
  bool particleReady_ = false;
  bool ready_ = false;
};

}  // namespace lumora
