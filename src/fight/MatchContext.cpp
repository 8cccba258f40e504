#include "fight/MatchContext.h"

#include <algorithm>
#include <vector>

namespace rb {

namespace {
// The published matches, the current one last.
std::vector<const MatchContext*> gPublished;
}  // namespace

const MatchContext* MatchContext::Current() { return gPublished.empty() ? nullptr : gPublished.back(); }

MatchContext::~MatchContext() { Withdraw(); }

void MatchContext::Publish() const {
  std::erase(gPublished, this);
  gPublished.push_back(this);
}

void MatchContext::Withdraw() const { std::erase(gPublished, this); }

}  // namespace rb
