// The toolkit's shapes, shared by its widgets and by screens that draw by hand: a card with
// its soft shadow, and a button face with the darker edge it sinks by. Sizes are screen px.
#pragma once

#include "core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Theme.h"

namespace rb {
class Canvas;
}

namespace rb::gui {

// `ps`: screen px per reference px (the theme's shadow is in reference px).
void DrawCard(Canvas& c, const RectF& r, float radius, Color fill, float ps, bool shadow, const Theme& theme);
// Draws the edge and the face over `r` (the whole footprint, edge included) and returns
// the face, where the button's content goes.
RectF DrawButtonFace(Canvas& c, const RectF& r, Color face, float radius, float depth, bool pressed, const Theme& theme);
// A colour a little lighter (k > 0) or darker (k < 0), alpha kept.
Color Tint(Color c, float k);

}  // namespace rb::gui
