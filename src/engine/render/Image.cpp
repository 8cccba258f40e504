#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "core/Log.h"

namespace rb {

bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    log::Error("render: cannot save '{}': the image is empty", path);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log::Error("render: cannot save '{}': {}", path, SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) log::Error("render: cannot save '{}': {}", path, IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool LoadPng(const std::string& path, Image& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    log::Error("render: cannot read '{}': {}", path, IMG_GetError());
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    log::Error("render: cannot convert '{}': {}", path, SDL_GetError());
    return false;
  }
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    std::memcpy(&out.pixels[static_cast<size_t>(y) * static_cast<size_t>(argb->w)],
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                static_cast<size_t>(argb->w) * 4);
  }
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace rb
