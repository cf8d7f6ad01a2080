// A second reference for the window-mode benchmark: the empty window of min_window with one line
// of text in it. The difference between the two is what the font system costs the first window
// that shows any text (fontconfig's set-up, the font list, one font loaded), which every window
// with a label, a menu or a field pays before it appears.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("empty window"));
    window.resize(510, 300);
    QLabel label("Input File", &window);
    label.move(10, 10);
    window.show();
    return application.exec();
}
