// The preview window: a picture area in a scroll area, the information line, and the buttons for
// before/after, 1:1, the queue and closing. Every request carries a copy of the settings and of
// the main window's choices, so the work thread reads nothing the window changes meanwhile.
#include "gui/preview_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "base/text.h"
#include "engine/drawing.h"
#include "engine/input_files.h"
#include "engine/job.h"
#include "gui/main_window.h"
#include "gui/preview_work.h"
#include "gui/progress_window.h"
#include "gui/screen_fit.h"
#include "gui/ui_text.h"
#include "settings/format_lists.h"

// The parts of the open preview window. ClosePreviewWindow and BuildPreviewWindow reset it to
// empty, carrying over only followPreferences and followed, so a null window member is how every
// entry point below tells that the window is closed.
PreviewWindowParts PreviewWindow;

namespace {
// Declared ahead because PreviewCanvas::resizeEvent calls it before its definition further down.
bool NeedsLargerDecode();

// PreviewSettingsChanged restarts a single-shot timer with this pause, so each change within 15 ms
// of the last pushes the request back and a burst ends in one request.
constexpr int kChangePause = 15;   // ms of quiet before a change is rendered: one burst of changes
constexpr int kBusyAfter = 150;    // ms before the busy line appears
// RequestPreview re-arms the change timer with this delay while the progress window is open, and
// so keeps polling until the run ends.
constexpr int kRunRetry = 300;     // ms between looks whether a conversion run has ended
// Size of a first window when no frame was stored; RecordPreviewWindowFrame also stores it as the
// frame to come back to for a window maximized without one.
constexpr int kDefaultWidth = 640, kDefaultHeight = 520;

QString Text(const char* key) { return UiText("Preview", key); }
// Looks up the text under group and key and fills up to three placeholders through FormatText,
// converting to and from std::string.
QString Formatted(const char* group, const char* key, const QString& s1, const QString& s2 = {},
                  const QString& s3 = {}) {
    return QString::fromStdString(FormatText(GetText(group, key), s1.toStdString(), s2.toStdString(), s3.toStdString()));
}

// The picture: the image on show fitted into the area (never enlarged) or at 1:1. A fitted copy
// is made once per image and size, so that painting costs little however large the picture is.
class PreviewCanvas final : public QWidget {
public:
    using QWidget::QWidget;

    // Keeps only the pointer, which ShowCurrentImage points at PreviewWindow.before or .after, and
    // drops the cached fitted copy so the next paint scales afresh. At 1:1 the scroll area no
    // longer resizes the canvas, so the canvas takes the image size and the scroll bars follow it.
    void Show(const QImage* image) {
        image_ = image;
        scaled_ = QImage();
        if (PreviewWindow.actual && image_ && !image_->isNull()) resize(image_->size());
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (!image_ || image_->isNull()) return;
        // At 1:1 only the exposed part of the image is drawn, at the canvas origin; the rest of
        // the area stays filled with the Dark colour.
        if (PreviewWindow.actual) {
            const QRect area = event->rect().intersected(image_->rect());
            painter.drawImage(area.topLeft(), *image_, area);
            return;
        }
        // Example: an 800x600 image in a 400x400 canvas gets target 400x300 and is drawn at (0,
        // 50). A 300x200 image fits and is drawn unscaled, centred. expandedTo keeps the target at
        // least 1x1 when the canvas is collapsed.
        const bool fits = image_->width() <= width() && image_->height() <= height();
        const QSize target = fits ? image_->size() : image_->size().scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // The cached copy is reused while the target size stays the same. A new canvas size gives
        // a new target and one fresh smooth scaling.
        if (target != image_->size() && scaled_.size() != target)
            scaled_ = image_->scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage& shown = target == image_->size() ? *image_ : scaled_;
        painter.drawImage(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    }

    // A double click toggles between the fitted view and 1:1, as the Actual Size button does.
    void mouseDoubleClickEvent(QMouseEvent*) override { SetPreviewActualSize(!PreviewWindow.actual); }

    // A fitted picture decoded at a reduced scale is rendered again when the area outgrows it.
    void resizeEvent(QResizeEvent*) override {
        // This goes through the change timer, so a window drag that resizes many times ends in a
        // single request.
        if (!PreviewWindow.actual && NeedsLargerDecode()) PreviewSettingsChanged();
    }

private:
    const QImage* image_ = nullptr;
    // The fitted copy of the image; it is null until the first paint that needs scaling.
    QImage scaled_;
};

// Screen readers meet the picture as a picture named "Preview", described by the information line.
QAccessibleInterface* PictureAccessible(const QString&, QObject* object) {
    // Matches only the canvas that BuildPreviewWindow names "PreviewPicture". Every other object
    // gets nullptr, which leaves it to the other factories.
    if (object && object->isWidgetType() && object->objectName() == "PreviewPicture")
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

// The longer side, in pixels of the screen, of the area a fitted picture is shown in.
int FitSide() {
    // Uses the viewport, not the scroll area, so the frame and scroll bars are left out of the
    // size.
    const QWidget* area = PreviewWindow.scroll ? PreviewWindow.scroll->viewport() : nullptr;
    if (!area) return 0;
    const qreal ratio = area->devicePixelRatioF();
    // Example: a 600x400 viewport at ratio 2 gives 1200. The result is 0 only when there is no
    // scroll area; otherwise it is at least 1.
    return std::max(1, static_cast<int>(std::max(area->width(), area->height()) * ratio));
}

// This cast holds because BuildPreviewWindow always sets picture to a PreviewCanvas.
PreviewCanvas* Canvas() { return static_cast<PreviewCanvas*>(PreviewWindow.picture); }

// The window's own events: the close box closes it through ClosePreviewWindow.
class PreviewEvents final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == PreviewWindow.window && event->type() == QEvent::Close) {
            // The close runs from a zero timer, so ClosePreviewWindow resets the parts and
            // schedules deletion after this event is handled. The event itself goes on to Qt.
            QTimer::singleShot(0, [] { ClosePreviewWindow(); });
            return false;
        }
        return false;
    }
};

