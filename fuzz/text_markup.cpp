// On-screen texts with colour markup: "[RRGGBB]" switches the colour, "[-]" returns,
// "\n" breaks the line, anything else is printed. Any text (names, remote texts, numbers
// spliced into authored lines) is split, measured and drawn without failing, at any size,
// weight, alignment and outline; the runs hold exactly the text without its codes.
//
// Input: four bytes of style (size, weight and alignment, outline, alpha), then the text.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextMarkup.h"

using namespace rb;

namespace {
std::unique_ptr<RenderDevice> gDevice;
std::vector<TextRun> gRuns;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  RenderConfig cfg;
  cfg.headless = true;
  cfg.width = 320;
  cfg.height = 180;
  gDevice = RenderDevice::Create(cfg);
  if (!gDevice) fuzz::Broken("no headless render device");
  gDevice->GetCanvas().SetTextCacheLifetime(0);  // every input starts with an empty cache
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string_view markup = fuzz::AsText(data + 4, size - 4);

  ParseMarkup(markup, Color::White(), gRuns);
  std::string joined;
  const int lines = LineCount(markup);
  for (const TextRun& r : gRuns) {
    RB_FUZZ_CHECK(!r.text.empty() && r.text.find('\n') == std::string_view::npos, std::string(markup));
    RB_FUZZ_CHECK(r.line >= 0 && r.line < lines, std::string(markup));
    joined.append(r.text);
  }
  std::string stripped = StripMarkup(markup);
  std::erase(stripped, '\n');
  RB_FUZZ_CHECK(joined == stripped, std::string(markup));

  TextStyle style;
  // Sizes from a sliver to far beyond the largest font bucket, and a few that are no size.
  const float sizes[] = {0.0f, -4.0f, 0.4f, 0.6f, 600.0f, 1e9f};
  style.size = data[0] < 250 ? 1.0f + static_cast<float>(data[0]) * 1.5f : sizes[data[0] - 250];
  style.bold = data[1] & 1;
  style.h = static_cast<Align>((data[1] >> 1) % 3);
  style.v = static_cast<Align>((data[1] >> 3) % 3);
  style.outline = Color(0, 0, 0, 1);
  style.outlineWidth = static_cast<float>(data[2]) / 8.0f;
  style.color = Color(1, 0.8f, 0.2f, static_cast<float>(data[3]) / 255.0f);

  Canvas& canvas = gDevice->GetCanvas();
  gDevice->BeginFrame(Color::Black());
  const Vec2 box = canvas.MeasureText(markup, style);
  RB_FUZZ_CHECK(std::isfinite(box.x) && std::isfinite(box.y) && box.x >= 0 && box.y >= 0, std::string(markup));
  canvas.Text(markup, {160, 90}, style);
  gDevice->EndFrame();
  return 0;
}
