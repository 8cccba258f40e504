/*
 * Keeps the players' key and gamepad bindings, stores them as JSON text, and hands them to the
 * input system. Load begins with the defaults and lays stored lists over them; Remap and Reset
 * change a set, settle clashes with other actions and save the result. Neither touches Input, so
 * ApplySinglePlayer or ApplyPlayer has to run afterwards for a change to be felt. The labels and
 * the lists in Defaults go by position, so they must follow the numeric order of Action.
 */
#include "stickman/Bindings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/PersistentStore.h"
#include "stickman/InputController.h"

namespace rb::bindings {

namespace {

constexpr const char* kLabels[kActionCount] = {"Run left", "Run right",  "Jump",       "Attack",
                                               "Throw",    "Power-up 1", "Power-up 2", "Power-up 3"};

// Players count from 1 while the arrays start at 0, so player 0 has to be refused before anything
// is indexed with player - 1.
bool ValidPlayer(int player, Device device) {
  const int most = device == Device::Keyboard ? BindingProfile::kKeyboardPlayers : BindingProfile::kPlayers;
  return player >= 1 && player <= most;
}

// An empty code fits neither device.
bool FitsDevice(const InputCode& c, Device device) {
  return device == Device::Keyboard ? c.kind == InputCode::Kind::Key
                                    : c.kind == InputCode::Kind::PadButton || c.kind == InputCode::Kind::PadAxis;
}

// Fills the actions by position, the first list going to action 0, so there may be no more lists
// than actions.
BindingSet Make(std::initializer_list<std::vector<InputCode>> lists) {
  BindingSet s;
  size_t i = 0;
  for (const auto& l : lists) s.actions[i++] = l;
  return s;
}

using K = Key;
InputCode KeyCode(Key k) { return InputCode::OfKey(k); }

// Reads one stored set; false (with `out` untouched) when the text is no set at all.
bool ParseSet(const std::string& text, Device device, const std::string& key, BindingSet& out) {
  // With exceptions turned off, malformed text yields a discarded value, which the object test
  // rejects just like valid JSON of another type.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    log::Warn("Profile key \"{}\" holds no bindings ({}); the defaults are used", key, log::Clip(text));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    int action = -1;
    for (int a = 0; a < kActionCount; ++a) {
      // Compared with the same names that Dump writes; an unknown name leaves -1 and is skipped
      // below.
      if (it.key() == ControlName(static_cast<Action>(a))) action = a;
    }
    if (action < 0 || !it.value().is_array()) {
      log::Warn("Profile key \"{}\": \"{}\" is no action with a list of inputs; ignored", key, log::Clip(it.key()));
      continue;
    }
    std::vector<InputCode> codes;
    for (const nlohmann::json& name : it.value()) {
      // An entry that is not a string becomes an invalid code and is reported in the same way as
      // an unknown name.
      const InputCode c = name.is_string() ? InputCode::FromName(name.get<std::string>(), device) : InputCode{};
      if (!c.IsValid()) {
        log::Warn("Profile key \"{}\": {} names no input of this device; ignored", key, log::Clip(name.dump()));
        continue;
      }
      if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
    }
    // An action left with nothing to press it would leave the player stuck.
    if (!codes.empty()) out.actions[static_cast<size_t>(action)] = std::move(codes);
  }
  return true;
}

// The ordered JSON type keeps the actions in their numeric order. The names written here are the
// ones InputCode::FromName reads back.
std::string Dump(const BindingSet& set) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (int a = 0; a < kActionCount; ++a) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const InputCode& c : set.actions[a]) list.push_back(c.Name());
    j[ControlName(static_cast<Action>(a))] = list;
  }
  return j.dump();
}

