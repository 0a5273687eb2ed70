#include "mailsender.h"

#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <QDir>
#include <QThread>
#include <memory>
#include <string>
#include <windows.h>

// The wide-character form of the simple mail interface, as MAPI32.DLL exports it.
namespace {
struct MailFile
{
    ULONG reserved;
    ULONG flags;
    ULONG position;
    PWSTR pathName;
    PWSTR fileName;
    PVOID fileType;
};
struct MailRecipient
{
    ULONG reserved;
    ULONG recipientClass;
    PWSTR name;
    PWSTR address;
    ULONG entryIdSize;
    PVOID entryId;
};
struct MailMessage
{
    ULONG reserved;
    PWSTR subject;
    PWSTR noteText;
    PWSTR messageType;
    PWSTR dateReceived;
    PWSTR conversationId;
    ULONG flags;
    MailRecipient *originator;
    ULONG recipientCount;
    MailRecipient *recipients;
    ULONG fileCount;
    MailFile *files;
};
constexpr ULONG recipientTo = 1;
constexpr ULONG logonUi = 0x1, showDialog = 0x8;
constexpr ULONG success = 0, userAbort = 1;
} // namespace
#else
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#endif

namespace {
// The mail program makes a mailto address of the recipient: anything beyond a plain address
// (a "?", "&" or "%", a blank, a comma) could add recipients, headers or attachments to it.
bool plainAddress(const QString &address)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\s@?&#%,;:<>()\\[\\]\"'\\\\/]+"
                                                         "@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    return address.size() <= 254 && plain.match(address).hasMatch();
}

// A mail program that fails does so at once; one that has opened the message may run for as
// long as the user writes, and what it returns then says nothing of the message.
constexpr int failureWindowMs = 30000;
} // namespace

MailSender::MailSender(QObject *parent) : QObject(parent) {}

bool MailSender::send(const QString &recipient, const QString &subject, const QString &attachment)
{
    if (!QFileInfo(attachment).isFile())
        return false;
    const QString to = plainAddress(recipient.trimmed()) ? recipient.trimmed() : QString();
#ifdef Q_OS_WIN
    // The simple mail interface of whatever mail program the user has set up; loaded at run
    // time, as a machine without one has no such library.
    HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
    if (!mapi)
        return false;
    using SendMail = ULONG(WINAPI *)(ULONG_PTR, ULONG_PTR, MailMessage *, ULONG, ULONG);
    const auto sendMail =
        reinterpret_cast<SendMail>(reinterpret_cast<void *>(GetProcAddress(mapi, "MAPISendMailW")));
    if (!sendMail) {
        FreeLibrary(mapi);
        return false;
    }
    // The call returns only when the user has closed the mail program's message window: it
    // runs on a thread of its own, so that the program's window goes on painting meanwhile.
    auto taken = std::make_shared<bool>(false);
    QThread *thread = QThread::create(
        [mapi, sendMail, taken, file = QDir::toNativeSeparators(attachment).toStdWString(),
         title = QFileInfo(attachment).fileName().toStdWString(), name = to.toStdWString(),
         address = (QStringLiteral("SMTP:") + to).toStdWString(),
         subjectText = subject.toStdWString(), hasRecipient = !to.isEmpty()]() mutable {
            MailFile mailFile = {};
            mailFile.position = ULONG(-1);
            mailFile.pathName = &file[0];
            mailFile.fileName = &title[0];
            MailRecipient addressee = {};
            addressee.recipientClass = recipientTo;
            addressee.name = &name[0];
            addressee.address = &address[0];
            MailMessage message = {};
            message.subject = &subjectText[0];
            message.fileCount = 1;
            message.files = &mailFile;
            if (hasRecipient) {
                message.recipientCount = 1;
                message.recipients = &addressee;
            }
            // the mail program's own window shows the message; the user sends it from there
            const ULONG result = sendMail(0, 0, &message, showDialog | logonUi, 0);
            FreeLibrary(mapi);
            *taken = result == success || result == userAbort;
        });
    connect(thread, &QThread::finished, this, [this, taken] { emit finished(*taken); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
#else
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return false;
    // every value is an argument of its own: nothing reaches a shell
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                          QStringLiteral("--attach"), attachment};
    if (!to.isEmpty())
        arguments << to;
    auto *process = new QProcess(this);
    QElapsedTimer started;
    started.start();
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, started](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                emit finished((status == QProcess::NormalExit && code == 0) ||
                              started.elapsed() > failureWindowMs);
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        process->deleteLater();
        emit finished(false);
    });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    return true;
#endif
}
