/*
 * Keeps the raw state of keys, mouse buttons, pads and pointers, and derives from it whether each
 * control is live. Key, button and axis injections change the raw state and then re-evaluate the
 * controls, as bindings and virtual presses do; a control whose live state flips gets a pending
 * edge. BeginFrame copies live states and pending edges into the fields that Held, Pressed and
 * Released read, so an injection shows there only after the next BeginFrame. Control ids are
 * indices into a list that only grows here, so they stay valid.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"

namespace rb {

Input::Input() = default;

ControlId Input::DefineControl(std::string name) {
  if (name.empty()) {
    log::Warn("input: a control needs a name; not defined");
    return {};
  }
  if (ControlId existing = Find(name); existing.IsValid()) return existing;
  controls_.push_back({});
  controls_.back().name = std::move(name);
  return {static_cast<int32_t>(controls_.size() - 1)};
}

ControlId Input::Find(std::string_view name) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].name == name) return {static_cast<int32_t>(i)};
  }
  return {};
}

std::string_view Input::ControlName(ControlId control) const {
  const Control* c = Get(control);
  return c ? std::string_view(c->name) : std::string_view{};
}

Input::Control* Input::Get(ControlId c) {
  // The pointer leads into controls_, and DefineControl can move that storage when it grows, so
  // use it within the call and keep the ControlId instead.
  return c.index >= 0 && static_cast<size_t>(c.index) < controls_.size() ? &controls_[c.index] : nullptr;
}

const Input::Control* Input::Get(ControlId c) const { return const_cast<Input*>(this)->Get(c); }

Input::Control* Input::GetForBinding(ControlId c, const char* what) {
  Control* control = Get(c);
  if (!control) log::Warn("input: {} bound to control {}, which does not exist; ignored", what, c.index);
  return control;
}

void Input::AddBinding(Control& c, Binding b) {
  for (Binding& existing : c.bindings) {
    // Equality leaves out the threshold, so binding the same axis and direction again updates it.
    // With a stick at 0.6, raising the threshold from 0.5 to 0.8 makes the binding inactive, hence
    // the refresh.
    if (existing == b) {
      existing.threshold = b.threshold;
      Refresh(c);
      return;
    }
  }
  c.bindings.push_back(b);
  Refresh(c);  // binding something already held holds the control
}

void Input::BindKey(ControlId control, Key key) {
  Control* c = GetForBinding(control, "a key");
  if (!c) return;
  if (key == Key::None || key >= Key::Count) {
    log::Warn("input: control '{}' given no usable key; ignored", c->name);
    return;
  }
  AddBinding(*c, {Source::Key, static_cast<int>(key)});
}

void Input::BindMouseButton(ControlId control, int button) {
  Control* c = GetForBinding(control, "a mouse button");
  if (!c) return;
  if (button < 1 || button > kMouseButtons) {
    log::Warn("input: control '{}' given mouse button {} (1..{} exist); ignored", c->name, button, kMouseButtons);
    return;
  }
  AddBinding(*c, {Source::Mouse, button});
}

void Input::BindGamepadButton(ControlId control, PadButton button) {
  Control* c = GetForBinding(control, "a gamepad button");
  if (!c) return;
  if (button >= PadButton::Count) {
    log::Warn("input: control '{}' given an unknown gamepad button; ignored", c->name);
    return;
  }
  AddBinding(*c, {Source::PadButton, static_cast<int>(button)});
}

void Input::BindGamepadAxis(ControlId control, PadAxis axis, float direction, float threshold) {
  Control* c = GetForBinding(control, "a gamepad axis");
  if (!c) return;
  // A NaN threshold has to be turned away here: std::clamp would pass it through, and no axis
  // value compares as reaching NaN, so the binding could never hold.
  if (axis >= PadAxis::Count || !(direction != 0) || std::isnan(threshold)) {
    log::Warn("input: control '{}' given an unknown axis, a zero direction or a NaN threshold; ignored", c->name);
    return;
  }
  // A threshold of 0 would hold the control with the stick at rest.
  AddBinding(*c, {Source::PadAxis, static_cast<int>(axis), direction > 0 ? 1.0f : -1.0f, std::clamp(threshold, 0.05f, 1.0f)});
}

void Input::ClearBindings(ControlId control) {
  if (Control* c = Get(control)) {
    // If a key was holding the control, the refresh records a release, unless a virtual source
    // still holds it.
    c->bindings.clear();
    Refresh(*c);
  }
}

std::vector<Key> Input::KeysOf(ControlId control) const {
  std::vector<Key> keys;
  if (const Control* c = Get(control)) {
    for (const Binding& b : c->bindings) {
      if (b.source == Source::Key) keys.push_back(static_cast<Key>(b.code));
    }
  }
  return keys;
}

std::vector<PadButton> Input::PadButtonsOf(ControlId control) const {
  std::vector<PadButton> buttons;
  if (const Control* c = Get(control)) {
    for (const Binding& b : c->bindings) {
      if (b.source == Source::PadButton) buttons.push_back(static_cast<PadButton>(b.code));
    }
  }
  return buttons;
}

bool Input::Held(ControlId control) const {
  const Control* c = Get(control);
  return c && c->held;
}

bool Input::Pressed(ControlId control) const {
  const Control* c = Get(control);
  return c && c->pressed;
}

bool Input::Released(ControlId control) const {
  const Control* c = Get(control);
  return c && c->released;
}

void Input::Press(ControlId control, int source) {
  Control* c = Get(control);
  if (!c) return;
  // The list works as a set. If sources 1 and 2 both press, the control stays live until both have
  // released, while a repeated press from 1 needs just one release.
  if (std::find(c->virtualSources.begin(), c->virtualSources.end(), source) == c->virtualSources.end()) {
    c->virtualSources.push_back(source);
  }
  Refresh(*c);
}

void Input::Release(ControlId control, int source) {
  Control* c = Get(control);
  if (!c) return;
  std::erase(c->virtualSources, source);
  Refresh(*c);
}

bool Input::Active(const Binding& b) const {
  switch (b.source) {
    case Source::Key: return keys_[b.code];
    case Source::Mouse: return mouse_[b.code];
    case Source::PadButton:
      return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.buttons[b.code]; });
    case Source::PadAxis:
      // Multiplying by the direction lets one comparison serve both halves of a stick: at -0.7
      // with direction -1 the product is 0.7, which reaches a threshold of 0.5.
      return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.axes[b.code] * b.direction >= b.threshold; });
  }
  return false;
}

void Input::Refresh(Control& c) {
  const bool live = !c.virtualSources.empty() ||
                    std::any_of(c.bindings.begin(), c.bindings.end(), [&](const Binding& b) { return Active(b); });
  // Edges come only from a change of the combined state. When a key and a pad button both hold the
  // control, letting go of the key changes nothing; the release is recorded when the last holder
  // goes.
  if (live == c.live) return;
  c.live = live;
  // Edges accumulate until BeginFrame, so a tap shorter than a frame is still seen.
  (live ? c.pendingPressed : c.pendingReleased) = true;
}

void Input::RefreshAll() {
  for (Control& c : controls_) Refresh(c);
}

void Input::InjectKey(Key key, bool down) {
  if (key == Key::None || key >= Key::Count) return;
  // Repeated downs of a held key stop here, so they do not count as a new press for the latest
  // device.
  if (keys_[static_cast<size_t>(key)] == down) return;
  keys_[static_cast<size_t>(key)] = down;
  if (down) pendingDevice_ = InputDevice::Keyboard;
  RefreshAll();
}

void Input::InjectMouseButton(int button, bool down) {
  if (button < 1 || button > kMouseButtons || mouse_[button] == down) return;
  mouse_[button] = down;
  if (down) pendingDevice_ = InputDevice::Mouse;
  RefreshAll();
}

// An unknown id gets a new pad with everything at rest. The reference is good only until pads_
// next grows or shrinks.
Input::Pad& Input::PadById(int id) {
  for (Pad& p : pads_) {
    if (p.id == id) return p;
  }
  pads_.push_back({id});
  return pads_.back();
}

void Input::InjectPadButton(PadButton button, bool down, int pad) {
  if (button >= PadButton::Count) return;
  bool& state = PadById(pad).buttons[static_cast<size_t>(button)];
  if (state == down) return;
  state = down;
  if (down) pendingDevice_ = InputDevice::Gamepad;
  RefreshAll();
}

void Input::InjectPadAxis(PadAxis axis, float value, int pad) {
  if (axis >= PadAxis::Count) return;
  // NaN counts as the axis at rest, since clamping would not remove it.
  if (std::isnan(value)) value = 0;
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  float& now = PadById(pad).axes[static_cast<size_t>(axis)];
  const float was = now;
  now = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  // A stick resting a little off its middle is no press; one pushed past half way is.
  if (std::fabs(now) >= 0.5f && std::fabs(was) < 0.5f) pendingDevice_ = InputDevice::Gamepad;
  RefreshAll();
}

void Input::RemovePad(int pad) {
  const size_t before = pads_.size();
  std::erase_if(pads_, [&](const Pad& p) { return p.id == pad; });
  // The pad's held buttons and axes vanish with its entry, so controls that only it was holding
  // are released now.
  if (pads_.size() != before) RefreshAll();
}

void Input::InjectPointer(int64_t id, Vec2 pos, bool down) {
  if (id == kMouseId) mousePos_ = pos;
  else touchScreen_ = true;
  if (down && id != kMouseId) pendingDevice_ = InputDevice::Touch;
  // A pointer that lifts and lands again under the same id before the next frame reuses its entry,
  // which then carries both a pending release and a pending press.
  auto it = std::find_if(pointerStates_.begin(), pointerStates_.end(), [&](const PointerState& p) { return p.id == id; });
  if (it == pointerStates_.end()) {
    if (!down) return;  // a mouse moving with no button held is no pointer
    pointerStates_.push_back({id, pos, true, true, false});
    return;
  }
  it->pos = pos;
  if (it->live == down) return;
  it->live = down;
  (down ? it->pendingPressed : it->pendingReleased) = true;
}

void Input::InjectWheel(Vec2 notches) {
  // One infinite or NaN value would spoil the whole sum collected for the frame.
  if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
  pendingWheel_ += notches;
}

void Input::InjectText(std::string_view utf8) {
  for (char c : utf8) {
    // Testing single bytes is enough for UTF-8, because bytes of multi-byte characters are 0x80 or
    // above. Without the cast they would be negative where char is signed, and would be dropped as
    // control characters.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) pendingTyped_.push_back(c);
  }
}

void Input::ReleaseDevices() {
  keys_.fill(false);
  mouse_.fill(false);
  scancodeDown_.fill(0);
  scancodesHeld_.fill(0);
  // Pads stay listed, since they are still connected; only their buttons and axes return to rest.
  for (Pad& p : pads_) {
    p.buttons.fill(false);
    p.axes.fill(0.0f);
  }
  for (PointerState& p : pointerStates_) {
    if (p.live) {
      p.live = false;
      p.pendingReleased = true;
    }
  }
  RefreshAll();
}

// Call once per frame, after the frame's input has been injected. A key tapped down and up between
// two calls gives held false with pressed and released both true for one frame; the next call sets
// both back to false.
void Input::BeginFrame() {
  if (pendingDevice_ != InputDevice::None) lastDevice_ = pendingDevice_;
  pendingDevice_ = InputDevice::None;
  for (Control& c : controls_) {
    c.held = c.live;
    c.pressed = c.pendingPressed;
    c.released = c.pendingReleased;
    c.pendingPressed = c.pendingReleased = false;
  }
  wheel_ = pendingWheel_;
  pendingWheel_ = {};
  // The swap publishes the collected text, and the clear then discards last frame's text, which
  // the swap moved into the pending buffer.
  typed_.swap(pendingTyped_);
  pendingTyped_.clear();
  // Pointers whose release was reported last frame leave the list now.
  std::erase_if(pointerStates_, [](const PointerState& p) { return !p.live && !p.pendingPressed && !p.pendingReleased; });
  pointers_.clear();
  // Clearing the edges here gives a lifted pointer one last listing, with its release set; the
  // next call finds it neither live nor pending and removes it.
  for (PointerState& p : pointerStates_) {
    pointers_.push_back({p.id, p.pos, p.live, p.pendingPressed, p.pendingReleased});
    p.pendingPressed = p.pendingReleased = false;
  }
}

void Input::SetWindowSize(int width, int height) {
  windowWidth_ = std::max(width, 0);
  windowHeight_ = std::max(height, 0);
}

}  // namespace rb
