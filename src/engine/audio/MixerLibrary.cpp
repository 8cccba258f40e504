#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <string>

#include "core/Log.h"

namespace rb::audio {

namespace {

// The names the library goes by: Debian and most desktops, then a plain build (Android).
constexpr const char* kNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  if (!out) missing = name;
  return out != nullptr;
}

MixerLibrary Load(bool& ok) {
  MixerLibrary m;
  void* lib = nullptr;
  for (const char* name : kNames) {
    if ((lib = SDL_LoadObject(name))) break;
  }
  if (!lib) {
    log::Warn("audio: the sound mixer library cannot be loaded ({}); running silent", SDL_GetError());
    ok = false;
    return m;
  }
  std::string missing;
  ok = Find(lib, "Mix_OpenAudio", m.OpenAudio, missing) && Find(lib, "Mix_CloseAudio", m.CloseAudio, missing) &&
       Find(lib, "Mix_QuerySpec", m.QuerySpec, missing) &&
       Find(lib, "Mix_AllocateChannels", m.AllocateChannels, missing) &&
       Find(lib, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, missing) && Find(lib, "Mix_FreeChunk", m.FreeChunk, missing) &&
       Find(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed, missing) &&
       Find(lib, "Mix_HaltChannel", m.HaltChannel, missing) && Find(lib, "Mix_Playing", m.Playing, missing) &&
       Find(lib, "Mix_Volume", m.Volume, missing) && Find(lib, "Mix_Pause", m.Pause, missing) &&
       Find(lib, "Mix_Resume", m.Resume, missing);
  if (!ok) {
    log::Warn("audio: the sound mixer library has no {}; running silent", missing);
    SDL_UnloadObject(lib);
  }
  // Kept loaded for the rest of the run: chunks and channels live in it.
  return m;
}

}  // namespace

const MixerLibrary* LoadMixerLibrary() {
  static bool ok = false;
  static const MixerLibrary library = Load(ok);
  return ok ? &library : nullptr;
}

}  // namespace rb::audio