std::string InputBoxPath() {
    // Surrounding spaces are trimmed from the box text. Without an input box, Job.inputPath is
    // used.
    if (MainWindow.inputBox) return TrimChars(MainWindow.inputBox->text().toStdString(), " ");
    return Job.inputPath;
}

// The files Convert would convert: the input box's file; with several files queued, the input
// box's file first (when it is not queued already), then the input file map. (With one file the
// map only remembers the last file added, which the input box may have replaced since.)
std::vector<std::string> QueuedFiles() {
    const std::string box = InputBoxPath();
    std::vector<std::string> files;
    if (!box.empty()) files.push_back(box);
    // Example: box "a.jpg" with map {a.jpg, b.jpg} gives [a.jpg, b.jpg]. An empty box with a map
    // of three gives the three map entries, in map order.
    if (InputFiles.size() <= 1) return files;
    for (const auto& [path, entry] : InputFiles)
        if (path != box) files.push_back(path);
    return files;
}

std::string SelectedExtension() {
    if (MainWindow.formatBox) {
        // The format box's item data is an index into OutputFormatList. Missing or out-of-range
        // data falls back to Job.outputExtension, and to "jpg" when that is empty.
        const QVariant data = MainWindow.formatBox->currentData();
        const int position = data.isValid() ? data.toInt() : -1;
        if (position >= 0 && position < static_cast<int>(OutputFormatList.size()))
            return OutputFormatList[static_cast<std::size_t>(position)];
    }
    return Job.outputExtension.empty() ? "jpg" : Job.outputExtension;
}

// The output folder as the folder box shows it; without one the input's own folder, so that the
// name the mask gives can still be shown.
std::string SelectedFolder(const std::string& input) {
    std::string folder = MainWindow.folderBox ? TrimChars(MainWindow.folderBox->currentText().toStdString(), " ")
                                              : Job.currentOutputFolder;
    // Example: "/pics/a.jpg" gives "/pics/". With no '/', rfind's npos plus one wraps to 0 and the
    // folder stays empty.
    if (folder.empty()) folder = input.substr(0, input.rfind('/') + 1);
    return folder;
}

