// The backend for the browser: a WebGL canvas, the page's keys and
// gamepads, the browser's clock, Web Audio and a saved-files folder in
// IndexedDB.
#pragma once

#include "platform/backend.h"

Backend* CreateWebBackend();
