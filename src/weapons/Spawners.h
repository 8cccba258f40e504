// The match's weapon drops, crate drops and projectile list, as the match driver starts,
// stops and clears them.
#pragma once

#include "weapons/BulletManager.h"
#include "weapons/TNTSpawnerController.h"
#include "weapons/WeaponSpawnController.h"
