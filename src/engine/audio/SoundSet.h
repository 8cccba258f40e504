// Turns the authored recipes into clips of a device at start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundRecipe.h"

namespace rb {

// Adds a clip under each recipe's name, with the recipe's length at once; a few worker
// threads synthesize them (and convert them to the device's frames) while the game starts,
// and the device takes the samples in as they are ready (clips played before then are not
// heard). Returns how many clips were added.
int AddRecipeClips(AudioDevice& device, const std::vector<SoundRecipe>& recipes,
                   int sampleRate = AudioDevice::kOutputRate);

// LoadRecipes(folder), then the clips: on a silent device names and lengths only, nothing
// synthesized; on one that is heard, AddRecipeClips. (The game passes its content folder's
// "sounds".)
int LoadSoundSet(AudioDevice& device, const std::string& folder);

}  // namespace rb