// Adds to what the control already has, so callers clear it first and may then call this several
// times for one control. The pad number does not matter for keys.
void BindSet(Input& in, ControlId id, const std::vector<InputCode>& codes, int pad) {
  for (const InputCode& c : codes) {
    switch (c.kind) {
      case InputCode::Kind::Key: in.BindKey(id, static_cast<Key>(c.code)); break;
      case InputCode::Kind::PadButton: in.BindGamepadButton(id, static_cast<PadButton>(c.code), pad); break;
      case InputCode::Kind::PadAxis:
        in.BindGamepadAxis(id, static_cast<PadAxis>(c.code), static_cast<float>(c.direction), 0.5f, pad);
        break;
      case InputCode::Kind::None: break;
    }
  }
}

}  // namespace

// These strings serve both as control names in Input and as the JSON keys of stored sets. If one
// changed, ParseSet would skip the stored entry under the old name and that action would fall back
// to its default.
const char* ControlName(Action a) {
  switch (a) {
    case Action::MoveLeft: return controls::kLeft;
    case Action::MoveRight: return controls::kRight;
    case Action::Jump: return controls::kJump;
    case Action::Attack: return controls::kAttack;
    case Action::Throw: return controls::kThrow;
    case Action::PowerUp1: return controls::kPowerUp[0];
    case Action::PowerUp2: return controls::kPowerUp[1];
    case Action::PowerUp3: return controls::kPowerUp[2];
    case Action::Count: break;
  }
  return "";
}

const char* ActionLabel(Action a) {
  const auto i = static_cast<size_t>(a);
  return i < std::size(kLabels) ? kLabels[i] : "";
}

std::string InputCode::Name() const {
  switch (kind) {
    case Kind::Key: return std::string(KeyName(static_cast<Key>(code)));
    case Kind::PadButton: return std::string(PadButtonName(static_cast<PadButton>(code)));
    // The direction becomes a trailing sign, which FromName strips off again, so the two halves of
    // an axis can serve different actions.
    case Kind::PadAxis: return std::string(PadAxisName(static_cast<PadAxis>(code))) + (direction < 0 ? "-" : "+");
    case Kind::None: break;
  }
  return "";
}

InputCode InputCode::FromName(std::string_view name, Device device) {
  if (device == Device::Keyboard) {
    const Key k = KeyFromName(name);
    return k == Key::None ? InputCode{} : OfKey(k);
  }
  PadButton b;
  if (PadButtonFromName(name, b)) return OfButton(b);
  // Requiring more than one character keeps a lone sign from being looked up as an axis with an
  // empty name.
  if (name.size() > 1 && (name.back() == '+' || name.back() == '-')) {
    PadAxis a;
    if (PadAxisFromName(name.substr(0, name.size() - 1), a)) return OfAxis(a, name.back() == '-' ? -1 : 1);
  }
  return {};
}

// The first input in a list is the one Remap replaces; the others are alternatives. A player
// without defaults gets an empty set.
BindingSet BindingProfile::Defaults(int player, Device device) {
  if (device == Device::Gamepad) {
    if (player < 1 || player > kPlayers) return {};
    using B = PadButton;
    return Make({{InputCode::OfButton(B::DpadLeft), InputCode::OfAxis(PadAxis::LeftX, -1)},
                 {InputCode::OfButton(B::DpadRight), InputCode::OfAxis(PadAxis::LeftX, +1)},
                 {InputCode::OfButton(B::A)},
                 {InputCode::OfButton(B::X), InputCode::OfAxis(PadAxis::RightTrigger, +1)},
                 {InputCode::OfButton(B::B)},
                 {InputCode::OfButton(B::LeftShoulder)},
                 {InputCode::OfButton(B::RightShoulder)},
                 {InputCode::OfButton(B::Y)}});
  }
  if (player == 1) {
    return Make({{KeyCode(K::A)},
                 {KeyCode(K::D)},
                 {KeyCode(K::W), KeyCode(K::Space)},
                 {KeyCode(K::F), KeyCode(K::J)},
                 {KeyCode(K::G), KeyCode(K::K)},
                 {KeyCode(K::Digit1)},
                 {KeyCode(K::Digit2)},
                 {KeyCode(K::Digit3)}});
  }
  if (player == 2) {
    return Make({{KeyCode(K::Left)},
                 {KeyCode(K::Right)},
                 {KeyCode(K::Up)},
                 {KeyCode(K::Period), KeyCode(K::Keypad1)},
                 {KeyCode(K::Comma), KeyCode(K::Keypad2)},
                 {KeyCode(K::Keypad4)},
                 {KeyCode(K::Keypad5)},
                 {KeyCode(K::Keypad6)}});
  }
  return {};
}

