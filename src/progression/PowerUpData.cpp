/*
 * Loads power-up definitions, keeps the owned amounts in the persistent store and drives the
 * button that spends them. The amount is never cached: SetAmount writes it and fires
 * onAmountChange, which makes a linked button read it again for its label.
 */
#include "progression/PowerUpData.h"

#include <array>

#include "core/ContentJson.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"
#include "progression/StoredNumbers.h"

namespace rb {

namespace {
// The numbers are cast straight to PowerUpType and must match it. The names are also part of the
// storage keys, so renaming one would lose the saved amounts.
constexpr std::array<content::EnumName, 3> kTypeNames{{{"Heal", 0}, {"Immortal", 1}, {"Freeze", 2}}};
}

std::optional<PowerUpData> PowerUpData::FromJson(const nlohmann::json& j, const std::string& source) {
  PowerUpData p;
  content::Read(j, "id", p.id, source);
  auto t = content::ReadEnum(j.value("type", nlohmann::json()), kTypeNames, "power-up type", source);
  if (!t) return std::nullopt;
  p.type = static_cast<PowerUpType>(*t);
  content::Read(j, "itemName", p.itemName, source);
  content::Read(j, "desc", p.desc, source);
  content::Read(j, "sprite", p.sprite, source);
  content::Read(j, "spriteAtlasName", p.spriteAtlasName, source);
  return p;
}

std::string_view PowerUpData::TypeName(PowerUpType type) { return content::EnumToName(static_cast<int>(type), kTypeNames); }

std::string PowerUpData::PrefKey() const { return "PowerUp_" + std::string(TypeName(type)); }

int PowerUpData::Amount() const {
  return stored::ReadInt(stored::kPowerUpAmount, PrefKey() + "_Amount");
}

void PowerUpData::SetAmount(int value) {
  PersistentStore::Current().SetInt(PrefKey() + "_Amount", value);
  onAmountChange.Invoke();
}

void ButtonUsePowerUpUI::Create(GameManager& registry) {
  linkPowerUp = registry.GetPowerUpData(powerUpID);
  // Ends the earlier subscription, so a second Create with no match leaves the button following
  // nothing.
  sub_.Reset();
  // The listener captures this, so the button must not move in memory while subscribed.
  if (linkPowerUp) sub_ = EventSubscription<>(linkPowerUp->onAmountChange, [this] { Refresh(); });
  Refresh();
}

bool ButtonUsePowerUpUI::Press(IPowerUpTarget& target) {
  if (!linkPowerUp || linkPowerUp->Amount() <= 0) return false;
  if (!target.IsPlayerAlive() || !target.IsControlShown()) return false;
  target.PerformPowerUp(*linkPowerUp);
  // The amount is read again, so a change made by the effect itself is kept.
  linkPowerUp->SetAmount(linkPowerUp->Amount() - 1);
  return true;
}

void ButtonUsePowerUpUI::Refresh() {
  lblAmount = linkPowerUp ? "x" + std::to_string(linkPowerUp->Amount()) : "";
  if (onLabelChange) onLabelChange(lblAmount);
}

}  // namespace rb
