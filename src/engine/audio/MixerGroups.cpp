/*
 * Stores mixer groups in a flat vector where a GroupId is an index and a parent link forms the
 * tree. Groups are appended and not removed here, so an id stays good once Create returns it. Gain
 * and IsWithin both climb the parent links until an invalid id ends the walk.
 */
#include "engine/audio/MixerGroups.h"

#include <cmath>

#include "core/Log.h"
#include "engine/audio/Decibel.h"

namespace rb {

namespace {
constexpr float kMaxDb = 24.0f;
}

GroupId MixerGroups::Create(std::string name, GroupId parent) {
  if (GroupId existing = Find(name); existing.IsValid()) return existing;
  if (parent.IsValid() && !Valid(parent)) {
    log::Warn("audio: group '{}' names a parent group {} that does not exist; made it a root", name, parent.index);
    parent = {};
  }
  groups_.push_back({std::move(name), parent, 0.0f});
  return {static_cast<int32_t>(groups_.size() - 1)};
}

GroupId MixerGroups::Find(std::string_view name) const {
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].name == name) return {static_cast<int32_t>(i)};
  }
  return {};
}

bool MixerGroups::SetDb(GroupId group, float db) {
  if (!Valid(group)) return false;
  if (std::isnan(db)) {
    log::Warn("audio: group '{}' given a NaN level; kept {} dB", groups_[group.index].name, groups_[group.index].db);
    return false;
  }
  // Capped at the top only: 30 is stored as 24, while -200 stays -200 and DbToLinear turns it into
  // 0.
  groups_[group.index].db = std::min(db, kMaxDb);
  return true;
}

float MixerGroups::GetDb(GroupId group) const { return Valid(group) ? groups_[group.index].db : 0.0f; }

// A group at -6 dB under one at -20 dB gives about 0.501 · 0.1 = 0.05.
float MixerGroups::Gain(GroupId group) const {
  float gain = 1.0f;
  // Parents are always created before their children, so the walk ends at a root.
  for (GroupId g = group; Valid(g); g = groups_[g.index].parent) gain *= audio::DbToLinear(groups_[g.index].db);
  return gain;
}

GroupId MixerGroups::Parent(GroupId group) const { return Valid(group) ? groups_[group.index].parent : GroupId{}; }

// An invalid group is within nothing, not even an equally invalid ancestor.
bool MixerGroups::IsWithin(GroupId group, GroupId ancestor) const {
  for (GroupId g = group; Valid(g); g = groups_[g.index].parent) {
    if (g == ancestor) return true;
  }
  return false;
}

}  // namespace rb