// None and Cancelled give no text. The mask message has its CRLF line breaks turned into spaces so
// the information line stays on one line.
QString ReasonText(PreviewFailure failure, const std::string& detail) {
    const QString d = QString::fromStdString(detail);
    switch (failure) {
        case PreviewFailure::None: return {};
        case PreviewFailure::NoInput: return UiText("Msg", "Empty input files");
        case PreviewFailure::CannotOpen: return Formatted("Preview", "Cannot open", d);
        case PreviewFailure::NotReadable: return Text("Not readable");
        case PreviewFailure::InvalidWidth: return UiText("Msg", "Invalid width");
        case PreviewFailure::InvalidHeight: return UiText("Msg", "Invalid height");
        case PreviewFailure::InvalidMask: return Formatted("Msg", "Invalid filename mask", d).replace("\r\n", " ");
        case PreviewFailure::FontNotInstalled: return Formatted("Msg", "Invalid watermark font", d);
        case PreviewFailure::FontBusy: return Text("Font busy");
        case PreviewFailure::WatermarkImageEmpty: return UiText("Msg", "Empty watermark image");
        case PreviewFailure::WatermarkImageInvalid: return Formatted("Msg", "Invalid watermark image", d);
        case PreviewFailure::StepFailed: return Text("Step failed");
        case PreviewFailure::EncodeFailed: return Text("Encode failed");
        case PreviewFailure::Cancelled: return {};
    }
    return {};
}

// The pieces are joined with three spaces. The position shows only with more than one queued file,
// and a failure shows only the position and the reason.
QString InfoFor(const PreviewOutcome& outcome, const std::string& extension, const std::string& folder) {
    const PreviewResult& r = outcome.result;
    QStringList parts;
    const int count = static_cast<int>(PreviewWindow.files.size());
    if (count > 1) parts << Formatted("Preview", "Position", QString::number(PreviewWindow.index + 1), QString::number(count));
    if (r.failure != PreviewFailure::None) {
        parts << ReasonText(r.failure, r.detail);
        return parts.join("   ");
    }
    const QLocale locale;
    parts << Formatted("Preview", "Input", QString::number(r.inputWidth), QString::number(r.inputHeight),
                       QString::number(r.inputDepth));
    parts << Formatted("Preview", "Output", QString::number(r.outputWidth), QString::number(r.outputHeight),
                       QString::number(r.outputDepth));
    parts << Formatted("Preview", "Bytes", QString::fromStdString(AsciiUpper(extension)),
                       locale.toString(static_cast<qulonglong>(r.byteCount)));
    std::string name = r.outputPath;
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    // Example: folder "/out" and output "/out/a.jpg" give base "/out/" and name "a.jpg". A path
    // outside the folder is shown whole.
    if (name.starts_with(base)) name = name.substr(base.size());
    parts << Formatted("Preview", "Name", QString::fromStdString(name));
    // Adding 0.5 before the cast rounds a non-negative time to the nearest millisecond, so 12.6
    // shows as 13.
    parts << Formatted("Preview", "Time", QString::number(static_cast<long long>(r.milliseconds + 0.5)));
    return parts.join("   ");
}

void SetInfo(const QString& text) {
    PreviewWindow.info->setText(text);
    // The same text becomes the picture's accessible description, so screen readers describe the
    // picture with the information line.
    PreviewWindow.info->setAccessibleName(text);
    PreviewWindow.picture->setAccessibleDescription(text);
}

void ShowCurrentImage() {
    if (!PreviewWindow.window) return;
    // The input is shown only when the held input image belongs to the file on show. Otherwise the
    // output is shown even while the Before button is on.
    const bool before = PreviewWindow.showBefore && PreviewWindow.beforePath == PreviewWindow.shownPath;
    Canvas()->Show(before ? &PreviewWindow.before : &PreviewWindow.after);
    PreviewWindow.beforeButton->setChecked(PreviewWindow.showBefore);
    PreviewWindow.actualSize->setChecked(PreviewWindow.actual);
    PreviewWindow.previous->setEnabled(PreviewWindow.index > 0);
    PreviewWindow.next->setEnabled(PreviewWindow.index + 1 < static_cast<int>(PreviewWindow.files.size()));
}

bool NeedsLargerDecode() {
    const QImage& shown = PreviewWindow.after;
    if (shown.isNull() || PreviewWindow.outputSize.isEmpty()) return false;
    const int decoded = std::max(shown.width(), shown.height());
    const int whole = std::max(PreviewWindow.outputSize.width(), PreviewWindow.outputSize.height());
    // Example: a 4000x3000 output delivered as 1000x750 for a 1000-pixel area gives true once the
    // area grows to 1500. A shrinking area gives false and causes no request.
    return decoded < whole && decoded < FitSide();
}

