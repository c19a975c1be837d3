#pragma once
// The OpenGL 3.3 core renderer. It draws into whatever GL context is current when it is
// made (the windowed runner's window, or a hidden one in tests and benchmarks), at that
// window's drawable size.
#include <memory>
#include <optional>

#include "engine/media/image.hpp"
#include "engine/render/render_quality.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class GlRenderer : public Renderer {
 public:
  // Null, with a log line, when the context lacks what the renderer needs.
  static std::unique_ptr<GlRenderer> Create(Engine& engine);
  ~GlRenderer() override;

  void ProcessInput() override;
  void Render() override;
  void Present() override;
  void OpenURL(std::string_view url) override;

  // The finished frame (call after Present), top row first.
  Image ReadPixels() const;
  const DrawList& lastDrawList() const { return drawList_; }
  // How many times a texture's mipmaps were made: once per upload of a mipmapped one.
  int MipmapBuilds(Texture texture) const;

  // From the next frame on the world is drawn at this level (offscreen where the level
  // needs it, stretched over the window); with none, straight into the window's own
  // framebuffer with whatever samples it has.
  void SetRenderLevel(std::optional<RenderLevel> level) { level_ = level; }
  const std::optional<RenderLevel>& renderLevel() const { return level_; }
  std::string_view renderLevelName() const override;
  // The smooth-edge samples an offscreen picture that asks for `asked` really has.
  int GrantedSamples(int asked);

 protected:
  void UploadTexture(uint32_t id, const Image& image, const TextureOptions& options) override;
  void UploadMesh(uint32_t id, const MeshData& mesh) override;

 private:
  explicit GlRenderer(Engine& engine);
  bool Init();
  void DrawScene();
  void DrawSky();
  void DrawMeshes();
  void DrawSkinned();
  void DrawShadows();
  void DrawSprites();
  void DrawParticles();

  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  DrawList drawList_;
  OverlayGeometry overlayGeometry_;
  std::optional<RenderLevel> level_;
};

// Writes a picture as PNG; false, with a log line, when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);

}  // namespace engine
