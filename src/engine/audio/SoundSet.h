// Turns the authored recipes into clips of a device at start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundRecipe.h"

namespace rb {

// Synthesizes each recipe and adds it as a clip under the recipe's name; returns how many
// were added.
int AddRecipeClips(AudioDevice& device, const std::vector<SoundRecipe>& recipes,
                   int sampleRate = AudioDevice::kOutputRate);

// LoadRecipes(folder) and AddRecipeClips in one (the game passes RB_CONTENT_DIR "/sounds").
int LoadSoundSet(AudioDevice& device, const std::string& folder);

}  // namespace rb
