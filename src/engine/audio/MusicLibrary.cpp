/*
 * Turns JSON scores into playable clips in the audio device. A track goes from scores_, filled by
 * LoadFolder or Add, through a job in jobs_ that renders it on a worker thread, to a device clip
 * named "music/" plus the track name; kept_ then decides whose samples stay. On a device that is
 * heard, the first Request starts the job and returns an invalid id, and a later Request or Poll
 * hands the finished samples over, so callers have to keep calling. The worker shares just the
 * score and cancel_ with the main thread.
 */
#include "engine/audio/MusicLibrary.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/audio/Resample.h"
#include "engine/audio/Sequencer.h"

namespace rb {

namespace {

constexpr std::string_view kInstrumentsFile = "instruments.json";

std::string ClipName(std::string_view track) { return "music/" + std::string(track); }

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error("music: cannot read {}", file.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    log::Error("music: {} is not valid JSON; skipped", file.filename().string());
    return std::nullopt;
  }
  return j;
}

}  // namespace

MusicLibrary::MusicLibrary(AudioDevice& device) : device_(device) {}

// The jobs read cancel_ through a pointer, and cancel_ is destroyed before jobs_, so the waiting
// has to happen here, after the flag is set to cut it short.
MusicLibrary::~MusicLibrary() {
  cancel_ = true;
  for (auto& [name, job] : jobs_) job.result.wait();
}

// Tracks already known stay; the next lookup reads the new folder and replaces those of the same
// name.
void MusicLibrary::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  loaded_ = false;
}

void MusicLibrary::Add(MusicScore score) {
  std::string name = score.name;
  scores_[name] = std::make_shared<const MusicScore>(std::move(score));
}

void MusicLibrary::LoadFolder() {
  if (loaded_) return;
  // Set before any work, so a missing folder is reported once and not on every lookup.
  loaded_ = true;
  if (folder_.empty()) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) {
    log::Error("music: folder '{}' not found; no music", folder_);
    return;
  }
  std::vector<MusicInstrument> instruments;
  if (auto j = ReadJson(fs::path(folder_) / kInstrumentsFile)) {
    std::string error;
    std::vector<std::string> warnings;
    auto set = music::InstrumentsFromJson(*j, error, &warnings);
    for (const std::string& w : warnings) log::Warn("music: {}: {}", kInstrumentsFile, w);
    if (set) instruments = std::move(*set);
    else log::Error("music: {}: {}; the tracks have no shared instruments", kInstrumentsFile, error);
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json" && entry.path().filename() != kInstrumentsFile) {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting fixes which file wins when two define the same track
  // (the last path).
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const fs::path& file : files) {
    auto j = ReadJson(file);
    if (!j) continue;
    std::string error;
    std::vector<std::string> warnings;
    auto score = music::ScoreFromJson(*j, instruments, error, &warnings);
    for (const std::string& w : warnings) log::Warn("music: {}: {}", file.filename().string(), w);
    if (!score) {
      log::Error("music: {}: track skipped: {}", file.filename().string(), error);
      continue;
    }
    if (scores_.contains(score->name)) log::Warn("music: track '{}' is defined again in {}; the later one is used", score->name, file.filename().string());
    Add(std::move(*score));
    ++added;
  }
  log::Info("music: {} tracks in {}", added, folder_);
}

// The pointer is borrowed: Add replacing the track, or Poll dropping it after a failed synthesis,
// can free the score.
const MusicScore* MusicLibrary::Find(std::string_view name) {
  LoadFolder();
  auto it = scores_.find(name);
  return it == scores_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MusicLibrary::TracksWithRole(std::string_view role) {
  LoadFolder();
  std::vector<std::string> out;
  for (const auto& [name, score] : scores_) {
    if (score->role == role) out.push_back(name);
  }
  return out;
}

ClipId MusicLibrary::Request(std::string_view name) {
  // Polled first so that a track finished since the last call is returned by this one.
  Poll();
  LoadFolder();
  auto it = scores_.find(name);
  if (it == scores_.end()) {
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
      log::Warn("music: no track '{}'; nothing played", name);
      missing_.emplace_back(name);
    }
    return {};
  }
  const std::string clip = ClipName(name);
  ClipId id = device_.FindClip(clip);
  if (device_.IsSilent()) {
    // Nothing is heard: a clip of the right length stands in and nothing is synthesized.
    return id.IsValid() ? id : device_.AddSilentClip(clip, static_cast<float>(it->second->Seconds()));
  }
  if (device_.HasSamples(id)) {
    Keep(it->first);
    return id;
  }
  // While a job for this name runs, repeated requests fall through to the invalid id instead of
  // starting a second one.
  if (!jobs_.contains(name)) {
    Job job;
    job.sampleRate = device_.OutputRate();
    std::shared_ptr<const MusicScore> score = it->second;
    const int rate = job.sampleRate, channels = device_.OutputChannels();
    // The async policy matters: a deferred task would never report ready to Poll's zero wait and
    // the track would stay pending. The captured shared_ptr keeps the score alive if Add replaces
    // it meanwhile.
    job.result = std::async(std::launch::async, [score, rate, channels, cancel = &cancel_] {
      const auto start = std::chrono::steady_clock::now();
      Rendered out;
      out.mono = music::Render(*score, rate, {.cancel = cancel});
      if (out.mono.empty()) return out;
      // Converted here too, so that starting the track costs the main thread no more than a copy.
      out.frames = audio::ResampleToS16(out.mono, rate, 1.0f, rate, channels);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      log::Info("music: '{}' synthesized ({:.1f} s of music in {:.0f} ms)", score->name, score->Seconds(), ms);
      return out;
    });
    jobs_.emplace(it->first, std::move(job));
  }
  return {};
}

void MusicLibrary::Poll() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = it->second;
    if (job.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    Rendered r = job.result.get();
    if (r.mono.empty()) {
      log::Error("music: track '{}' could not be synthesized; it stays silent", it->first);
      scores_.erase(it->first);  // asked for again, it is unknown and logged no more
      missing_.push_back(it->first);
    } else if (device_.AddClip(ClipName(it->first), std::move(r.mono), job.sampleRate, std::move(r.frames)).IsValid()) {
      Keep(it->first);
    }
    it = jobs_.erase(it);
  }
}

// Moves the name to the back, then unloads from the front. With two kept, [A, B] and a request for
// C gives [A, B, C], A is unloaded and [B, C] remains; asking for B then gives [C, B] and unloads
// nothing.
void MusicLibrary::Keep(const std::string& name) {
  auto at = std::find(kept_.begin(), kept_.end(), name);
  if (at != kept_.end()) kept_.erase(at);
  kept_.push_back(name);
  while (kept_.size() > kKeptTracks) {
    device_.UnloadClip(device_.FindClip(ClipName(kept_.front())));
    log::Info("music: '{}' unloaded (kept: the {} tracks played last)", kept_.front(), kKeptTracks);
    kept_.erase(kept_.begin());
  }
}

}  // namespace rb