void Delivered(const std::shared_ptr<PreviewOutcome>& outcome, const std::string& path, const std::string& extension,
               const std::string& folder) {
    // Only the outcome of the latest request is taken; older numbers and outcomes arriving after
    // the window closed are dropped.
    if (!PreviewWindow.window || outcome->number != PreviewWindow.waitingFor) return;
    PreviewWindow.waitingFor = 0;
    PreviewWindow.busyTimer->stop();
    PreviewWindow.busy->hide();
    ++PreviewWindow.delivered;
    PreviewWindow.after = outcome->after;
    PreviewWindow.outputSize = QSize(outcome->result.outputWidth, outcome->result.outputHeight);
    // The input size is updated only when an input image came along, so it always describes the
    // held before image.
    if (!outcome->before.isNull()) PreviewWindow.inputSize = QSize(outcome->result.inputWidth, outcome->result.inputHeight);
    PreviewWindow.shownPath = path;
    // A new input replaces the held one. Without one, the held input is kept only if it belongs to
    // this same file.
    if (!outcome->before.isNull()) {
        PreviewWindow.before = outcome->before;
        PreviewWindow.beforePath = path;
    } else if (PreviewWindow.beforePath != path) {
        PreviewWindow.before = QImage();
        PreviewWindow.beforePath.clear();
    }
    QString info = InfoFor(*outcome, extension, folder);
    // The "Showing Input" prefix is added only on success, matching what SetPreviewBefore toggles
    // later.
    if (PreviewWindow.showBefore && outcome->result.failure == PreviewFailure::None) info = Text("Showing Input") + "   " + info;
    SetInfo(info);
    ShowCurrentImage();
}

// Sends the file on show with the values in force to the work thread.
void RequestPreview() {
    if (!PreviewWindow.window) return;
    // A conversion run owns the job's values; the preview waits for its end.
    if (ProgressWindow.window) {
        PreviewWindow.changeTimer->start(kRunRetry);
        return;
    }
    // The queue is read afresh. The file on show keeps its place by path. Example: showing b at
    // index 1 of [a, b, c], with a removed, gives [b, c] and index 0, which is still b.
    const std::vector<std::string> files = QueuedFiles();
    const std::string current = PreviewWindow.index < static_cast<int>(PreviewWindow.files.size())
                                    ? PreviewWindow.files[static_cast<std::size_t>(PreviewWindow.index)]
                                    : std::string();
    PreviewWindow.files = files;
    const auto kept = std::find(files.begin(), files.end(), current);
    PreviewWindow.index = kept != files.end() ? static_cast<int>(kept - files.begin()) : 0;

    PreviewRequest request;
    // While following, the values shown in Preferences are rendered instead of the stored
    // settings.
    request.settings = PreviewWindow.followPreferences ? PreviewWindow.followed : Settings;
    // With nothing queued the request carries an empty path.
    request.inputPath = files.empty() ? std::string() : files[static_cast<std::size_t>(PreviewWindow.index)];
    if (const auto entry = InputFiles.find(request.inputPath); entry != InputFiles.end())
        request.relativeSubfolder = entry->second.relativeSubfolder;
    request.outputExtension = SelectedExtension();
    request.outputFolder = SelectedFolder(request.inputPath);
    // The counter is at least 1.
    request.counter = std::max(Job.counter, 1);
    request.randomNumber = Job.randomNumber;
    // The input is asked for only when the before view is on and no input for this file is held.
    request.withInput = PreviewWindow.showBefore && PreviewWindow.beforePath != request.inputPath;
    // A fitted view needs the output only as large as the area: decoded at a reduced scale.
    request.fitWithin = PreviewWindow.actual ? 0 : FitSide();
    // The drawing module starts on the main thread, before a thread draws with it.
    if (request.settings.watermark.doWatermark != 0 || request.settings.frame.doFrame != 0) {
        std::string why;
        DrawingAvailable(why);
    }
    // Copies for the callback, so Delivered reports the folder and extension this request used
    // even if the boxes have changed since.
    const std::string path = request.inputPath, extension = request.outputExtension, folder = request.outputFolder;
    // The number StartPreviewWork returns is the one Delivered compares with outcome->number.
    PreviewWindow.waitingFor = StartPreviewWork(std::move(request), [path, extension, folder](std::shared_ptr<PreviewOutcome> outcome) {
        Delivered(outcome, path, extension, folder);
    });
    // A running busy timer is left alone, so a stream of requests does not push the busy line
    // back. Its handler shows the line only while a request is outstanding.
    if (!PreviewWindow.busyTimer->isActive()) PreviewWindow.busyTimer->start(kBusyAfter);
    // The buttons follow the new index at once, while the old picture stays until the new one
    // arrives.
    ShowCurrentImage();
}

