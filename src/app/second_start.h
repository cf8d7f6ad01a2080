// A window-mode start while a window of the same user is already open.
#pragma once

// Hands the program parameters that name files or folders (made absolute from the working
// folder) to the running window, which queues them and comes to the front. True once the window
// has taken them; false when no window answers.
bool HandOverToOpenWindow();
