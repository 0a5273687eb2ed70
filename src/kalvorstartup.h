#ifndef KALVORSTARTUP_H
#define KALVORSTARTUP_H

#include <QUrl>

// The program's start-up routine: from the application's identity to the event loop and the
// teardown. The scene address is a parameter only so that tests can start a broken scene.
int kalvorMain(int argc, char *argv[],
               const QUrl &mainScene = QUrl(QStringLiteral("qrc:///qml/main.qml")));

#endif
