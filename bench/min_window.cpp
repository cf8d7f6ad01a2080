// The reference for the window-mode benchmark: the smallest Qt Widgets program that shows one
// empty window, with the title given as its parameter.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("empty window"));
    window.resize(510, 300);
    window.show();
    return application.exec();
}
