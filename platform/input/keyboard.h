// Keyboard state shared by every backend: hit counts, held keys and the
// typed-character queue. Backends feed it window-system events.
#pragma once

namespace keyboard {
void Press(int key, bool isRepeat);
void Release(int key);
void Typed(int character);
void ReleaseAll();         // focus lost: nothing stays held
void ControllerRemoved();  // a game controller was unplugged
int Hit(int key);
bool Down(int key);
int NextChar();
// Unplugged controllers since last taken or flushed; the count starts over.
int TakeControllersRemoved();
void Flush();
// A frame is about to be shown: the main loop's pass ends. A tap that no
// key-down query looked at during the pass that took it in is forgotten,
// unless nothing at all was looked at in that pass.
void NewPass();
}  // namespace keyboard
