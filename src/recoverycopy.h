#ifndef RECOVERYCOPY_H
#define RECOVERYCOPY_H

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QVariant>

// A copy of a changed project in the user's private data folder, so that a kill, a crash or a
// logout loses at most the last few seconds of work. Each running program keeps at most one,
// locked for as long as it runs; a copy whose program has gone is offered at the next start.
// The copy is a project file written by the project file writer, and beside it the project's
// own file name and the stamp that file had.
class RecoveryCopy : public QObject
{
    Q_OBJECT
public:
    struct Found
    {
        QString path;        // the copy itself
        QString projectFile; // the file the project came from, or ""
        QString fileStamp;   // that file's stamp when its project was read or written
        QDateTime written;   // when the copy was written
        QVariant record;     // the project, as the project file reader gives it
    };

    explicit RecoveryCopy(QObject *parent = nullptr);
    ~RecoveryCopy() override;

    // The folder of the copies, made for the user alone when it is missing; "" when there is
    // none.
    static QString folder();

    // This program's copy of the project, replaced as a whole; false when it was not written.
    bool write(const QVariant &record, const QString &projectFile, const QString &fileStamp);
    // The project was saved or given up: this program's copy goes.
    void drop();

    // The newest copy whose program has gone, taken over by this one (its copy from now on);
    // with a project file, only a copy of that file. path is "" when there is none.
    Found adoptOrphan(const QString &projectFile = QString());

private:
    bool lockOwn(const QString &base);
    void release();

    QString m_base; // the copy's path without its suffix; "" while this program has none
    QScopedPointer<QLockFile> m_lock;
};

#endif
