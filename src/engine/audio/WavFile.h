// Writes a clip as a 16-bit mono WAV, to look at (or listen to) a synthesized sound outside
// the game.
#pragma once

#include <span>
#include <string>

namespace rb::audio {

// False (with a log line) when the file cannot be written.
bool WriteWav(const std::string& path, std::span<const float> mono, int sampleRate);

}  // namespace rb::audio
