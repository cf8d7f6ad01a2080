// Where a window whose position and size were stored opens: on the screen its stored frame lies
// on, never larger than that screen's available area.
#pragma once

#include <QRect>

// The frame to open at for a stored position and size (any values, however damaged): the size
// held to the available area of the screen the frame lies on most (the primary screen when it
// lies on none), and a frame that lies on no screen centred on the primary screen. Without a
// screen the stored frame, its size held to what a window can have.
QRect FitStoredFrame(int x, int y, int width, int height);
