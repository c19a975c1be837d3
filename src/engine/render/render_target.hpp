#pragma once
// Where the GL renderer draws the world at a render level: an offscreen framebuffer with
// the level's smooth-edge samples at its share of the window's size, resolved and
// stretched onto the window's own framebuffer afterwards. A level with neither draws
// straight into the window. Only the GL renderer's own files include this header.
#include "engine/render/gl_objects.hpp"
#include "engine/render/render_quality.hpp"

namespace engine::gl {

class RenderTarget {
 public:
  // Binds what the world is drawn into for a window of width x height and returns the
  // size drawn at. A framebuffer the driver refuses is logged once and the window is
  // drawn into instead.
  struct Size {
    int width = 0, height = 0;
  };
  Size Begin(const RenderLevel& level, int width, int height);
  // Copies the world onto the window and binds the window's framebuffer again.
  void Finish(int width, int height);
  // The samples the driver gives a framebuffer that asks for `asked` (a driver may round
  // up: Mesa's software one has 4 or none).
  int GrantedSamples(int asked);

 private:
  struct Surface {
    Framebuffer fbo;
    Renderbuffer color, depth;
    int width = 0, height = 0, samples = -1;
    // Storage for that size and samples (kept when it already fits); false when the
    // driver calls the framebuffer incomplete.
    bool Fit(int w, int h, int s, bool withDepth);
    void Release();
  };

  Surface world_, resolved_;
  bool offscreen_ = false;
  bool refused_ = false;
  int maxSamples_ = -1;
  int MaxSamples();
};

}  // namespace engine::gl
