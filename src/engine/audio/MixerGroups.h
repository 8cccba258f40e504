// The tree of mixer groups (e.g. master > effects > menu fight). Each group has one exposed
// decibel parameter; a voice's gain is its own volume times the linear gain of its group and
// of every group above it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioTypes.h"

namespace rb {

class MixerGroups {
 public:
  // A name that exists already returns the existing group (its parent is not changed).
  // An invalid parent makes a root group; a parent that does not exist is logged and the
  // group becomes a root.
  GroupId Create(std::string name, GroupId parent = {});
  GroupId Find(std::string_view name) const;

  // Values above +24 dB are capped; NaN is logged and ignored. Returns true when the value
  // was accepted.
  bool SetDb(GroupId group, float db);
  // 0 dB for an invalid group.
  float GetDb(GroupId group) const;
  // Product of the linear gains from this group up to its root; 1 for an invalid group.
  float Gain(GroupId group) const;

  GroupId Parent(GroupId group) const;
  // True when `group` is `ancestor` or lies below it.
  bool IsWithin(GroupId group, GroupId ancestor) const;
  size_t Count() const { return groups_.size(); }

 private:
  struct Group {
    std::string name;
    GroupId parent;
    float db = 0.0f;
  };
  bool Valid(GroupId g) const { return g.index >= 0 && static_cast<size_t>(g.index) < groups_.size(); }
  std::vector<Group> groups_;
};

}  // namespace rb
