// Text for the canvas: DejaVu fonts through SDL2_ttf, one white texture per run of text
// (tinted when drawn), rasterised at the whole pixel size it is drawn at and cached per
// text, size and weight, dropped when unused for a while.
// Used by Canvas; draws through the renderer it is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextMarkup.h"
#include "engine/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace rb {

class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, std::string fontDir);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws at `pos` (px) with every alpha multiplied by `alpha`; returns the texture copies made.
  // `frame`: the headless frame's surface when that is the target; unscaled texts are then
  // blended straight into it. `touched` (optional) gets the rectangle the copies cover (px).
  int Draw(std::string_view markup, Vec2 pos, const TextStyle& style, float alpha, SDL_Surface* frame = nullptr,
           RectF* touched = nullptr);
  // Width and height (px) of the block Draw would cover, outline excluded.
  Vec2 Measure(std::string_view markup, const TextStyle& style);

  // Drops textures unused for `lifetime` seconds; call once a frame.
  void Evict();
  void SetLifetime(float seconds) { lifetime_ = seconds; }
  size_t CachedCount() const { return entries_.size(); }
  void Clear();

 private:
  struct Entry {
    std::string text;
    int size = 0, outline = 0;
    bool bold = false;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // ARGB, w x h, when the renderer is headless
    double lastUsed = 0;
  };
  struct Layout {
    float scale = 1, lineSkip = 0, height = 0;
    int fontSize = 0, outlinePx = 0;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    int size = 0;  // px it is set to now
  };

  bool Prepare(const TextStyle& style, Layout& out);
  TTF_Font* Font(int size, bool bold, int outline);
  Entry* Get(std::string_view text, const Layout& l, bool bold, bool outline);
  int RunWidth(std::string_view text, const Layout& l, bool bold);
  static double Now();

  SDL_Renderer* renderer_;
  bool keepPixels_ = false;  // set once a headless frame has been drawn into
  std::string fontDir_;
  std::unordered_map<uint32_t, OpenFont> fonts_;  // by weight and outline
  std::unordered_map<uint32_t, std::pair<int, int>> metrics_;  // by size and weight: line skip, height
  std::unordered_map<uint64_t, Entry> entries_;
  std::vector<TextRun> runs_;
  std::vector<float> lineWidths_;
  std::string scratch_;
  float lifetime_ = 3.0f;
  bool reportedMissing_[2] = {false, false};
};

}  // namespace rb
