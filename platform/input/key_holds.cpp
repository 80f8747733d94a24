/*
 * Tracks which keyboard scancode or controller input holds each game key. Presses go on to the
 * shared keyboard state, and a key is released there only once no holder is left.
 */
#include "platform/input/key_holds.h"

#include <algorithm>

#include "platform/input/keyboard.h"

namespace input {

namespace {

bool Same(const KeyHolder& a, const KeyHolder& b) {
    return a.device == b.device && a.input == b.input;
}

}  // namespace

// A second press by the same holder adds no new hold, but it still reaches keyboard::Press as a
// fresh hit.
void KeyHolds::Press(int key, KeyHolder holder) {
    bool known = std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
        return hold.key == key && Same(hold.holder, holder);
    });
    if (!known) {
        holds_.push_back(Hold{key, holder});
    }
    keyboard::Press(key, false);
}

void KeyHolds::Release(int key, KeyHolder holder) {
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                [&](const Hold& hold) {
                                    return hold.key == key && Same(hold.holder, holder);
                                }),
                 holds_.end());
    LetGoUnlessHeld(key);
}

// The keys are collected before the erase, so LetGoUnlessHeld sees only other devices' holds. For
// example, Space held by both this pad and the keyboard stays down.
void KeyHolds::ReleaseDevice(int device) {
    std::vector<int> keys;
    for (const Hold& hold : holds_) {
        if (hold.holder.device == device) {
            keys.push_back(hold.key);
        }
    }
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(),
                                [&](const Hold& hold) { return hold.holder.device == device; }),
                 holds_.end());
    for (int key : keys) {
        LetGoUnlessHeld(key);
    }
}

void KeyHolds::ReleaseAll() {
    holds_.clear();
    keyboard::ReleaseAll();
}

void KeyHolds::LetGoUnlessHeld(int key) {
    bool held = std::any_of(holds_.begin(), holds_.end(),
                            [&](const Hold& hold) { return hold.key == key; });
    if (!held) {
        keyboard::Release(key);
    }
}

}  // namespace input
