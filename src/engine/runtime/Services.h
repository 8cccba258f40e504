// The platform services of the running program, for game code that plays sounds, reads
// controls or looks up sprites. Headless runs and tests have them too (silent sound,
// injected input).
#pragma once

namespace rb {

class AudioDevice;
class MusicLibrary;
class Input;
class SpriteLibrary;
class RenderDevice;
class WindowControl;

struct Services {
  AudioDevice* audio = nullptr;
  MusicLibrary* music = nullptr;  // the tracks, synthesized when first played
  Input* input = nullptr;
  SpriteLibrary* sprites = nullptr;
  RenderDevice* render = nullptr;  // null when nothing is drawn
  WindowControl* window = nullptr;  // full screen, frame cap; null in tests without a program
  bool headless = true;

  static Services& Get();
};

}  // namespace rb
