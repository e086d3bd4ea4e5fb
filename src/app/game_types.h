#pragma once
// Names every component type of the game and the engine for scene data, once per program.

void RegisterGameTypes();
