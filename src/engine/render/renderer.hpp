#pragma once
// The drawing system: pictures and meshes uploaded as plain data, the scene's
// render components, sky and fog, and the 2D overlay. Two implementations: GlRenderer
// draws with OpenGL; HeadlessRenderer draws nothing but keeps every component working.
// Components never call a graphics API; they register here while enabled.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.hpp"
#include "engine/media/image.hpp"
#include "engine/media/mesh_data.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/font.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/overlay.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

class Engine;
class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class BlobShadow;
class ParticleEffect;

// The enabled render components, in the order they were enabled.
class SceneLists {
 public:
  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> meshes;
  std::vector<SkinnedMeshRenderer*> skinned;
  std::vector<SpriteRenderer*> sprites;
  std::vector<BlobShadow*> shadows;
  std::vector<ParticleEffect*> particles;

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    for (T* p : list) {
      if (p == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }
};

struct MeshInfo {
  Vector3 center;  // of the bounding sphere, in mesh space
  float radius = 0;
  int vertexCount = 0;
  int triangleCount = 0;
  int boneCount = 0;  // highest bone a vertex names + 1; 0 when not skinned
};

class Renderer : public EngineSystem {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // The renderer of an engine, if one is installed.
  static Renderer* Of(const Engine& engine);
  Engine& engine() const { return engine_; }

  // Resources live as long as the renderer. Bad data gives a null handle and a log line.
  Texture AddTexture(const Image& image, const TextureOptions& options = {},
                     std::string_view name = {});
  // Replaces the pixels of a texture (same or another size).
  bool UpdateTexture(Texture texture, const Image& image);
  Texture FindTexture(std::string_view name) const;
  Mesh AddMesh(const MeshData& mesh, std::string_view name = {});
  Mesh FindMesh(std::string_view name) const;
  const MeshInfo* GetMeshInfo(Mesh mesh) const;
  int textureCount() const { return static_cast<int>(textureSizes_.size()); }
  // Pixels across and down; zero for a null or unknown texture.
  Vector2 TextureSize(Texture texture) const {
    return texture && texture.id <= textureSizes_.size() ? textureSizes_[texture.id - 1]
                                                         : Vector2{};
  }
  int meshCount() const { return static_cast<int>(meshInfos_.size()); }

  // Fonts by file, loaded once; null (logged) when the file is not a font.
  Font* LoadFont(const std::string& path);
  Font* DefaultFont() { return LoadFont(kDefaultFontPath); }
  // The atlas texture of a font, uploaded again whenever the font baked new glyphs.
  Texture FontTexture(Font& font);

  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  Overlay& overlay() { return overlay_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  SceneLists& scene() { return scene_; }
  const SceneLists& scene() const { return scene_; }

  // Ground height under a point, for blob shadows; without a probe each shadow uses its
  // own groundY. The probe may return nothing (no ground: the shadow hides).
  using GroundProbe = std::function<std::optional<float>(Vector3)>;
  void SetGroundProbe(GroundProbe probe) { groundProbe_ = std::move(probe); }
  const GroundProbe& groundProbe() const { return groundProbe_; }

  // The render level frames are drawn at, for the frame-rate corner; empty where no
  // level is chosen (headless, or a window drawn as it is).
  virtual std::string_view renderLevelName() const { return {}; }

  // Opens a web page in the system browser; the headless renderer only logs it.
  virtual void OpenURL(std::string_view url);

  // A new frame starts: last frame's overlay commands go.
  void ProcessInput() override;
  // Draws the overlay over the frame; the windowed runner calls it after each frame.
  virtual void Present() {}
  void OnComponentDestroyed(Component& component) override;
  const FrameStats& stats() const { return stats_; }

 protected:
  virtual void UploadTexture(uint32_t /*id*/, const Image& /*image*/,
                             const TextureOptions& /*options*/) {}
  virtual void UploadMesh(uint32_t /*id*/, const MeshData& /*mesh*/) {}
  void SetScreenSize(int width, int height);
  FrameStats stats_;

 private:
  Engine& engine_;
  RenderSettings settings_;
  Overlay overlay_;
  SceneLists scene_;
  GroundProbe groundProbe_;
  int screenWidth_ = 540, screenHeight_ = 960;
  std::vector<Vector2> textureSizes_;  // index id - 1
  std::vector<TextureOptions> textureOptions_;
  std::vector<MeshInfo> meshInfos_;  // index id - 1
  std::map<std::string, Texture, std::less<>> textureNames_;
  std::map<std::string, Mesh, std::less<>> meshNames_;
  struct FontEntry {
    std::unique_ptr<Font> font;
    Texture texture;
    uint32_t uploadedVersion = 0;
  };
  std::map<std::string, FontEntry, std::less<>> fonts_;
};

}  // namespace engine
