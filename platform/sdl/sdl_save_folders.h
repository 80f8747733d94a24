// Where the real game may keep the files it saves.
#pragma once

#include <string>

namespace sdl {

// Whether the game keeps its files in the working folder, the program's:
// only when it is not installed and that folder takes new files. An
// installed game (one that `make install` or the package put in place, with
// the marker file they install) keeps them in each player's own folder,
// root's included, since `access` says yes to root anywhere.
bool FilesBesideProgram();

// The player's own folder for the game, ending in '/', or empty when the
// player has none: the folder SDL_GetPrefPath gives, $XDG_DATA_HOME/quorvex/
// or ~/.local/share/quorvex/. SDL makes that folder as it names it, so with
// 'make' unset the name is worked out by SDL's rule without touching the
// disk, and a game that only reads leaves no empty folder behind.
std::string UserFolder(bool make);

// The player's config folder for the game, ending in '/', or empty when
// there is none: $XDG_CONFIG_HOME/quorvex/, or ~/.config/quorvex/ without
// it. Made, with its parents, only when 'make' is set.
std::string ConfigFolder(bool make);

}  // namespace sdl
