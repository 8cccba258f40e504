// The one look of every screen and pop-up: colours, corner radii, depths, text sizes and
// motion timings. Lengths are reference pixels (a 1280x720 screen; the toolkit scales them
// with the screen's height), times are real seconds.
#pragma once

#include "core/Math.h"

namespace rb::gui {

struct Theme {
  // Cards float over the live scene in the night-blue of the heads-up display.
  Color card = Color::Rgb255(0x1E, 0x22, 0x33, 228);  // about 89 % opaque
  Color cardInset = Color::Rgb255(52, 60, 90);        // wells inside a card: tracks, rows
  Color popupCard = Color::Rgb255(0x1E, 0x22, 0x33);  // a pop-up's card, solid: what is behind stays behind
  Color shadow = Color(0, 0, 0, 0.16f);               // each of the soft shadow's layers
  Color mask = Color(0, 0, 0, 0.45f);                 // over what is behind a pop-up: dims it to 55 %

  Color primary = Color::Rgb255(76, 200, 90);     // the one main action of a screen (Play, Fight, Buy)
  Color secondary = Color::Rgb255(74, 96, 150);   // other actions: the card's lighter blue
  Color text = Color::White();
  Color textQuiet = Color::Rgb255(178, 188, 214); // quiet text buttons, captions
  Color coin = Color::Rgb255(255, 196, 37);
  Color exp = Color::Rgb255(64, 160, 255);
  Color danger = Color::Rgb255(232, 72, 64);
  Color badge = Color::Rgb255(236, 56, 64);
  Color focusRing = Color::White();
  Color toggleOff = Color::Rgb255(70, 78, 104);

  float cardRadius = 24;        // 20-28 at 720p
  float shadowOffset = 6;       // the shadow sits this far below its card
  float shadowSpread = 4;       // and grows by this much on each side, in three soft layers
  float buttonRadius = 18;
  float buttonDepth = 4;        // the darker bottom edge a button sinks by when pressed
  float depthShade = 0.62f;     // the edge's brightness against the face
  float disabledAlpha = 0.4f;

  float textSize = 28;          // labels
  float minTextSize = 24;       // nothing smaller is authored for 720p
  float titleSize = 48;         // titles and countdowns (bold)
  float buttonTextSize = 32;

  float ringWidth = 3;          // the focus ring, white, eased in
  float ringGap = 5;            // between the ring and what it surrounds
  float ringTime = 0.14f;

  float showTime = 0.22f;       // screens and pop-ups enter in 0.18-0.3 s...
  float hideTime = 0.14f;       // ...and leave faster
  float showFromScale = 0.9f;
  float pressTime = 0.1f;       // a key press shows the button down this long
  float badgePulse = 1.6f;      // seconds per gentle pulse of a badge
};

// The theme every widget draws with.
const Theme& CurrentTheme();

}  // namespace rb::gui
