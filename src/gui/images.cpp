// The numbered pictures: built-in artwork and the pictures themes put in their place.
//
// The built-in pictures are drawn as SVG in resources/icons and rendered by the build at every
// icon size and at double size (the module's resources :/pictures/NAME_SIZE.png). Every picture
// is a set of renderings that are decoded only when a control first shows a size, so that loading
// the pictures and applying a theme cost next to nothing before the main window appears.
#include "gui/images.h"

#include <QApplication>
#include <QBuffer>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "app/startup.h"
#include "base/text.h"

namespace {

std::map<int, QIcon> Pictures;

// The sizes rendered by the build: the five icon sizes of Interface/UI Size and their doubles.
constexpr int kBuiltInSizes[] = {16, 24, 32, 48, 64, 96, 128};

QImage DecodeRendering(const PictureRendering& rendering) {
    QByteArray data = rendering.png;
    QBuffer buffer(&data);
    QImageReader reader;
    if (rendering.resource.isEmpty()) {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        reader.setFileName(rendering.resource);
    }
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    QImage image;
    return reader.read(&image) ? image : QImage();
}

// The disabled, active and selected looks come from the style, as for any icon.
QPixmap StyledPixmap(QIcon::Mode mode, const QPixmap& pixmap) {
    if (mode == QIcon::Normal || pixmap.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return pixmap;
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    return styled.isNull() ? pixmap : styled;
}

// Qt's interface for icons that make their own pixmaps.
class RenderingsEngine final : public QIconEngine {
public:
    explicit RenderingsEngine(std::vector<PictureRendering> renderings)
        : renderings_(std::move(renderings)), decoded_(renderings_.size()) {}

    QIconEngine* clone() const override { return new RenderingsEngine(renderings_); }
    QString key() const override { return QStringLiteral("lumadex-renderings"); }
    bool isNull() override { return renderings_.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const PictureRendering& rendering : renderings_) sizes << rendering.size;
        return sizes;
    }

    // The size asked for, in the picture's proportions: a picture kept from an earlier icon size
    // is shown at the new one.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (renderings_.empty() || size.isEmpty()) return {};
        return renderings_[BestFor(size)].size.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (renderings_.empty() || size.isEmpty()) return {};
        const auto key = std::make_tuple(size.width(), size.height(), static_cast<int>(mode));
        if (const auto made = made_.find(key); made != made_.end()) return made->second;
        const QPixmap& source = Decoded(BestFor(size));
        QPixmap result = source;
        const QSize target = actualSize(size, mode, state);
        if (!source.isNull() && source.size() != target)
            result = source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        result = StyledPixmap(mode, result);
        made_[key] = result;
        return result;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap result = pixmap(size * scale, mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap picture = scaledPixmap(rect.size(), mode, state, scale);
        if (picture.isNull()) return;
        QRect target(QPoint(), (QSizeF(picture.size()) / scale).toSize());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, picture);
    }

private:
    // The smallest rendering that covers the size, else the largest.
    std::size_t BestFor(const QSize& size) const {
        std::optional<std::size_t> best, largest;
        for (std::size_t i = 0; i < renderings_.size(); ++i) {
            const QSize candidate = renderings_[i].size;
            const auto area = [](QSize s) { return static_cast<qint64>(s.width()) * s.height(); };
            if (!largest || area(candidate) > area(renderings_[*largest].size)) largest = i;
            if (candidate.width() >= size.width() && candidate.height() >= size.height() &&
                (!best || area(candidate) < area(renderings_[*best].size)))
                best = i;
        }
        return best ? *best : *largest;
    }

    const QPixmap& Decoded(std::size_t index) {
        if (!decoded_[index]) decoded_[index] = QPixmap::fromImage(DecodeRendering(renderings_[index]));
        return *decoded_[index];
    }

    std::vector<PictureRendering> renderings_;
    std::vector<std::optional<QPixmap>> decoded_;       // a null pixmap when decoding failed
    std::map<std::tuple<int, int, int>, QPixmap> made_;  // by width, height and mode
};

QIcon BuiltInPicture(const std::string& name) {
    const QString stem = QStringLiteral(":/pictures/") + QString::fromStdString(AsciiLower(name)) + '_';
    std::vector<PictureRendering> renderings;
    for (int size : kBuiltInSizes) renderings.push_back({QSize(size, size), {}, stem + QString::number(size) + ".png"});
    return RenderedPicture(std::move(renderings));
}

QIcon ByName(const std::map<std::string, int>& map, const std::string& name) {
    const auto found = map.find(name);
    return found == map.end() ? QIcon() : ImageIcon(found->second);
}

}  // namespace

QIcon RenderedPicture(std::vector<PictureRendering> renderings) {
    return QIcon(new RenderingsEngine(std::move(renderings)));
}

QIcon ImageIcon(int number) {
    const auto found = Pictures.find(number);
    return found == Pictures.end() ? QIcon() : found->second;
}

void SetImageIcon(int number, const QIcon& icon) { Pictures[number] = icon; }

QPixmap BannerImage() {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return ImageIcon(0).pixmap(QSize(kBannerWidth, kBannerHeight), ratio);
}

QIcon MenuIcon(const std::string& name) { return ByName(MenuIcons, name); }
QIcon ToolbarIcon(const std::string& name) { return ByName(ToolbarIcons, name); }
QIcon ButtonImage(const std::string& name) { return ByName(ButtonImages, name); }

void LoadBuiltInImages() {
    // One drawing per name: the same name in several maps shares one picture.
    std::map<std::string, QIcon> drawings;
    for (const auto* map : {&ButtonImages, &MenuIcons, &ToolbarIcons}) {
        for (const auto& [name, number] : *map) {
            QIcon& drawing = drawings[name];
            if (drawing.isNull()) drawing = BuiltInPicture(name);
            Pictures[number] = drawing;
        }
    }
    Pictures[0] = RenderedPicture({{QSize(kBannerWidth, kBannerHeight), {}, QStringLiteral(":/pictures/banner_360.png")},
                                   {QSize(2 * kBannerWidth, 2 * kBannerHeight), {}, QStringLiteral(":/pictures/banner_720.png")}});
}

int IconPixelSize(int code) {
    static const int sizes[] = {16, 24, 32, 48, 64};
    return code >= 0 && code <= 4 ? sizes[code] : 16;
}
