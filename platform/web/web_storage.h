// The player's saved files in the browser: a folder kept in the page's
// IndexedDB (emscripten's IDBFS). Its files are loaded once at start; every
// file saved into it (written beside, then renamed into place) is written
// back to IndexedDB at once, so a reload or a new visit finds it.
#pragma once

#include <string>

namespace web {

// The folder, ending in '/'.
extern const char* const SAVE_FOLDER;

// Mounts the folder and waits until IndexedDB's copy is loaded.
void LoadSavedFiles();
// Stores the folder once more and waits until that and every save before
// it reached IndexedDB.
void FinishSaving();

}  // namespace web
