// Where the player's profile lives on this machine.
#pragma once

#include <string>

namespace rb {

// $RAGBRAWL_DATA_DIR if set, else $XDG_DATA_HOME/ragbrawl (only an absolute XDG_DATA_HOME
// counts, as the XDG rules say), else $HOME/.local/share/ragbrawl, else the home folder from
// the user database; the current folder's "ragbrawl-data" as a last resort.
std::string DefaultDataDir();

// DefaultDataDir()/profile.db: the file the game opens its PersistentStore on.
std::string DefaultProfilePath();

}  // namespace rb
