// The application frame's cases stand on the game fixture: a fresh game, silent recording
// audio, a recorder in place of the browser and mail client, and a temporary folder.
#pragma once

#include "game/support/GameFixture.h"

using FrameFixture = GameFixture;
