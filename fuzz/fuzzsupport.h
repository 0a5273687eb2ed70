#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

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

// libFuzzer's default input limit of 4 KiB is far below the documents that overflow or exhaust
// a parser; a target that reads documents asks for this limit unless the command line names
// one. libFuzzer reads its flags only after its initialisation, so the added one counts.
inline void fuzzMaxLen(int *argc, char ***argv, int bytes)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return;
    }
    static QByteArray flag = "-max_len=" + QByteArray::number(bytes);
    static char **extended = new char *[*argc + 2];
    for (int i = 0; i < *argc; ++i)
        extended[i] = (*argv)[i];
    extended[*argc] = flag.data();
    extended[*argc + 1] = nullptr;
    ++*argc;
    *argv = extended;
}

const int documentMaxLen = 1024 * 1024 + 4096;

// The input as a project file in a folder of the process's own, for the readers that take a
// path; "" when it cannot be written.
inline QString inputAsProjectFile(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.epr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

#endif
