/*
 * Turns mesh recipes into vertex arrays and buffers and keeps them by id, the position in meshes_.
 * Find builds a mesh on its first request: CreateBuffers records the vertex layout, Upload fills
 * the buffers and BoundingSphere measures the shape. Instance attributes are enabled there but get
 * their pointers from BindInstances, which has to run with the mesh's vertex array bound before an
 * instanced draw.
 */
#include "platform/gl/MeshLibrary.h"

#include <algorithm>
#include <cstddef>

#include "engine/Log.h"

namespace lumora {
namespace {

void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

}  // namespace

MeshLibrary::~MeshLibrary() {
  // Deleting GL objects needs the context they were made in to be current still.
  for (GpuMesh& m : meshes_) Release(m);
}

void MeshLibrary::Release(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
  if (mesh.indices) glDeleteBuffers(1, &mesh.indices);
  // Zeroed handles make a second Release of the same mesh do nothing.
  mesh.vao = mesh.vertices = mesh.indices = 0;
}

void MeshLibrary::CreateBuffers(GpuMesh& mesh) {
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glGenBuffers(1, &mesh.indices);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, color)));
  // Locations 4 to 9 advance once per instance instead of once per vertex.
  for (GLuint location = 4; location <= 9; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // The vertex array remembers this element buffer binding, which is why Upload can fill the index
  // buffer after binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBindVertexArray(0);
}

void MeshLibrary::BoundingSphere(const MeshData& data, Vec3& centre, float& radius) {
  if (data.vertices.empty()) {
    centre = Vec3(0.0f);
    radius = 0.0f;
    return;
  }
  Vec3 low(data.vertices.front().position), high(low);
  for (const MeshVertex& v : data.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  // The middle of the bounding box, not the smallest sphere's centre; the radius then reaches the
  // farthest vertex, so the sphere still holds them all.
  centre = (low + high) * 0.5f;
  float farthest = 0.0f;
  for (const MeshVertex& v : data.vertices) farthest = std::max(farthest, glm::distance(centre, v.position));
  radius = farthest;
}

void MeshLibrary::Upload(GpuMesh& mesh, const MeshData& data, GLenum usage) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), usage);
  glBindVertexArray(0);
  mesh.parts = data.parts;
}

void MeshLibrary::BindInstances(GLuint instanceBuffer, size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // An instance is 24 floats, 96 bytes: at offset 10 the base is 960, and the matrix's third
  // column starts at 960 + 32 = 992.
  const size_t base = offset * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(MeshInstance, look)));
}

int MeshLibrary::Find(const std::string& name) {
  if (const auto it = ids_.find(name); it != ids_.end()) return it->second;
  MeshRecipe recipe = BuildMesh(name);
  if (!recipe.known) Log::Info("renderer: no mesh named \"" + name + "\"; drawing a small box");
  GpuMesh mesh;
  mesh.kind = recipe.kind;
  mesh.strandRadius = recipe.strandRadius;
  mesh.strandSides = recipe.strandSides;
  // A strand gets no buffers here, so its handles stay 0.
  if (recipe.kind == MeshRecipe::Kind::Static) {
    CreateBuffers(mesh);
    Upload(mesh, recipe.data, GL_STATIC_DRAW);
    BoundingSphere(recipe.data, mesh.boundCentre, mesh.boundRadius);
  }
  // Buckets are numbered across meshes: after meshes of 2 and 3 parts, the next one starts at 5.
  mesh.firstBucket = buckets_;
  buckets_ += static_cast<int>(mesh.parts.size());
  const int id = static_cast<int>(meshes_.size());
  // This may move the stored meshes, so a reference from Get must not be held across a Find that
  // adds one.
  meshes_.push_back(std::move(mesh));
  ids_.emplace(name, id);
  return id;
}

}  // namespace lumora
