// The floor of the start-up benchmark: an empty Qt Quick window of the main window's size.
#include <QApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQuickView view;
    view.setTitle(QStringLiteral("bench-empty"));
    view.setFlags(Qt::Window | Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 1366, 860);
    view.show();
    return app.exec();
}
