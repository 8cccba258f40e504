// SDL2_mixer, loaded when a sound device really opens. A silent run (headless, the tests,
// the simulations, a player who turned sound off) never maps the mixer nor the dozens of
// codec libraries it brings with it, which would cost start-up time for nothing.
// Private to the audio folder.
#pragma once

#include <SDL_mixer.h>

namespace rb::audio {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
};

// The mixer's calls, loaded on the first call and kept for the run; null (with one log line
// saying why) when the library or one of its calls cannot be found.
const MixerLibrary* LoadMixerLibrary();

}  // namespace rb::audio
