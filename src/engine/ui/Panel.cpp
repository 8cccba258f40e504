/*
 * Draws a rounded card with theme defaults and marks itself solid, so hit testing stops at it.
 */
#include "engine/ui/Panel.h"

#include "engine/ui/Paint.h"

namespace rb::gui {

Panel::Panel(std::string n) : Widget(std::move(n)), color(CurrentTheme().card), radius(CurrentTheme().cardRadius) {
  solid = true;
}

void Panel::Draw(DrawContext& ctx) {
  DrawCard(ctx.canvas, rect(), radius * pixelScale(), color, pixelScale(), shadow, ctx.theme);
}

}  // namespace rb::gui
