#include "engine/audio/SoundSet.h"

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
  const int added = AddRecipeClips(device, LoadRecipes(folder));
  log::Info("sounds: {} clips made from {}", added, folder);
  return added;
}

}  // namespace rb
