#pragma once
// The game's side of start-up: its component and record types, its launch options, and what it
// does when the app goes to the background or the run ends.

#include "app/CommandLine.h"

namespace brisal {

class Engine;

void RegisterGameTypes();
// Hands the engine the game's layer names and collision matrix (GameData/CollisionLayers), once at
// start, before any content that names a layer is read.
void InstallGameLayers(Engine& engine);
// Hands the launch flags (quick-launch level, autopilot) to the game before the first scene loads.
void ConfigureGame(Engine& engine, const CommandLine& cl);
// The app is going to the background: the game saves now.
void GameEnteredBackground();
// Called once the main loop ends; prints the autopilot's summary. Returns the exit code.
int FinishGame(Engine& engine, const CommandLine& cl);

}  // namespace brisal
