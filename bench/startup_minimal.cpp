// The floor: the smallest Qt Widgets program that shows a window of the same size.
#include "first_paint_probe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    auto* window = new QLabel(QStringLiteral("ORVO"));
    window->resize(1440, 880);
    new FirstPaintProbe(window);
    window->show();
    return app.exec();
}
