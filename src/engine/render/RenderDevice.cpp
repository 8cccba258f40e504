/*
 * Owns the window, the SDL renderer and the frame that the canvas draws into, and carries each
 * frame from clearing to display. A windowed device draws into a texture that EndFrame copies to
 * the window; a headless one draws into its own memory surface while the sizes match. Size changes
 * are only noted as a wanted size, and BeginFrame rebuilds the frame before any drawing. ReadFrame
 * copies the frame to an Image and puts the canvas's render target back afterwards.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string_view>

#include "core/Log.h"

namespace rb {

namespace {
// A GL driver that rasterises on the processor (Mesa's llvmpipe and softpipe: a machine or a
// virtual screen without a graphics card) spends many cores on what SDL's own software
// renderer does on one.
bool DrawsGlOnTheProcessor(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  // The rfind from position 0 is a test for a prefix, so names such as "opengles2" count as OpenGL
  // too.
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  // The function is fetched at run time through SDL, so the program needs no direct link to
  // OpenGL. It needs a current GL context, which is why a renderer must exist before this check.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"}) {
    if (n.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

// The hint has to be set before the renderer is created, and it stays set for the rest of the
// process. The result may be null, which Create checks.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // The window's pixels go straight to the display, not through a GL texture on top.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}
}  // namespace

// Returns null on failure. The device is held by a unique_ptr from the start, so an early return
// runs the destructor, which releases just the parts that were made.
std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderConfig& config) {
  const int w = std::clamp(config.width, 1, 8192), h = std::clamp(config.height, 1, 8192);
  if (w != config.width || h != config.height) {
    log::Warn("render: frame size {}x{} is out of range; using {}x{}", config.width, config.height, w, h);
  }
  std::unique_ptr<RenderDevice> d(new RenderDevice());
  d->headless_ = config.headless;
  d->wantW_ = w;
  d->wantH_ = h;

  d->fullscreen_ = config.fullscreen;
  if (config.headless) {
    // Frames are drawn straight into the renderer's own surface, so the canvas can fill
    // triangles into its pixels between SDL's copies.
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    d->renderer_ = d->surface_ ? SDL_CreateSoftwareRenderer(d->surface_) : nullptr;
    if (!d->renderer_) {
      log::Error("render: cannot make the headless renderer: {}", SDL_GetError());
      return nullptr;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::Error("render: no video: {}", SDL_GetError());
      return nullptr;
    }
    // Recorded as soon as the start succeeds, so that every later failure also shuts the video
    // subsystem down.
    d->ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!d->window_) {
      log::Error("render: cannot open a {}x{} window: {}", w, h, SDL_GetError());
      return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (config.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, rflags);
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // the player's own choice stays
    if (d->renderer_ && !(chosen && *chosen) && DrawsGlOnTheProcessor(d->renderer_)) {
      log::Info("render: OpenGL is drawn on the processor here; the software renderer is cheaper");
      // SDL allows one renderer per window, so the first must go before the software one can be
      // created.
      SDL_DestroyRenderer(d->renderer_);
      d->renderer_ = SoftwareRenderer(d->window_);
    } else if (!d->renderer_) {
      log::Warn("render: no accelerated renderer ({}); using the software one", SDL_GetError());
      d->renderer_ = SoftwareRenderer(d->window_);
    }
    if (!d->renderer_) {
      log::Error("render: cannot make a renderer for the window: {}", SDL_GetError());
      return nullptr;
    }
    // With high-DPI windows the output can have more pixels than the size asked for: a 1280x720
    // window at scale 2 gives 2560x1440. The frame is made at the pixel size.
    SDL_GetRendererOutputSize(d->renderer_, &d->wantW_, &d->wantH_);
  }

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(d->renderer_, &info);
  d->rendererName_ = info.name ? info.name : "";
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || d->rendererName_ == "software";

  // A failure here is not fatal: the device still works without texts, and the flag keeps the
  // destructor from closing what did not start.
  if (TTF_Init() == 0) {
    d->ownsTtf_ = true;
  } else {
    log::Error("render: SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
  }
  // The canvas needs the renderer, and MakeFrameTarget hands its result to the canvas, so this
  // line must stay between the two.
  d->canvas_.reset(new Canvas(d->renderer_, software, config.antiAlias, config.fontDir));
  if (!d->MakeFrameTarget(d->wantW_, d->wantH_)) return nullptr;
  log::Info("render: {} renderer, {}x{}{}", d->rendererName_, d->width_, d->height_, d->headless_ ? ", headless" : "");
  return d;
}

// Things go in reverse order of dependence: the frame texture belongs to the renderer, and the
// renderer draws into the surface or window, so those outlive it. The libraries close last.
RenderDevice::~RenderDevice() {
  canvas_.reset();  // textures and fonts go before the renderer
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsTtf_) TTF_Quit();
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Makes a frame of the given size and tells the canvas about it. On failure the old frame and its
// size stay in use.
bool RenderDevice::MakeFrameTarget(int w, int h) {
  if (headless_ && surface_ && surface_->w == w && surface_->h == h) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;  // the renderer's own surface is the frame
    width_ = w;
    height_ = h;
    canvas_->SetFrameTarget(nullptr, w, h, surface_);
    return true;
  }
  // Windowed, or headless at a size other than the surface's (the renderer cannot change
  // surfaces): an offscreen frame texture.
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  // The new texture is made before the old one is destroyed, so a failure still leaves something
  // to draw into. The stored size is unchanged too, so the next BeginFrame tries again.
  if (!tex) {
    log::Error("render: cannot make a {}x{} frame: {}", w, h, SDL_GetError());
    return false;
  }
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = tex;
  width_ = w;
  height_ = h;
  canvas_->SetFrameTarget(frame_, w, h);
  return true;
}

void RenderDevice::OnResize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    log::Warn("render: ignoring resize to {}x{}", width, height);
    return;
  }
  // Only a headless device takes the size from here, and it applies from the next BeginFrame. A
  // windowed one asks the renderer at that point instead.
  if (headless_) {
    wantW_ = width;
    wantH_ = height;
  }
}

void RenderDevice::BeginFrame(Color clear) {
  if (inFrame_) {
    log::Warn("render: BeginFrame twice; ending the open frame first");
    EndFrame();
  }
  if (!headless_) {
    // The window's own size: with a render target set, SDL answers the target's size, so
    // the frame would never follow a resize and would be stretched over the new window.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &wantW_, &wantH_);
  }
  // A size of zero keeps the old frame, since no texture can be made for it.
  if ((wantW_ != width_ || wantH_ != height_) && wantW_ > 0 && wantH_ > 0) MakeFrameTarget(wantW_, wantH_);
  canvas_->BeginFrame(clear);
  inFrame_ = true;
}

void RenderDevice::EndFrame() {
  if (!inFrame_) {
    log::Warn("render: EndFrame without BeginFrame");
    return;
  }
  canvas_->EndFrame();
  if (!headless_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    // A clip rectangle left on the window would crop the copied frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending the frame replaces the window's pixels, whatever alpha the drawing left in
    // it.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // The frame becomes the target again so that ReadFrame also works after the frame has ended;
    // it reads whatever target is set unless a layer is active.
    SDL_SetRenderTarget(renderer_, frame_);
  } else {
    // SDL may hold drawing commands back in a batch. Flushing puts them into the surface's pixels.
    SDL_RenderFlush(renderer_);
  }
  inFrame_ = false;
}

// Can be called in the middle of a frame. Drawing held by the canvas is flushed first, so that it
// is part of the picture and lands in the target it was meant for.
bool RenderDevice::ReadFrame(Image& out) {
  canvas_->Flush();
  const bool layer = canvas_->activeLayer_ != 0;
  if (layer) SDL_SetRenderTarget(renderer_, frame_);
  if (canvas_->pendingClear_) {  // nothing drawn into the frame yet: it reads as cleared
    const Color c = canvas_->clearColor_;
    SDL_SetRenderDrawColor(renderer_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderClear(renderer_);
    // The clear has now been carried out, so the canvas must not repeat it over later drawing.
    canvas_->pendingClear_ = false;
  }
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), width_ * 4);
  if (layer) {
    Canvas::Layer* l = canvas_->FindLayer(canvas_->activeLayer_);
    // Later drawing must go on in the layer that was active, so the target is restored before the
    // result is checked. The clip is applied again because SDL does not carry it over to another
    // target.
    SDL_SetRenderTarget(renderer_, l ? l->texture : frame_);
    canvas_->ApplyClip();
  }
  if (rc != 0) {
    log::Error("render: cannot read the frame back: {}", SDL_GetError());
    out = {};
    return false;
  }
  return true;
}

// Without a window the choice is only remembered, so that IsFullscreen can report it. With a
// window SDL's own flags are the record.
bool RenderDevice::SetFullscreen(bool on) {
  if (!window_) {
    fullscreen_ = on;
    return true;
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warn("render: cannot switch the window {} full screen: {}", on ? "to" : "from", SDL_GetError());
    return false;
  }
  return true;
}

bool RenderDevice::IsFullscreen() const {
  if (!window_) return fullscreen_;
  // The desktop full-screen flag includes this bit, so the test covers the mode that SetFullscreen
  // uses.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderDevice::SetVSync(bool on) {
  if (window_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
    log::Info("render: the {} renderer keeps its vertical sync ({})", rendererName_, SDL_GetError());
  }
}

// Returns 0 when the rate is not known: without a window, when a query fails, or when SDL itself
// reports 0.
int RenderDevice::DisplayRefreshRate() const {
  if (!window_) return 0;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool RenderDevice::SavePng(const std::string& path) {
  Image img;
  if (!ReadFrame(img)) return false;
  // The namespace is needed because the member of the same name hides the free function.
  return rb::SavePng(img, path);
}

}  // namespace rb