// Keyboard player 2 is stored under "ControlsKeyboard2". Bindings already saved are found by this
// text, so changing it would orphan them.
std::string BindingProfile::StoreKey(int player, Device device) {
  return std::string(device == Device::Keyboard ? "ControlsKeyboard" : "ControlsGamepad") + std::to_string(player);
}

BindingProfile BindingProfile::Load() {
  BindingProfile p;
  PersistentStore& store = PersistentStore::Current();
  for (Device d : {Device::Keyboard, Device::Gamepad}) {
    const int players = d == Device::Keyboard ? kKeyboardPlayers : kPlayers;
    for (int player = 1; player <= players; ++player) {
      // The loop stays within the limits that ValidPlayer checks, so the pointer is not null here.
      BindingSet& set = *p.Mutable(player, d);
      set = Defaults(player, d);
      const std::string key = StoreKey(player, d);
      if (!store.HasKey(key)) continue;
      // Parsing works on a copy of the defaults: text that is no set leaves them alone, and an
      // action that is absent or has no usable input keeps its default.
      BindingSet read = set;
      if (ParseSet(store.GetString(key, ""), d, key, read)) set = std::move(read);
    }
  }
  return p;
}

const BindingSet& BindingProfile::Of(int player, Device device) const {
  // An invalid player gets this shared empty set, so callers can loop over the result without a
  // check and bind nothing.
  static const BindingSet kNone;
  if (!ValidPlayer(player, device)) return kNone;
  return device == Device::Keyboard ? keyboard_[player - 1] : pad_[player - 1];
}

BindingSet* BindingProfile::Mutable(int player, Device device) {
  if (!ValidPlayer(player, device)) return nullptr;
  return device == Device::Keyboard ? &keyboard_[player - 1] : &pad_[player - 1];
}

// Inputs that Remap refuses to give to an action. The empty code is among them, so an action
// cannot be remapped to nothing.
bool BindingProfile::Reserved(InputCode code) {
  if (code.kind == InputCode::Kind::Key) {
    const Key k = static_cast<Key>(code.code);
    return k == Key::Escape || k == Key::Backspace || k == Key::None;
  }
  if (code.kind == InputCode::Kind::PadButton) {
    const PadButton b = static_cast<PadButton>(code.code);
    return b == PadButton::Start || b == PadButton::Back;
  }
  return code.kind == InputCode::Kind::None;
}

// Makes the input the action's first and gives the old first one to whichever action loses it.
// With player 1's defaults, moving Jump (W, Space) to F finds F in Attack (F, J): Attack becomes
// W, J and Jump becomes F, Space. Returns false, with nothing changed, for an invalid player,
// action or input.
bool BindingProfile::Remap(int player, Device device, Action action, InputCode code) {
  BindingSet* own = Mutable(player, device);
  if (!own || action >= Action::Count || !FitsDevice(code, device) || Reserved(code)) return false;
  std::vector<InputCode>& mine = own->Of(action);
  // Copied, not referenced, because the list it comes from is changed further down while the old
  // value is still needed.
  const InputCode old = mine.empty() ? InputCode{} : mine.front();
  if (old == code) return true;
  // Where the new input is in use now: the sets that share the device with this one.
  std::vector<std::pair<int, BindingSet*>> scope;
  // The keyboard players share one keyboard, so a key may be in use by the other player. Gamepad
  // sets are separate, and the search stays within this player's own.
  if (device == Device::Keyboard) {
    for (int p = 1; p <= kKeyboardPlayers; ++p) scope.emplace_back(p, Mutable(p, device));
  } else {
    scope.emplace_back(player, own);
  }
  for (auto& [p, set] : scope) {
    for (int a = 0; a < kActionCount; ++a) {
      std::vector<InputCode>& list = set->actions[a];
      auto it = std::find(list.begin(), list.end(), code);
      // The action's own list is left for the step after the loop, which swaps its entries instead
      // of dropping one.
      if (it == list.end() || (set == own && a == static_cast<int>(action))) continue;
      // It takes this action's old input in the same place, or lets go of the new one when
      // there was none (or it holds that one already).
      if (old.IsValid() && std::find(list.begin(), list.end(), old) == list.end()) *it = old;
      else list.erase(it);
      // Another player's set is saved here; this player's is saved once at the end.
      if (p != player) Save(p, device);
    }
  }
  // Its own second input becomes its first and the first its second.
  if (auto self = std::find(mine.begin(), mine.end(), code); self != mine.end()) std::iter_swap(mine.begin(), self);
  else if (mine.empty()) mine.push_back(code);
  else mine.front() = code;
  Save(player, device);
  return true;
}