QPushButton* MakeButton(QWidget* parent, const char* key, const char* tipKey, const QKeySequence& shortcut,
                        bool checkable) {
    auto* button = new QPushButton(Text(key), parent);
    button->setAccessibleName(Text(key));
    if (tipKey) {
        button->setToolTip(Text(tipKey));
        button->setAccessibleDescription(Text(tipKey));
    }
    button->setShortcut(shortcut);
    button->setCheckable(checkable);
    // With autoDefault off, Enter presses no button. With TabFocus, a click does not take the
    // focus from the scroll area.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Beside the main window, on its right, when no frame was stored.
QRect InitialFrame() {
    const auto& stored = Settings.previewWindow;
    // A stored frame with a positive width and height takes precedence over placing the window
    // beside the main window.
    if (stored.width > 0 && stored.height > 0) return FitStoredFrame(stored.x, stored.y, stored.width, stored.height);
    QPoint at(100, 100);
    int width = kDefaultWidth;
    const QScreen* screen = MainWindow.window ? MainWindow.window->screen() : QGuiApplication::primaryScreen();
    if (MainWindow.window && screen) {
        // On the side of the main window with more room, narrower when that makes it fit there.
        const QRect main = MainWindow.window->frameGeometry(), area = screen->availableGeometry();
        constexpr int gap = 10, narrowest = 320;
        // Example: available area ending at x 1919 and the main frame ending at 1200 give right
        // room 709. The width stays 640 and the window goes at x 1210. With less than 320 pixels
        // of room, the width stays 640 and the clamp below moves the window onto the screen.
        const int right = area.right() - main.right() - gap, left = main.left() - area.left() - gap;
        const bool onRight = right >= left;
        const int room = onRight ? right : left;
        if (room >= narrowest) width = std::min(width, room);
        at = QPoint(onRight ? main.right() + gap : main.left() - gap - width, main.top());
    } else if (MainWindow.window) {
        at = MainWindow.window->frameGeometry().topRight() + QPoint(10, 0);
    }
    QRect frame = FitStoredFrame(at.x(), at.y(), width, kDefaultHeight);
    // Where there is no room beside it, as far to that side as the screen allows.
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Right and bottom are clamped first and left and top last, so the top-left corner stays
        // on screen when the frame is larger than the area.
        if (frame.right() > area.right()) frame.moveRight(area.right());
        if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
        frame.moveTopLeft(QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    }
    return frame;
}

void BuildPreviewWindow() {
    auto* window = new QWidget(MainWindow.window, Qt::Window);
    // The follow state is saved around the reset, because PreviewFollow may have set it while the
    // window was closed.
    const bool follow = PreviewWindow.followPreferences;
    const ConversionSettings followed = PreviewWindow.followed;
    PreviewWindow = PreviewWindowParts{};
    PreviewWindow.followPreferences = follow;
    PreviewWindow.followed = followed;
    PreviewWindow.window = window;
    window->setObjectName("PreviewWindow");
    window->setWindowTitle(Text("Title"));
    window->setAccessibleName(Text("Title"));
    window->setMinimumSize(320, 240);
    window->installEventFilter(new PreviewEvents(window));
    // Deleted along with the main window: the work ends with it.
    QObject::connect(window, &QObject::destroyed, [window] {
        // After ClosePreviewWindow, window is already null here, so destroying the closed window
        // leaves the new or empty parts untouched.
        if (PreviewWindow.window != window) return;
        StopPreviewWork();
        PreviewWindow = PreviewWindowParts{};
    });

    auto* scroll = PreviewWindow.scroll = new QScrollArea(window);
    // Resizable in the fitted view, so the canvas always fills the viewport. SetPreviewActualSize
    // turns this off at 1:1.
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setFocusPolicy(Qt::StrongFocus);
    // A function-local static, so the factory is installed once per process however often the
    // window is rebuilt.
    static const bool factory = (QAccessible::installFactory(PictureAccessible), true);
    (void)factory;
    auto* canvas = new PreviewCanvas;
    canvas->setObjectName("PreviewPicture");
    canvas->setAccessibleName(Text("Picture"));
    // The canvas never takes the focus, so keys reach the scroll area and the buttons.
    canvas->setFocusPolicy(Qt::NoFocus);
    PreviewWindow.picture = canvas;
    scroll->setWidget(canvas);

    auto* info = PreviewWindow.info = new QLabel(window);
    info->setObjectName("PreviewInfo");
    info->setWordWrap(true);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* busy = PreviewWindow.busy = new QLabel(Text("Working"), window);
    busy->setObjectName("PreviewBusy");
    busy->setAccessibleName(Text("Working"));
    busy->hide();

    // Single-key shortcuts: B, 1, Page Up, Page Down and Escape.
    PreviewWindow.beforeButton = MakeButton(window, "Before", "Before Tip", QKeySequence(Qt::Key_B), true);
    PreviewWindow.actualSize = MakeButton(window, "Actual Size", "Actual Size Tip", QKeySequence(Qt::Key_1), true);
    PreviewWindow.previous = MakeButton(window, "Previous", "Previous Tip", QKeySequence(Qt::Key_PageUp), false);
    PreviewWindow.next = MakeButton(window, "Next", "Next Tip", QKeySequence(Qt::Key_PageDown), false);
    PreviewWindow.close = MakeButton(window, "Close", nullptr, QKeySequence(Qt::Key_Escape), false);
    QObject::connect(PreviewWindow.beforeButton, &QPushButton::clicked, [](bool on) { SetPreviewBefore(on); });
    QObject::connect(PreviewWindow.actualSize, &QPushButton::clicked, [](bool on) { SetPreviewActualSize(on); });
    QObject::connect(PreviewWindow.previous, &QPushButton::clicked, [] { StepPreview(-1); });
    QObject::connect(PreviewWindow.next, &QPushButton::clicked, [] { StepPreview(1); });
    // Deferred like the close box, so the button is not deleted inside its own clicked signal.
    QObject::connect(PreviewWindow.close, &QPushButton::clicked, [] { QTimer::singleShot(0, [] { ClosePreviewWindow(); }); });
    // The arrows step through the queue too (Up and Down still scroll a 1:1 picture).
    for (const auto& [key, delta] : {std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Right, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        QObject::connect(shortcut, &QShortcut::activated, [delta] { StepPreview(delta); });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PreviewWindow.beforeButton);
    buttons->addWidget(PreviewWindow.actualSize);
    buttons->addSpacing(12);
    buttons->addWidget(PreviewWindow.previous);
    buttons->addWidget(PreviewWindow.next);
    buttons->addStretch(1);
    buttons->addWidget(busy);
    buttons->addWidget(PreviewWindow.close);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(scroll, 1);
    layout->addWidget(info);
    layout->addLayout(buttons);

    // Single-shot, so restarting it on each change delays one request rather than queueing
    // several.
    PreviewWindow.changeTimer = new QTimer(window);
    PreviewWindow.changeTimer->setSingleShot(true);
    QObject::connect(PreviewWindow.changeTimer, &QTimer::timeout, [] { RequestPreview(); });
    PreviewWindow.busyTimer = new QTimer(window);
    PreviewWindow.busyTimer->setSingleShot(true);
    QObject::connect(PreviewWindow.busyTimer, &QTimer::timeout, [] {
        if (PreviewWindow.waitingFor != 0) PreviewWindow.busy->show();
    });

    // The main window's choices the picture depends on.
    if (MainWindow.inputBox) QObject::connect(MainWindow.inputBox, &QLineEdit::textChanged, window, [] { PreviewSettingsChanged(); });
    for (QComboBox* box : {MainWindow.folderBox, MainWindow.formatBox})
        if (box) QObject::connect(box, &QComboBox::currentTextChanged, window, [] { PreviewSettingsChanged(); });

    const QRect frame = InitialFrame();
    window->resize(frame.size());
    window->move(frame.topLeft());
    // Maximized after the frame is set, so restoring returns to that frame.
    if (Settings.previewWindow.isMaximized == 1) window->setWindowState(Qt::WindowMaximized);
    SetInfo(QString());
}

}  // namespace

void OpenPreviewWindow() {
    // The window is built once and reused while open. Every call asks for a fresh picture.
    if (!PreviewWindow.window) BuildPreviewWindow();
    QWidget* window = PreviewWindow.window;
    window->show();
    window->raise();
    window->activateWindow();
    RequestPreview();
}

void RecordPreviewWindowFrame() {
    QWidget* window = PreviewWindow.window;
    if (!window) return;
    const Qt::WindowStates state = window->windowState();
    auto& stored = Settings.previewWindow;
    // A minimized window leaves the stored frame unchanged.
    if (state & Qt::WindowMinimized) return;
    // A maximized window keeps the stored normal frame, so the next restore has one to use.
    if (state & Qt::WindowMaximized) {
        stored.isMaximized = 1;
        if (stored.width <= 0) {  // a frame to come back to
            stored.width = kDefaultWidth;
            stored.height = kDefaultHeight;
        }
        return;
    }
    stored.isMaximized = 0;
    stored.x = window->x();
    stored.y = window->y();
    stored.width = window->width();
    stored.height = window->height();
}

void ClosePreviewWindow() {
    QWidget* window = PreviewWindow.window;
    if (!window) return;
    // The frame is recorded while the window still exists, and the work is stopped before the
    // reset, so no outcome lands in a half-empty window.
    RecordPreviewWindowFrame();
    StopPreviewWork();
    const bool follow = PreviewWindow.followPreferences;
    const ConversionSettings followed = PreviewWindow.followed;
    PreviewWindow = PreviewWindowParts{};
    PreviewWindow.followPreferences = follow;
    PreviewWindow.followed = followed;
    window->hide();
    // Deleted later, not at once, as this can run from the window's own events.
    window->deleteLater();
}

void PreviewSettingsChanged() {
    // A change while the window is closed is ignored; opening the window requests a picture
    // anyway.
    if (!PreviewWindow.window) return;
    PreviewWindow.changeTimer->start(kChangePause);
}

void PreviewFollow(const ConversionSettings* shown) {
    // Kept while the window is closed too: the window opens with them.
    PreviewWindow.followPreferences = shown != nullptr;
    if (shown) PreviewWindow.followed = *shown;
    PreviewSettingsChanged();
}

void StepPreview(int delta) {
    if (!PreviewWindow.window) return;
    PreviewWindow.files = QueuedFiles();
    const int last = static_cast<int>(PreviewWindow.files.size()) - 1;
    // Example: three files, index 2, delta +1 clamps to 2 and returns without work. An empty queue
    // gives index 0.
    const int index = std::clamp(PreviewWindow.index + delta, 0, std::max(last, 0));
    if (index == PreviewWindow.index) return;
    PreviewWindow.index = index;
    // The pending change request is dropped because this request goes out now.
    PreviewWindow.changeTimer->stop();
    RequestPreview();
}

void SetPreviewBefore(bool before) {
    if (!PreviewWindow.window) return;
    PreviewWindow.showBefore = before;
    // Without an input for the file on show, a new request fetches one. Otherwise the prefix of
    // the information line is toggled here with no new work.
    if (before && PreviewWindow.beforePath != PreviewWindow.shownPath) {
        RequestPreview();  // the input comes along with the next picture
        return;
    }
    QString info = PreviewWindow.info->text();
    const QString mark = Text("Showing Input") + "   ";
    if (before && !info.startsWith(mark)) info = mark + info;
    if (!before && info.startsWith(mark)) info = info.mid(mark.size());
    SetInfo(info);
    ShowCurrentImage();
}

void SetPreviewActualSize(bool actual) {
    if (!PreviewWindow.window) return;
    PreviewWindow.actual = actual;
    // At 1:1 the scroll area stops resizing the canvas, which then keeps the image size.
    PreviewWindow.scroll->setWidgetResizable(!actual);
    ShowCurrentImage();
    // 1:1 shows the output decoded whole, and the input whole.
    if (!actual) return;
    // An input held at a reduced size has its path cleared, so the next request asks for the input
    // again whole.
    const bool inputReduced = !PreviewWindow.before.isNull() && PreviewWindow.before.size() != PreviewWindow.inputSize;
    if (inputReduced) PreviewWindow.beforePath.clear();
    // The output is requested again only when it was delivered smaller than its full size.
    if (inputReduced || (PreviewWindow.after.size() != PreviewWindow.outputSize && !PreviewWindow.outputSize.isEmpty()))
        RequestPreview();
}

// Empty while the window is closed.
QString PreviewInfoText() { return PreviewWindow.info ? PreviewWindow.info->text() : QString(); }
