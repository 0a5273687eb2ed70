#include "shellopener.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>
#else
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
extern char **environ;
#endif

namespace {
std::atomic<ShellOpener::FailureHandler> failureHandler{nullptr};
} // namespace

void ShellOpener::setFailureHandler(FailureHandler handler)
{
    failureHandler = handler;
}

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
    // posix_spawn rather than a detaching fork: forking copies the page tables of the whole
    // program, which costs more than the rest of an export. The opener gets a session of its
    // own, as a detached process would, and is waited for on a thread, so that it leaves no
    // zombie behind and its end is known without holding up the window.
    const QString program = QStringLiteral("xdg-open");
    const QString found = QStandardPaths::findExecutable(program);
    QByteArray executable = QFile::encodeName(found.isEmpty() ? program : found);
    QByteArray argument = QFile::encodeName(path);
    char *argv[] = {executable.data(), argument.data(), nullptr};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigaddset(&mask, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, executable.constData(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    std::thread([child, utf8 = path.toUtf8().toStdString()] {
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR)
                return;
        }
        // Where the desktop has no opener of its own, xdg-open runs the program it chose and
        // ends with it: a program that ran for a while has shown the file, whatever status it
        // ends with. A failure right away means nothing could open it ("no method available").
        const bool soon = std::chrono::steady_clock::now() - started < std::chrono::seconds(30);
        const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (failed && soon) {
            if (const FailureHandler handler = failureHandler)
                handler(utf8.c_str());
        }
    }).detach();
    return true;
#endif
}
