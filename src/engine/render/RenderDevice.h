// The window (or, headless, an offscreen surface) and its SDL renderer. Frames are drawn
// into an offscreen frame texture, shown when windowed, and kept until the next frame
// begins, so the last finished frame can always be saved or read back. Headless, the
// frame is the renderer's surface itself (a texture only after a resize).
#pragma once

#include <memory>
#include <string>

#include "core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rb {

struct RenderConfig {
  int width = 1280, height = 720;  // px; the window's starting size, or the headless frame
  bool headless = false;  // no video driver at all: SDL's software renderer on a surface
  bool fullscreen = false;
  std::string title = "Ragbrawl";
  bool vsync = true;
  bool antiAlias = true;  // smooth shape edges (costly in the software renderer)
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

class RenderDevice {
 public:
  // nullptr (and a log line) when the window or renderer cannot be made; the caller may
  // then fall back to headless.
  static std::unique_ptr<RenderDevice> Create(const RenderConfig& config);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Frame size in px. Windowed it follows the window (read at each BeginFrame).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Headless: the next frame has this size. Windowed: a hint, the window's size wins.
  void OnResize(int width, int height);

  void BeginFrame(Color clear);
  // Sends the frame to SDL and, windowed, shows it.
  void EndFrame();
  bool InFrame() const { return inFrame_; }

  // The last finished frame (called during a frame: what is drawn so far).
  bool ReadFrame(Image& out);
  bool SavePng(const std::string& path);

  // The window: full screen at the desktop's resolution or back; frames shown at the
  // display's refresh or at once; the refresh rate of its display (0 when unknown).
  // Headless there is no window: full screen is only remembered, the rest does nothing.
  bool SetFullscreen(bool on);
  bool IsFullscreen() const;
  void SetVSync(bool on);
  int DisplayRefreshRate() const;

  Canvas& GetCanvas() { return *canvas_; }
  bool IsHeadless() const { return headless_; }
  bool IsSoftware() const { return canvas_->IsSoftware(); }
  const std::string& RendererName() const { return rendererName_; }

 private:
  RenderDevice() = default;
  bool MakeFrameTarget(int w, int h);

  bool headless_ = true;
  bool ownsVideo_ = false, ownsTtf_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // null when the frame is surface_
  std::unique_ptr<Canvas> canvas_;
  std::string rendererName_;
  int width_ = 0, height_ = 0;
  int wantW_ = 0, wantH_ = 0;
  bool inFrame_ = false;
  bool fullscreen_ = false;  // headless: what was asked
};

}  // namespace rb
