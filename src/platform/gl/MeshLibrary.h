#pragma once

#include "platform/gl/GlApi.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/MeshCatalog.h"
#include "platform/gl/MeshData.h"

namespace lumora {

// Per-instance data of the mesh shader: model matrix, colour and look (pattern, gloss, glow, spare).
struct MeshInstance {
  float model[16];
  float color[4];
  float look[4];
};

// The catalog's meshes on the GPU, built the first time a name is asked for. Instances come from one
// shared buffer, so each mesh part is one instanced draw however many objects show it.
class MeshLibrary {
 public:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::vector<MeshPart> parts;
    MeshRecipe::Kind kind = MeshRecipe::Kind::Static;
    float strandRadius = 0.0f;
    int strandSides = 0;
    int firstBucket = 0;     // where its parts' instance lists start in the renderer
    Vec3 boundCentre{0.0f};  // a sphere around every vertex, in the mesh's own space
    float boundRadius = 0.0f;
  };

  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // The mesh for `name`; an unknown name gets a small box and one log line.
  int Find(const std::string& name);
  const GpuMesh& Get(int id) const { return meshes_[static_cast<size_t>(id)]; }
  size_t Count() const { return meshes_.size(); }
  int BucketCount() const { return buckets_; }

  // Points the mesh's instance attributes at `offset` (in instances) of `instanceBuffer`.
  static void BindInstances(GLuint instanceBuffer, size_t offset);
  // Uploads geometry into a mesh's buffers: once for fixed meshes, every frame for strands.
  static void Upload(GpuMesh& mesh, const MeshData& data, GLenum usage);
  static void CreateBuffers(GpuMesh& mesh);
  static void BoundingSphere(const MeshData& data, Vec3& centre, float& radius);
  static void Release(GpuMesh& mesh);

 private:
  std::unordered_map<std::string, int> ids_;
  std::vector<GpuMesh> meshes_;
  int buckets_ = 0;
};

}  // namespace lumora
