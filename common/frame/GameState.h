// Everything the game keeps beside its scenes, put back as the program starts with it: the
// shared button and back handlers, the overlay's slots, the frame's singletons and the platform
// services, then whatever a later module registers (its records). Tests start each case from it
// and the monkey's restarts go through it. Settings (AppSettings) are inputs and are kept.
#pragma once

#include <functional>

// Ends the running game (the director, and with it every scene, goes first, so that scene
// destructors still find the statics they clear), then resets every static of the game.
void resetGameState();

// A module's own statics, reset by resetGameState() after the framework's. Call it from a static
// initialiser of the module (as classes register by name), so no module can be forgotten.
bool registerGameStateReset(void (*reset)());
