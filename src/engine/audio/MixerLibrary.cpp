#include "engine/audio/MixerLibrary.h"

#include "core/Log.h"
#include "core/SharedLibrary.h"

namespace rb::audio {

namespace {

MixerLibrary Load(bool& ok) {
  MixerLibrary m;
  ok = false;
  // Debian's and most desktops' name, then a plain build (Android).
  SharedLibrary lib({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
  if (!lib.Loaded()) {
    log::Warn("audio: the sound mixer library cannot be loaded ({}); running silent", lib.Why());
    return m;
  }
  lib.Bind("Mix_OpenAudio", m.OpenAudio)
      .Bind("Mix_CloseAudio", m.CloseAudio)
      .Bind("Mix_QuerySpec", m.QuerySpec)
      .Bind("Mix_AllocateChannels", m.AllocateChannels)
      .Bind("Mix_QuickLoad_RAW", m.QuickLoad_RAW)
      .Bind("Mix_FreeChunk", m.FreeChunk)
      .Bind("Mix_PlayChannelTimed", m.PlayChannelTimed)
      .Bind("Mix_HaltChannel", m.HaltChannel)
      .Bind("Mix_Playing", m.Playing)
      .Bind("Mix_Volume", m.Volume)
      .Bind("Mix_Pause", m.Pause)
      .Bind("Mix_Resume", m.Resume);
  if (!lib.AllBound()) {
    log::Warn("audio: the sound mixer library has no {}; running silent", lib.Missing());
    lib.Close();
    return m;
  }
  ok = true;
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
