/*
 * Renders the world into cached renderbuffer storage and then blits it to framebuffer 0. Begin
 * picks size and samples, refits the surfaces and leaves the framebuffer to draw into bound;
 * Finish must follow once the world is drawn, with the same window size. Between them, offscreen_
 * says whether there is anything to copy and resolved_ whether a resolve comes first. Both need a
 * current GL context.
 */
#include "engine/render/render_target.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::gl {

#ifdef __EMSCRIPTEN__
constexpr bool kWindowFormatMayDiffer = true;
#else
constexpr bool kWindowFormatMayDiffer = false;
#endif

// Reallocates only when size, samples or the presence of depth changes, so a steady level costs no
// GL calls here. Otherwise it leaves this surface's framebuffer bound.
bool RenderTarget::Surface::Fit(int w, int h, int s, bool withDepth) {
  if (fbo && width == w && height == h && samples == s && static_cast<bool>(depth) == withDepth) {
    return true;
  }
  Release();
  fbo = Framebuffer::Make();
  color = Renderbuffer::Make();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo.id());
  glBindRenderbuffer(GL_RENDERBUFFER, color.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.id());
  if (withDepth) {
    depth = Renderbuffer::Make();
    glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.id());
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Recorded even when the check below fails, so a repeated call would take the early return;
  // Begin prevents that by releasing the surface and setting refused_.
  width = w, height = h, samples = s;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::Surface::Release() {
  fbo.Reset();
  color.Reset();
  depth.Reset();
  width = height = 0;
  samples = -1;
}

int RenderTarget::MaxSamples() {
  if (maxSamples_ < 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  return std::max(0, maxSamples_);
}

// Allocates a 1x1 renderbuffer with the clamped count and reads back what the driver chose.
int RenderTarget::GrantedSamples(int asked) {
  asked = std::clamp(asked, 0, MaxSamples());
  if (asked == 0) return 0;
  Renderbuffer probe = Renderbuffer::Make();
  glBindRenderbuffer(GL_RENDERBUFFER, probe.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, asked, GL_RGBA8, 1, 1);
  GLint granted = 0;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return granted;
}

RenderTarget::Size RenderTarget::Begin(const RenderLevel& level, int width, int height) {
  const int samples = std::clamp(level.samples, 0, MaxSamples());
  const float scale = std::clamp(level.scale, 0.1f, 1.0f);
  // A 540x960 window at scale 0.75 gives 405x720; the floor of 1 keeps the storage from being
  // empty.
  Size size{std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
  offscreen_ = !refused_ && (samples > 0 || size.width != width || size.height != height);
  if (offscreen_) {
    bool ok = world_.Fit(size.width, size.height, samples, true);
    // A stretched multisampled picture is resolved at its own size first; so is every
    // multisampled one where the window's format may differ from ours (WebGL's canvas has
    // no alpha), which a multisampled blit refuses.
    const bool stretched = size.width != width || size.height != height;
    if (ok && samples > 0 && (stretched || kWindowFormatMayDiffer)) {
      ok = resolved_.Fit(size.width, size.height, 0, false);
    } else {
      // Finish takes a live resolved_.fbo as the sign to resolve, so a leftover one would add a
      // needless pass.
      resolved_.Release();
    }
    if (!ok) {
      Log("render level \"", level.name, "\": the driver refuses the offscreen framebuffer; ",
          "drawing into the window");
      // Stays set for this object's lifetime, so later frames neither retry nor log again.
      refused_ = true;
      offscreen_ = false;
    }
  }
  if (!offscreen_) {
    world_.Release();
    resolved_.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {width, height};
  }
  // Needed even after a fresh Fit, since fitting resolved_ leaves that one bound.
  glBindFramebuffer(GL_FRAMEBUFFER, world_.fbo.id());
  return size;
}

void RenderTarget::Finish(int width, int height) {
  if (!offscreen_) return;
  // The scissor box would clip the blits; the test stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  GLuint from = world_.fbo.id();
  if (resolved_.fbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo.id());
    glBlitFramebuffer(0, 0, world_.width, world_.height, 0, 0, world_.width, world_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolved_.fbo.id();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool stretched = world_.width != width || world_.height != height;
  glBlitFramebuffer(0, 0, world_.width, world_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    stretched ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
