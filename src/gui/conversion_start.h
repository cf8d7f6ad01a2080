// Converting the input box's file from the main window (command 14).
#pragma once

// The checks, PrepareOutput and the worker under the progress window.
void StartConversion();
