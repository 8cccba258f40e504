// Small drawing and touch helpers shared by the services' own screens (connection error,
// update notice, notice panel, promotion cards): a dimmed backdrop, a rounded panel and a
// button with a darker bottom edge, laid out in screen pixels.
#pragma once

#include <string_view>

#include "core/Math.h"
#include "engine/render/Canvas.h"

namespace rb::overlay {

// The current screen size: the render device's, else 1280x720 (headless tests).
Vec2 ScreenSize();
// A centred panel of the given size, scaled down to fit small screens.
RectF CenteredPanel(Vec2 screen, float w, float h);
void Dim(Canvas& c, Vec2 screen, float alpha);
void Panel(Canvas& c, const RectF& r, Color fill, float alpha = 1);
void Button(Canvas& c, const RectF& r, Color fill, std::string_view label, float alpha = 1);
// A dimmed screen with a centred notice: a bold title and a body text; returns the panel.
RectF Notice(Canvas& c, Vec2 screen, float dim, Vec2 size, std::string_view title, std::string_view body, float bodyY);
// A pointer went down inside `r` this frame.
bool Tapped(const RectF& r);
// Any pointer went down this frame.
bool AnyTap();

constexpr Color kPanel = Color::Rgb255(36, 42, 56);
constexpr Color kAccent = Color::Rgb255(255, 196, 0);
constexpr Color kGreen = Color::Rgb255(64, 180, 96);
constexpr Color kRed = Color::Rgb255(214, 64, 64);

}  // namespace rb::overlay
