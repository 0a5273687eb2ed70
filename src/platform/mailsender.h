#ifndef MAILSENDER_H
#define MAILSENDER_H

#include <QObject>
#include <QString>

// Hands a message with one attachment to the user's mail program, which opens it for the user
// to look at and send: `xdg-email` started without a shell on Linux, the system's simple mail
// interface (MAPI) on Windows. `finished` tells whether a mail program took it.
class MailSender : public QObject
{
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr);

    // False when nothing could even be started; otherwise `finished` follows. A recipient
    // that is not a plain address is left for the user to fill in.
    bool send(const QString &recipient, const QString &subject, const QString &attachment);

signals:
    void finished(bool taken);
};

#endif
