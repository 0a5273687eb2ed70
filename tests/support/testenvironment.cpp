/*
 * Builds a temporary directory tree and points this process's environment at it, so settings, data
 * and temporary files land there and the desktop's openers resolve to shell scripts. The scripts
 * and the methods communicate through files in bin: a flag file makes a script exit with 3 and log
 * nothing, otherwise it appends its arguments to a log that the methods read back. Construct it
 * before code that looks up these paths or starts a child process, because earlier lookups are not
 * redone.
 */
#include "testenvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTextStream>

TestEnvironment::TestEnvironment(QObject *parent) : QObject(parent)
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("data"));
    root.mkpath(QStringLiteral("tmp"));
    root.mkpath(QStringLiteral("bin"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    qputenv("TMPDIR", QFile::encodeName(tempPath()));
    // QSettings keeps its default paths once worked out, so the folder is also set here in case
    // that happened before the variable changed.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, configHome());

    const QString opener = root.filePath(QStringLiteral("bin/xdg-open"));
    QFile script(opener);
    script.open(QIODevice::WriteOnly);
    QTextStream(&script) << "#!/bin/sh\n"
                            "[ -e \"$(dirname \"$0\")/fail\" ] && exit 3\n"
                            "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.log\"\n";
    script.close();
    // Without the execute permission the search along PATH would pass over the script and find the
    // desktop's real opener.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // and a stand-in for the desktop's mail opener, one line of arguments per call
    const QString mailer = root.filePath(QStringLiteral("bin/xdg-email"));
    QFile mailScript(mailer);
    mailScript.open(QIODevice::WriteOnly);
    // A call with the arguments --attach and a.pdf logs "--attach|a.pdf|": a bar follows the last
    // argument too.
    QTextStream(&mailScript) << "#!/bin/sh\n"
                                "[ -e \"$(dirname \"$0\")/mailfail\" ] && exit 3\n"
                                "printf '%s|' \"$@\" >> \"$(dirname \"$0\")/mailed.log\"\n"
                                "echo >> \"$(dirname \"$0\")/mailed.log\"\n";
    mailScript.close();
    mailScript.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    // In front, so that the stubs win, while sh, dirname and other tools are still found behind
    // them.
    qputenv("PATH",
            QFile::encodeName(root.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
}

QString TestEnvironment::configHome() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

QString TestEnvironment::dataHome() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString TestEnvironment::tempPath() const
{
    return m_dir.filePath(QStringLiteral("tmp"));
}

QStringList TestEnvironment::exportedDocuments() const
{
    QStringList found;
    QDirIterator it(tempPath(), {QStringLiteral("*.ods")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QStringList TestEnvironment::openedFiles() const
{
    QFile log(m_dir.filePath(QStringLiteral("bin/opened.log")));
    // The script creates the log on its first successful call, so a missing file means an empty
    // list.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestEnvironment::clearOpenedFiles()
{
    QFile::remove(m_dir.filePath(QStringLiteral("bin/opened.log")));
}

QStringList TestEnvironment::mailedMessages() const
{
    QFile log(m_dir.filePath(QStringLiteral("bin/mailed.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestEnvironment::setMailerFails(bool fails)
{
    const QString flag = m_dir.filePath(QStringLiteral("bin/mailfail"));
    if (fails) {
        QFile f(flag);
        // Opening for writing creates the empty file, and its existence is what the script tests.
        f.open(QIODevice::WriteOnly);
    } else {
        QFile::remove(flag);
    }
}

void TestEnvironment::setOpenerFails(bool fails)
{
    const QString flag = m_dir.filePath(QStringLiteral("bin/fail"));
    if (fails) {
        QFile f(flag);
        f.open(QIODevice::WriteOnly);
    } else {
        QFile::remove(flag);
    }
}

QProcessEnvironment TestEnvironment::processEnvironment() const
{
    // This copy already has the stubs on PATH, from the constructor's qputenv(). The three folders
    // are set again so that a later change in this process does not reach the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    env.insert(QStringLiteral("TMPDIR"), tempPath());
    return env;
}
