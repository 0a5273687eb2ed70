#include "shellopener.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <QDir>
#include <shellapi.h>
#include <windows.h>
#endif

bool ShellOpener::open(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(native.utf16()), nullptr, nullptr,
                      SW_SHOWNORMAL));
    return result > 32;
#else
    // The path is the opener's only argument: no shell, no word splitting, full Unicode.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
#endif
}
