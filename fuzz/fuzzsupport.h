#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QApplication>
#include <QDir>
#include <QSettings>

// One application object for the whole fuzzing process, with settings kept out of the user's
// home.
inline void fuzzApplication(int *argc, char ***argv)
{
    static QApplication *app = nullptr;
    if (app)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString home = QDir::tempPath() + QStringLiteral("/kalvor-fuzz-settings");
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home);
    app = new QApplication(*argc, *argv);
}

#endif
