// The preview's work thread: one thread, one waiting request, a number that tells the current
// request from older ones, and the results posted to the main thread through the event loop.
#include "gui/preview_work.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/bitmap.h"

namespace {

struct Waiting {
    PreviewRequest request;
    std::uint64_t number = 0;
    std::function<void(std::shared_ptr<PreviewOutcome>)> delivered;
};

struct WorkState {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Waiting> waiting;
    std::uint64_t newest = 0;    // number of the newest request
    bool running = false;        // a request is in progress
    bool quitting = false;
    std::optional<WorkerStep> holdAt;
    std::optional<WorkerStep> heldAt;  // where the thread waits for ReleasePreviewWork
    std::thread thread;
    // A thread still running when the program ends is stopped rather than left to abort it.
    ~WorkState() {
        {
            std::lock_guard lock(mutex);
            quitting = true;
            holdAt.reset();
            changed.notify_all();
        }
        if (thread.joinable()) thread.join();
    }
};
WorkState Work;

// Asked at every checkpoint: go on while no newer request came, waiting first at a test hold.
bool GoOn(std::uint64_t number, WorkerStep step) {
    std::unique_lock lock(Work.mutex);
    if (Work.holdAt == step) {
        Work.heldAt = step;
        Work.changed.notify_all();
        Work.changed.wait(lock, [] { return !Work.holdAt || Work.quitting; });
        Work.heldAt.reset();
        Work.changed.notify_all();
    }
    return !Work.quitting && number == Work.newest;
}

void Deliver(Waiting& job, std::shared_ptr<PreviewOutcome> outcome) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !job.delivered) return;
    QMetaObject::invokeMethod(
        app,
        [delivered = std::move(job.delivered), outcome = std::move(outcome)] {
            {
                std::lock_guard lock(Work.mutex);
                if (outcome->number != Work.newest) return;  // a newer request is on its way
            }
            delivered(outcome);
        },
        Qt::QueuedConnection);
}

void WorkLoop() {
    for (;;) {
        Waiting job;
        {
            std::unique_lock lock(Work.mutex);
            Work.running = false;
            Work.changed.notify_all();
            Work.changed.wait(lock, [] { return Work.quitting || Work.waiting; });
            if (Work.quitting) return;
            job = std::move(*Work.waiting);
            Work.waiting.reset();
            Work.running = true;
        }
        auto outcome = std::make_shared<PreviewOutcome>();
        outcome->number = job.number;
        const std::uint64_t number = job.number;
        outcome->result = RenderPreview(job.request, [number](WorkerStep step) { return GoOn(number, step); });
        // The images are made here, so that the main thread only paints.
        outcome->after = ImageFromBitmap(outcome->result.output.get());
        outcome->result.output.reset();
        outcome->before = ImageFromBitmap(outcome->result.input.get());
        outcome->result.input.reset();
        // A fitted view shows the input no larger than the area either, so that painting a very
        // large input never holds up the main thread.
        const int side = job.request.fitWithin;
        if (side > 0 && std::max(outcome->before.width(), outcome->before.height()) > side)
            outcome->before = outcome->before.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (outcome->result.failure == PreviewFailure::Cancelled) continue;
        Deliver(job, std::move(outcome));
    }
}

}  // namespace

std::uint64_t StartPreviewWork(PreviewRequest request, std::function<void(std::shared_ptr<PreviewOutcome>)> delivered) {
    std::lock_guard lock(Work.mutex);
    if (!Work.thread.joinable()) {
        Work.quitting = false;
        Work.thread = std::thread(WorkLoop);
    }
    const std::uint64_t number = ++Work.newest;
    Work.waiting = Waiting{std::move(request), number, std::move(delivered)};
    Work.changed.notify_all();
    return number;
}

void StopPreviewWork() {
    std::thread thread;
    {
        std::lock_guard lock(Work.mutex);
        Work.quitting = true;
        Work.waiting.reset();
        ++Work.newest;
        Work.holdAt.reset();
        Work.changed.notify_all();
        thread = std::move(Work.thread);
    }
    if (thread.joinable()) thread.join();
    std::lock_guard lock(Work.mutex);
    Work.running = false;
    Work.quitting = false;
}

bool PreviewWorkBusy() {
    std::lock_guard lock(Work.mutex);
    return Work.running || Work.waiting.has_value();
}

QImage ImageFromBitmap(FIBITMAP* source) {
    if (!source) return {};
    Bitmap converted;
    FIBITMAP* bitmap = source;
    const unsigned depth = FreeImage_GetBPP(source);
    const bool grey = depth == 8 && FreeImage_GetColorType(source) == FIC_MINISBLACK;
    QImage::Format format = QImage::Format_BGR888;
    if (FreeImage_GetImageType(source) == FIT_BITMAP && depth == 32) {
        format = QImage::Format_ARGB32;
    } else if (grey) {
        format = QImage::Format_Grayscale8;
    } else if (FreeImage_GetImageType(source) != FIT_BITMAP || depth != 24) {
        converted.reset(FreeImage_ConvertTo24Bits(source));
        if (!converted) return {};
        bitmap = converted.get();
    }
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    QImage image(width, height, format);
    if (image.isNull()) return {};
    const std::size_t lineBytes = static_cast<std::size_t>(width) * (FreeImage_GetBPP(bitmap) / 8);
    // FreeImage keeps the lines bottom-up.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(bitmap, height - 1 - y),
                    std::min(lineBytes, static_cast<std::size_t>(image.bytesPerLine())));
    return image;
}

void HoldPreviewWorkAt(WorkerStep step) {
    std::lock_guard lock(Work.mutex);
    Work.holdAt = step;
}

void ReleasePreviewWork() {
    std::lock_guard lock(Work.mutex);
    Work.holdAt.reset();
    Work.changed.notify_all();
}

bool WaitForPreviewWorkAt(WorkerStep step, int milliseconds) {
    std::unique_lock lock(Work.mutex);
    return Work.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [step] { return Work.heldAt == step; });
}
