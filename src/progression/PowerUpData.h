// Power-ups: consumable charges fired from buttons during a match. Each starts with three
// charges; the effects themselves (heal, immortality, freezing the enemies) belong to the
// player control, which receives the power-up and performs it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"

namespace rb {

class GameManager;

struct PowerUpData {
  enum class PowerUpType : int32_t { Heal = 0, Immortal = 1, Freeze = 2 };

  int id = 0;
  PowerUpType type = PowerUpType::Heal;
  std::string itemName;
  std::string desc;
  std::string sprite;
  std::string spriteAtlasName;
  Event<> onAmountChange;

  static constexpr int kDefaultAmount = 3;

  // Nothing (and a log line) when the type is unknown.
  static std::optional<PowerUpData> FromJson(const nlohmann::json& j, const std::string& source);
  static std::string_view TypeName(PowerUpType type);

  // "PowerUp_" + type name.
  std::string PrefKey() const;
  int Amount() const;
  void SetAmount(int value);
  void AddPowerUpAmount(int value) { SetAmount(Amount() + value); }
};
using PowerUpType = PowerUpData::PowerUpType;

// What the in-match button needs of the player control.
class IPowerUpTarget {
 public:
  virtual ~IPowerUpTarget() = default;
  // The player's stickman lives.
  virtual bool IsPlayerAlive() const = 0;
  // The on-screen controls are shown, i.e. the player may act now.
  virtual bool IsControlShown() const = 0;
  // Performs the effect chosen by the power-up's id: 0 heals the player's stickman, 1 makes
  // it immortal for 5 s, 2 freezes every living enemy for 5 s.
  virtual void PerformPowerUp(const PowerUpData& powerUp) = 0;
};

// The in-match power-up button: shows "x" + charges and spends one charge per accepted press.
class ButtonUsePowerUpUI {
 public:
  int powerUpID = 0;
  PowerUpData* linkPowerUp = nullptr;
  std::string lblAmount;
  // Called with the new label whenever the charges change (the label widget listens).
  std::function<void(const std::string&)> onLabelChange;

  explicit ButtonUsePowerUpUI(int id) : powerUpID(id) {}
  ButtonUsePowerUpUI(const ButtonUsePowerUpUI&) = delete;
  ButtonUsePowerUpUI& operator=(const ButtonUsePowerUpUI&) = delete;
  // Looks the power-up up and follows its charges. Call once, when the button is created.
  void Create(GameManager& registry);
  // A press: with a known power-up, a charge left, and a living, controllable player, the
  // effect is performed and one charge spent. True when that happened.
  bool Press(IPowerUpTarget& target);

 private:
  void Refresh();
  EventSubscription<> sub_;
};

}  // namespace rb
