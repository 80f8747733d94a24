#include "platform/input/keyboard.h"

#include <array>
#include <cstddef>
#include <deque>

#include "platform/platform.h"

namespace {

constexpr int KEY_COUNT = 256;
constexpr size_t CHAR_QUEUE_LIMIT = 256;

std::array<int, KEY_COUNT> hits{};
std::array<bool, KEY_COUNT> held{};
// Pressed since the last key-down query of that key, in the current pass of
// the main loop: a tap that ends before the game looks still reads as held
// once, so no press is lost. It lives only until the pass ends, so a tap
// that nothing looked at (the ship waiting to come back, say) cannot act
// long after it was made.
std::array<bool, KEY_COUNT> unseenPress{};
// Whether any key-down query was made in the current pass. A pass that ran
// no tick (a display faster than the tick) looked at nothing, so it does not
// end a tap's life.
bool lookedThisPass = false;
std::deque<int> typed;
int controllersRemoved = 0;

uint32_t now = 0;
bool altHeldBack = false;
uint32_t altPressedAt = 0;

bool Valid(int key) {
    return key >= 0 && key < KEY_COUNT;
}

void Take(int key) {
    ++hits[key];
    held[key] = true;
    unseenPress[key] = true;
}

void TakeHeldBackAlt() {
    if (altHeldBack) {
        altHeldBack = false;
        Take(KEY_LALT);
    }
}

}  // namespace

namespace keyboard {

void Now(uint32_t millis) {
    now = millis;
    if (altHeldBack && now - altPressedAt >= ALT_HOLD_BACK_MILLIS) {
        TakeHeldBackAlt();
    }
}

void Press(int key, bool isRepeat) {
    // Auto-repeat neither counts as a hit nor brings back a key that a flush
    // let go: such a key reads as up until it is pressed anew.
    if (!Valid(key) || isRepeat) {
        return;
    }
    if (key == KEY_LALT) {
        altHeldBack = true;
        altPressedAt = now;
        return;
    }
    // Any other key lets the held-back Alt through first, in its order.
    TakeHeldBackAlt();
    Take(key);
}

void Release(int key) {
    if (!Valid(key)) {
        return;
    }
    // A short tap of left Alt alone still counts: the press arrives here and
    // reads as held once, like any tap.
    if (key == KEY_LALT) {
        TakeHeldBackAlt();
    }
    held[key] = false;
}

void AltChordTaken() {
    altHeldBack = false;
}

void Typed(int character) {
    if (typed.size() < CHAR_QUEUE_LIMIT) {
        typed.push_back(character);
    }
}

void ReleaseAll() {
    altHeldBack = false;
    held.fill(false);
}

int Hit(int key) {
    if (!Valid(key)) {
        return 0;
    }
    int count = hits[key];
    hits[key] = 0;
    return count;
}

bool Down(int key) {
    if (!Valid(key)) {
        return false;
    }
    bool down = held[key] || unseenPress[key];
    unseenPress[key] = false;
    lookedThisPass = true;
    return down;
}

void ControllerRemoved() {
    ++controllersRemoved;
}

int TakeControllersRemoved() {
    int count = controllersRemoved;
    controllersRemoved = 0;
    return count;
}

int NextChar() {
    if (typed.empty()) {
        return 0;
    }
    int character = typed.front();
    typed.pop_front();
    return character;
}

void Flush() {
    hits.fill(0);
    held.fill(false);
    unseenPress.fill(false);
    typed.clear();
    controllersRemoved = 0;
    altHeldBack = false;
}

void NewPass() {
    if (lookedThisPass) {
        unseenPress.fill(false);
    }
    lookedThisPass = false;
}

}  // namespace keyboard
