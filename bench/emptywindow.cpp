// The floors of the start-up benchmark, of the main window's size and with the renderer the
// program would take: an empty Qt Quick window, or with --text a QML window with one line of text.
#include "platform/scenerenderer.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickView>
#include <cstring>

namespace {
const char *const textScene = R"(
import QtQuick 2.5
import QtQuick.Window 2.2

Window {
    title: "bench-text"
    flags: Qt.Window | Qt.FramelessWindowHint
    x: 0
    y: 0
    width: 1366
    height: 860
    visible: true

    Text {
        anchors.centerIn: parent
        text: "Программа подбора чугунных радиаторов"
        font.pointSize: 24
    }
}
)";
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SceneRenderer::choose();
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QQmlApplicationEngine engine;
        engine.loadData(textScene);
        return engine.rootObjects().isEmpty() ? 1 : app.exec();
    }
    QQuickView view;
    view.setTitle(QStringLiteral("bench-empty"));
    view.setFlags(Qt::Window | Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 1366, 860);
    view.show();
    return app.exec();
}
