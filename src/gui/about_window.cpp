// The About window: banner, title, copyright, the web and mail links, OK.
#include "gui/about_window.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "base/identity.h"
#include "gui/child_window.h"
#include "gui/dialogs.h"
#include "gui/images.h"
#include "gui/ui_text.h"
#include "settings/settings.h"
#include "settings/texts.h"

AboutWindowParts AboutWindow;

namespace {

QLabel* MakeLabel(QDialog* window, const QString& text, QRect rect, Qt::Alignment alignment) {
    auto* label = new QLabel(text, window);
    label->setGeometry(rect);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A blue link showing `shown` that opens `target`; `caption` is the text in front of it.
QLabel* MakeLink(QDialog* window, QLabel* caption, const QString& shown, const QString& target, QRect rect) {
    auto* link = new QLabel(window);
    link->setGeometry(rect);
    link->setTextFormat(Qt::RichText);
    link->setText(QString("<a href=\"%1\" style=\"color:#0000ff\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
    link->setOpenExternalLinks(false);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Reached by Tab; a click opens the link and leaves the focus where it was, so that Return
    // still closes the window.
    link->setFocusPolicy(Qt::TabFocus);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(target);
    caption->setBuddy(link);
    link->setAccessibleName(caption->text() + " " + shown);
    QObject::connect(link, &QLabel::linkActivated, [](const QString& address) { OpenWithShell(address); });
    return link;
}

// One line of the label's width holds the whole text: where the window's font is too wide for
// it, the label's font is made smaller step by step until the line fits.
void FitOnOneLine(QLabel* label) {
    QFont font = label->font();
    const bool points = font.pointSizeF() > 0;
    const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(label->text()) <= label->width(); };
    for (int step = 0; step < 40 && !fits(); ++step) {
        if (points && font.pointSizeF() > 5.5) font.setPointSizeF(font.pointSizeF() - 0.25);
        else if (!points && font.pixelSize() > 7) font.setPixelSize(font.pixelSize() - 1);
        else break;
    }
    label->setFont(font);
}

}  // namespace

QString WebsiteAddress() { return QString::fromLatin1(MakerWebsite); }
QString SupportMailLink() { return QString("mailto:") + MakerMail; }

void OpenAboutWindow() {
    if (AboutWindow.window) {
        AboutWindow.window->activateWindow();
        return;
    }
    AboutWindowParts& a = AboutWindow;
    QDialog* window = a.window = MakeChildWindow(UiText("About", "Title"), 360, 240);
    window->setObjectName("AboutWindow");

    a.banner = new QLabel(window);
    a.banner->setGeometry(0, 0, 360, 40);
    a.banner->setPixmap(BannerImage());
    a.banner->setAccessibleName(QString::fromLatin1(ProductTitle));

    a.panel = new QFrame(window);
    a.panel->setGeometry(0, 40, 360, 150);
    a.panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    a.panel->setLineWidth(1);

    const QString title = QString::fromStdString(MakeTitle());
    a.title = MakeLabel(window, title, QRect(20, 50, 320, 20), Qt::AlignHCenter);
    a.copyright = MakeLabel(window, QString::fromUtf8(MakerNotice), QRect(20, 70, 320, 20), Qt::AlignHCenter);
    FitOnOneLine(a.copyright);

    QLabel* webCaption = MakeLabel(window, UiText("About", "Website"), QRect(80, 100, 60, 20), Qt::AlignLeft);
    QLabel* mailCaption = MakeLabel(window, UiText("About", "Email"), QRect(80, 120, 50, 20), Qt::AlignLeft);
    a.webLink = MakeLink(window, webCaption, WebsiteAddress(), WebsiteAddress(), QRect(140, 100, 215, 20));
    a.mailLink = MakeLink(window, mailCaption, QString::fromLatin1(MakerMail), SupportMailLink(),
                          QRect(140, 120, 215, 20));

    a.ok = new QPushButton(UiText("Dialog", "OK"), window);
    a.ok->setGeometry(140, 200, 80, 25);
    a.ok->setDefault(true);
    QObject::connect(a.ok, &QPushButton::clicked, window, &QDialog::accept);
    QWidget::setTabOrder(a.webLink, a.mailLink);
    QWidget::setTabOrder(a.mailLink, a.ok);

    // OK, Return (the default button), Escape and the close box all end in finished.
    QObject::connect(window, &QDialog::finished, [] { CloseAboutWindow(); });
    ShowChildWindow(window);
    a.ok->setFocus();
}

void CloseAboutWindow() {
    QDialog* window = AboutWindow.window;
    if (!window) return;
    AboutWindow = AboutWindowParts{};
    DisposeChildWindow(window);
}
