#include "engine/audio/SoundSet.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/Log.h"
#include "engine/audio/Synth.h"

namespace rb {

namespace {
constexpr size_t kSynthThreads = 4;
}  // namespace

int AddRecipeClips(AudioDevice& device, const std::vector<SoundRecipe>& recipes, int sampleRate) {
  // The recipes do not depend on each other: a few threads share them out, and the clips are
  // added in the recipes' order once all are made (the start waits for the slowest share
  // rather than for the sum).
  std::vector<std::vector<float>> made(recipes.size());
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kSynthThreads);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < recipes.size(); i = next++) made[i] = Synthesize(recipes[i], sampleRate);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min(threads, recipes.size()); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  int added = 0;
  for (size_t i = 0; i < recipes.size(); ++i) {
    if (device.AddClip(recipes[i].name, std::move(made[i]), sampleRate).IsValid()) ++added;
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
