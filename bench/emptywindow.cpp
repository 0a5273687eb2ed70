// The floors of the start-up benchmark, of the main window's size and with the renderer the
// program would take: an empty Qt Quick window; with --text a QML window with one line of text;
// with --text and a project file, that window listing the project's rows as well.
#include "platform/scenerenderer.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

    property var rows: []

    Text {
        anchors.centerIn: parent
        text: "Программа подбора чугунных радиаторов"
        font.pointSize: 24
    }

    ListView {
        x: 20
        y: 300
        width: 1320
        height: 540
        model: rows
        delegate: Row {
            Text { width: 35; text: index + 1 }
            Text { width: 150; text: modelData.articul }
            Text { width: 815; wrapMode: Text.Wrap; text: modelData.caption }
            Text { width: 80; text: modelData.amount }
            Text { width: 120; text: modelData.price }
            Text { width: 120; text: modelData.summ }
        }
    }
}
)";

// The rows' texts as the project file holds them.
QVariantList projectRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVariantList rows;
    const QJsonArray spec =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("spec")).toArray();
    for (const QJsonValue &value : spec) {
        const QJsonObject row = value.toObject();
        QVariantMap texts;
        for (const char *key : {"articul", "caption", "amount", "price", "summ"})
            texts.insert(QLatin1String(key), row.value(QLatin1String(key)).toVariant().toString());
        rows << texts;
    }
    return rows;
}
} // namespace

int main(int argc, char *argv[])
{
    SceneRenderer::choose();
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        QQmlApplicationEngine engine;
        engine.loadData(textScene);
        if (engine.rootObjects().isEmpty())
            return 1;
        if (argc > 2)
            engine.rootObjects().first()->setProperty("rows",
                                                      projectRows(QString::fromLocal8Bit(argv[2])));
        return app.exec();
    }
    QQuickView view;
    view.setTitle(QStringLiteral("bench-empty"));
    view.setFlags(Qt::Window | Qt::FramelessWindowHint);
    view.setGeometry(0, 0, 1366, 860);
    view.show();
    return app.exec();
}
