/*
 * Hands the one-time hook of the singleton to PlayerParameterManager::LoadOnce.
 */
#include "progression/DataLoader.h"

#include "progression/PlayerParameterManager.h"

namespace rb {

void DataLoader::LoadOnceTime() { PlayerParameterManager::LoadOnce(); }

}  // namespace rb
