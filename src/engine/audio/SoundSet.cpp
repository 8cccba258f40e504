#include "engine/audio/SoundSet.h"

#include <algorithm>
#include <future>
#include <thread>
#include <utility>

#include "core/Log.h"
#include "engine/audio/Resample.h"
#include "engine/audio/Synth.h"

namespace rb {

namespace {
constexpr size_t kSynthThreads = 4;
}  // namespace

int AddRecipeClips(AudioDevice& device, const std::vector<SoundRecipe>& recipes, int sampleRate) {
  // The recipes do not depend on each other: each worker takes every n-th one, and the main
  // thread goes on with the start meanwhile.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kSynthThreads);
  const int deviceRate = device.OutputRate(), channels = device.OutputChannels();
  int added = 0;
  for (size_t w = 0; w < std::min(workers, recipes.size()); ++w) {
    std::vector<SoundRecipe> share;
    std::vector<std::pair<std::string, float>> names;
    for (size_t i = w; i < recipes.size(); i += workers) {
      share.push_back(recipes[i]);
      names.emplace_back(recipes[i].name, std::max(recipes[i].duration, 1.0f / static_cast<float>(sampleRate)));
    }
    auto made = std::async(std::launch::async, [share = std::move(share), sampleRate, deviceRate, channels] {
      std::vector<PreparedClip> out;
      for (const SoundRecipe& r : share) {
        PreparedClip c;
        c.mono = Synthesize(r, sampleRate);
        c.sampleRate = sampleRate;
        // Converted here too, so that the first play costs the main thread no more than a copy.
        if (!c.mono.empty()) c.frames = audio::ResampleToS16(c.mono, sampleRate, 1.0f, deviceRate, channels);
        out.push_back(std::move(c));
      }
      return out;
    });
    for (const ClipId id : device.AddPendingClips(std::move(names), std::move(made))) added += id.IsValid();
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
  log::Info("sounds: {} clips from {}, synthesized on worker threads", added, folder);
  return added;
}

}  // namespace rb
