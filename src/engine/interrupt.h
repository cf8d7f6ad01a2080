// Ctrl+C in a console run: the first interrupt stops the run after the files in flight (no new
// file starts); a second one ends the program at once, as an interrupt normally does.
#pragma once

// Takes over SIGINT for the run.
void InstallInterruptStop();
// Gives SIGINT back its default action.
void RemoveInterruptStop();
// True once an interrupt arrived while the stop was installed.
bool InterruptArrived();
