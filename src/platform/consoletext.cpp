/*
 * Writes text to standard output; on Windows it tries in turn the output the process already has,
 * the parent's console and a message box.
 */
#include "consoletext.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

bool hasOutput()
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    return out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
}

// The console of the process that started this one, as its standard output.
bool attachParentConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // Attaching a console leaves the C stream as it was; reopening stdout on CONOUT$ is what lets
    // fputs reach it.
    return std::freopen("CONOUT$", "w", stdout) != nullptr;
}

} // namespace
#endif

void ConsoleText::show(const QString &text)
{
#ifdef Q_OS_WIN
    if (!hasOutput() && !attachParentConsole()) {
        const QString title = QCoreApplication::applicationName();
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
                    reinterpret_cast<const wchar_t *>(title.utf16()), MB_OK | MB_ICONINFORMATION);
        return;
    }
#endif
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}
