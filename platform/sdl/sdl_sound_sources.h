// What a returning sound server or sound card changes on this machine, for
// the sound retries to watch.
#pragma once

#include <string>
#include <vector>

namespace sdl {

// The paths to watch: the PulseAudio socket (PipeWire serves the same one)
// and the folder of sound device nodes. Empty when nothing useful can be
// watched: a server named by PULSE_SERVER, a driver chosen through
// SDL_AUDIODRIVER, no runtime folder, or a system without such files.
// Reads the environment, so it is called on the game's thread.
std::vector<std::string> SoundSourcePaths();

// Each path's inode and change time, or a dash where it is missing: a
// server that starts again makes its socket anew, and a card that comes
// adds a node.
std::string DescribeSoundSources(const std::vector<std::string>& paths);

}  // namespace sdl
