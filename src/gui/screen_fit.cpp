// Fitting a stored window frame to the screens there are now.
#include "gui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

// Within what a window can have, so that no corner of the frame overflows.
int Bounded(int value, int low) { return std::clamp(value, low, QWIDGETSIZE_MAX); }

std::int64_t OverlapArea(const QRect& a, const QRect& b) {
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : std::int64_t{overlap.width()} * overlap.height();
}

}  // namespace

QRect FitStoredFrame(int x, int y, int width, int height) {
    QRect frame(Bounded(x, -QWIDGETSIZE_MAX), Bounded(y, -QWIDGETSIZE_MAX), Bounded(width, 1), Bounded(height, 1));
    const QScreen* home = nullptr;
    std::int64_t most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const std::int64_t area = OverlapArea(frame, screen->availableGeometry());
        if (area > most) {
            most = area;
            home = screen;
        }
    }
    const bool onScreen = home != nullptr;
    if (!home) home = QGuiApplication::primaryScreen();
    if (!home) return frame;
    const QRect available = home->availableGeometry();
    frame.setSize(frame.size().boundedTo(available.size()));
    // A position on a screen that has gone: centre on the primary screen instead.
    if (!onScreen) frame.moveCenter(available.center());
    return frame;
}
