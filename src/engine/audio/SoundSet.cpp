#include "engine/audio/SoundSet.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/audio/Synth.h"

namespace rb {

int AddRecipeClips(AudioDevice& device, const std::vector<SoundRecipe>& recipes, int sampleRate) {
  int added = 0;
  for (const SoundRecipe& r : recipes) {
    if (device.AddClip(r.name, Synthesize(r, sampleRate), sampleRate).IsValid()) ++added;
  }
  return added;
}

int LoadSoundSet(AudioDevice& device, const std::string& folder) {
  std::vector<SoundRecipe> recipes = LoadRecipes(folder);
  if (device.IsSilent()) {
    // Nothing will be heard: the clips keep their names and lengths only, and the start waits
    // neither for the synthesizer nor for megabytes of zeros.
    int added = 0;
    for (const SoundRecipe& r : recipes) {
      if (device.AddSilentClip(r.name, std::max(r.duration, 1.0f / AudioDevice::kOutputRate)).IsValid()) ++added;
    }
    log::Info("sounds: {} silent clips from {}", added, folder);
    return added;
  }
  const int added = AddRecipeClips(device, recipes);
  log::Info("sounds: {} clips made from {}", added, folder);
  return added;
}

}  // namespace rb
