#pragma once
// Ctrl+C and a polite kill end the game like closing its window: the frame loop stops and the
// profile is saved on the way out. A second signal ends the process at once.
namespace kestova::app {

void InstallQuitSignal();
bool QuitSignalled();

}  // namespace kestova::app
