#pragma once
// The one place that wires the game together: every component type of the engine's rooms and of
// the game is named for scene data, and every new engine is given its services. The program, the
// scenario runner, the tests and the benchmarks call it before building an engine.

// Registers every type and the engine's service installer; once per program, later calls do nothing.
void SetUpGame();
