// The music tracks of the game and their clips in the audio device.
//
// Nothing is read or synthesized at start-up: the folder's tracks are read when first asked
// about, and a track is synthesized only when it is first played on a device that is heard,
// on a worker thread, so that neither the start nor a frame waits for it. Until its clip is
// ready, Request answers with an invalid clip and the caller asks again (each call also takes
// in what the worker has finished). A silent device gets a clip of the track's length
// without samples at once and nothing is ever synthesized.
//
// At most `kKeptTracks` synthesized tracks are kept; asking for another frees the samples of
// the one asked for longest ago (it is synthesized again if it comes back).
//
// Main thread only, like the device; the worker touches nothing but its own copy of a score.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicScore.h"

namespace rb {

class MusicLibrary {
 public:
  static constexpr size_t kKeptTracks = 2;

  explicit MusicLibrary(AudioDevice& device);
  // Stops a synthesis under way and waits for its thread.
  ~MusicLibrary();
  MusicLibrary(const MusicLibrary&) = delete;
  MusicLibrary& operator=(const MusicLibrary&) = delete;

  // Where the tracks are read from when first needed: instruments.json (the instruments the
  // tracks share) and every other *.json file there, one track each. Bad files and tracks are
  // logged and skipped.
  void SetFolder(std::string folder);
  // Adds or replaces a track without reading any folder (tests, tools).
  void Add(MusicScore score);

  const MusicScore* Find(std::string_view name);
  // Names of the tracks whose role is `role`, in name order.
  std::vector<std::string> TracksWithRole(std::string_view role);

  // The clip to play the track with, or invalid while it is being synthesized (or when there
  // is no such track: logged once).
  ClipId Request(std::string_view name);
  // Takes in the tracks the worker has finished.
  void Poll();
  // Tracks whose synthesis is under way.
  size_t Pending() const { return jobs_.size(); }

 private:
  // What the worker makes: the clip, and the same already in the device's frames.
  struct Rendered {
    std::vector<float> mono;
    std::vector<int16_t> frames;
  };
  struct Job {
    std::future<Rendered> result;
    int sampleRate = 0;
  };
  void LoadFolder();
  void Keep(const std::string& name);

  AudioDevice& device_;
  std::string folder_;
  bool loaded_ = false;
  std::map<std::string, std::shared_ptr<const MusicScore>, std::less<>> scores_;
  std::map<std::string, Job, std::less<>> jobs_;
  std::vector<std::string> kept_;  // synthesized tracks in the device, asked for last at the back
  std::vector<std::string> missing_;  // names already logged as unknown
  std::atomic<bool> cancel_{false};
};

}  // namespace rb
