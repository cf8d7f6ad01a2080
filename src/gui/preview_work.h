// The preview's work thread: renders the newest request off the main thread and hands the
// pictures to the main thread. A newer request cancels the one in progress at its next
// checkpoint; at most one request waits, so nothing piles up however fast the settings change.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/preview_render.h"

// What the window shows for one request, made on the work thread.
struct PreviewOutcome {
    std::uint64_t number = 0;  // the request's number (StartPreviewWork's answer)
    PreviewResult result;      // its bitmaps already turned into the images below and freed
    QImage after;              // the output as it will come out
    QImage before;             // the input as loaded, when asked for
};

// Queues a request in place of any waiting one and cancels the one in progress. delivered runs
// on the main thread with the outcome of this request, unless a newer one replaced it first.
// Answers the request's number.
std::uint64_t StartPreviewWork(PreviewRequest request, std::function<void(std::shared_ptr<PreviewOutcome>)> delivered);
// Cancels all work and ends the thread (it is started again by the next request).
void StopPreviewWork();
// True while a request is waiting or in progress.
bool PreviewWorkBusy();

// A bitmap of any depth as an image (24-bit pictures as BGR, grey pictures as grey); a null image
// when none.
QImage ImageFromBitmap(FIBITMAP* bitmap);

// Test hooks: the work thread waits at the next checkpoint of this step until ReleasePreviewWork,
// so that a test can change the settings while a computation is known to be in flight.
void HoldPreviewWorkAt(WorkerStep step);
void ReleasePreviewWork();
// Waits (at most the given time) until the work thread waits at the step; true when it does.
bool WaitForPreviewWorkAt(WorkerStep step, int milliseconds);