void BindingProfile::Reset(int player, Device device) {
  BindingSet* set = Mutable(player, device);
  if (!set) return;
  *set = Defaults(player, device);
  // A reset on one keyboard half can take a key the other half was given in a swap.
  if (device == Device::Keyboard) {
    for (int p = 1; p <= kKeyboardPlayers; ++p) {
      if (p == player) continue;
      BindingSet& other = *Mutable(p, device);
      bool changed = false;
      for (auto& list : other.actions) {
        // Removes from the other player's lists the keys that the restored defaults now hold,
        // without giving others in exchange.
        changed |= std::erase_if(list, [&](const InputCode& c) {
                     return std::any_of(set->actions.begin(), set->actions.end(), [&](const std::vector<InputCode>& l) {
                       return std::find(l.begin(), l.end(), c) != l.end();
                     });
                   }) > 0;
      }
      if (changed) Save(p, device);
    }
  }
  Save(player, device);
}

void BindingProfile::Save(int player, Device device) const {
  PersistentStore::Current().SetString(StoreKey(player, device), Dump(Of(player, device)));
}

// Binds both keyboard halves and player 1's gamepad set to the same unnumbered controls, so a lone
// player can use either half or any connected pad.
void ApplySinglePlayer(Input& in, const BindingProfile& profile) {
  for (int a = 0; a < kActionCount; ++a) {
    const Action action = static_cast<Action>(a);
    const ControlId id = in.DefineControl(ControlName(action));
    // Clearing first means that running this again after a remap leaves no old input active.
    in.ClearBindings(id);
    for (int p = 1; p <= BindingProfile::kKeyboardPlayers; ++p) BindSet(in, id, profile.Of(p, Device::Keyboard).Of(action), Input::kAnyPad);
    BindSet(in, id, profile.Of(1, Device::Gamepad).Of(action), Input::kAnyPad);
  }
}

// Binds one player's own controls to the chosen device. With neither a keyboard nor a definite pad
// chosen, the controls are still defined and cleared but nothing is bound to them.
void ApplyPlayer(Input& in, const BindingProfile& profile, int player, DeviceChoice device) {
  for (int a = 0; a < kActionCount; ++a) {
    const Action action = static_cast<Action>(a);
    const ControlId id = in.DefineControl(controls::ForPlayer(ControlName(action), player));
    in.ClearBindings(id);
    if (device.kind == DeviceChoice::Kind::Keyboard) {
      // The keyboard half comes from the device choice, not the player number, so player 2 can
      // play on the keys of half 1.
      BindSet(in, id, profile.Of(device.keyboardPlayer, Device::Keyboard).Of(action), Input::kAnyPad);
    } else if (device.kind == DeviceChoice::Kind::Gamepad && device.pad != Input::kAnyPad) {
      // The bindings are the player's own while the pad number comes from the choice. A choice of
      // any pad is excluded above, since one pad could then drive several players.
      BindSet(in, id, profile.Of(player, Device::Gamepad).Of(action), device.pad);
    }
  }
}

}  // namespace rb::bindings
