// Handles and small parameter records of the sound engine. Handles are plain values: an
// invalid or stale handle is ignored by every operation, so game code never has to check
// whether a sound is still around before touching it.
#pragma once

#include <cstdint>

namespace rb {

struct ClipId {
  int32_t index = -1;
  bool IsValid() const { return index >= 0; }
  bool operator==(const ClipId&) const = default;
};

struct GroupId {
  int32_t index = -1;
  bool IsValid() const { return index >= 0; }
  bool operator==(const GroupId&) const = default;
};

// A voice slot plus the generation it was handed out with; once the slot is reused the old
// handle no longer matches and is ignored.
struct VoiceId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct PlayParams {
  float volume = 1.0f;  // linear, 0..1 (the group chain multiplies it)
  float pitch = 1.0f;   // playback speed; 2 is an octave up and half as long
  bool loop = false;
  GroupId group = {};   // invalid: the voice belongs to no group
  bool ignorePause = false;  // keeps playing through PauseAll(true) (menu sounds over a paused fight)
};

}  // namespace rb
