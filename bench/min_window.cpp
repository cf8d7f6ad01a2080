// The references for the window-mode benchmark: the smallest Qt Widgets program that shows one
// empty window, with the title given as its first parameter. With "--label" after the title the
// window holds one line of text: the difference between the two is what the font system costs
// the first window that shows any text (fontconfig's set-up, the font list, one font loaded),
// which every window with a label, a menu or a field pays before it appears.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("empty window"));
    window.resize(510, 300);
    std::unique_ptr<QLabel> label;
    if (argc > 2 && std::strcmp(argv[2], "--label") == 0) {
        label = std::make_unique<QLabel>("Input File", &window);
        label->move(10, 10);
    }
    window.show();
    return application.exec();
}
