// MakeScreenshots: the main window with sample texts, copied from the screen and saved as JPEG.
#include "gui/screenshots.h"

#include <QBuffer>
#include <QByteArray>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "base/identity.h"
#include "base/platform.h"
#include "base/safe_file.h"
#include "engine/job.h"
#include "gui/commands.h"
#include "gui/images.h"
#include "gui/main_window.h"
#include "settings/format_lists.h"

namespace {

constexpr int kShotX = 400;
constexpr int kShotY = 400;
constexpr int kSettleMilliseconds = 500;
constexpr int kThumbnailWidth = 180;
constexpr int kJpegQuality = 90;

QString SampleInputText() {
    const std::string format =
        InputFormatList.empty()
            ? "pcx"
            : InputFormatList[static_cast<std::size_t>(NewRandomNumber()) % InputFormatList.size()];
    return QString("c:\\images\\quillon.") + QString::fromStdString(format);
}

// Waits until the timer fires or the window is asked to close (the close box ends every loop).
void LetTheWindowSettle() {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kSettleMilliseconds);
    if (!QuitRequested()) loop.exec();
}

// The window with its frame as the screen shows it. A window system that lets no program read
// the screen (or the off-screen platform) gives the window's own drawing instead.
QImage CopyWindow(QMainWindow* window) {
    QPixmap picture;
    const QRect frame = window->frameGeometry();
    if (QGuiApplication::platformName() == "xcb")
        if (QScreen* screen = window->screen())
            picture = screen->grabWindow(0, frame.x() - screen->geometry().x(), frame.y() - screen->geometry().y(),
                                         frame.width(), frame.height());
    if (picture.isNull() || picture.width() != frame.width() || picture.height() != frame.height())
        picture = window->grab();
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB888);
    image.setDevicePixelRatio(1.0);
    return image;
}

// The web address in black, small and sans-serif, near the lower right corner.
void DrawWebAddress(QImage& image) {
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPointSize(8);
    const QString address = QString::fromLatin1(MakerWebsite);
    const QFontMetrics metrics(font, &image);
    const int x = image.width() - metrics.horizontalAdvance(address) - 35;
    const int y = image.height() - 26;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics.ascent()), address);
}

// Encodes in memory and replaces the file through a new descriptor: the folder may be shared,
// and a link planted at the name must not be written through.
bool SaveJpeg(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", kJpegQuality)) return false;
    return WriteFileReplacing(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

int ThumbnailHeight(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const double ratio = static_cast<double>(width) / static_cast<double>(height);
    return static_cast<int>(std::floor(kThumbnailWidth / ratio + 0.5));
}

void MakeScreenshots(const std::string& requestedFolder) {
    std::string folder = requestedFolder.empty() ? ProgramFolder() : requestedFolder;
    if (folder.back() != '/') folder += '/';
    if (FileSize(folder) != -2) return;

    CreateMainWindow();
    QMainWindow* window = MainWindow.window;
    PlaceMainWindow(kShotX, kShotY, kMinimumClientWidth, kClientHeight);
    FinishMainWindow();
    window->activateWindow();

    MainWindow.inputBox->setText(SampleInputText());
    MainWindow.folderBox->addItem(MenuIcon("FavFolder"), "d:\\converted\\");
    MainWindow.folderBox->setCurrentIndex(MainWindow.folderBox->count() - 1);
    MainWindow.formatBox->setFocus();
    MainWindow.folderBox->setFocus();
    MainWindow.convertButton->setFocus();

    LetTheWindowSettle();

    QImage image = CopyWindow(window);
    DrawWebAddress(image);
    SaveJpeg(image, folder + "lumadex1.jpg");
    const QImage thumbnail = image.scaled(kThumbnailWidth, ThumbnailHeight(image.width(), image.height()),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    SaveJpeg(thumbnail, folder + "lumadex1x.jpg");
}
