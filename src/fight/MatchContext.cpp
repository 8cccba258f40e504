#include "fight/MatchContext.h"

namespace rb {

namespace {
const MatchContext* gCurrent = nullptr;
}  // namespace

const MatchContext* MatchContext::Current() { return gCurrent; }

MatchContext::~MatchContext() { Withdraw(); }

void MatchContext::Publish() const { gCurrent = this; }

void MatchContext::Withdraw() const {
  if (gCurrent == this) gCurrent = nullptr;
}

}  // namespace rb
