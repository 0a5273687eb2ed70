#include "recoverycopy.h"

#include "projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <memory>

namespace {
const QString copySuffix = QStringLiteral(".epr");
const QString notesSuffix = QStringLiteral(".json");
const QString lockSuffix = QStringLiteral(".lock");

// A sidecar too large for what it holds is not read.
constexpr qint64 maxNotesSize = 64 * 1024;

QJsonObject readNotes(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > maxNotesSize ||
        !file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

RecoveryCopy::RecoveryCopy(QObject *parent) : QObject(parent) {}

RecoveryCopy::~RecoveryCopy()
{
    release();
}

QString RecoveryCopy::folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return QString();
    const QString path = data + QStringLiteral("/recovery");
    const QFileInfo info(path);
    // a link could lead the copies, and the client's details in them, anywhere
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QString();
    if (!info.exists() && !QDir().mkpath(path))
        return QString();
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool RecoveryCopy::lockOwn(const QString &base)
{
    auto lock = std::make_unique<QLockFile>(base + lockSuffix);
    // only a lock whose program is gone is stale, however old it is
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock.reset(lock.release());
    m_base = base;
    return true;
}

void RecoveryCopy::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_base.clear();
}

bool RecoveryCopy::write(const QVariant &record, const QString &projectFile,
                         const QString &fileStamp)
{
    if (m_base.isEmpty()) {
        const QString dir = folder();
        if (dir.isEmpty() ||
            !lockOwn(dir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)))
            return false;
    }
    const QJsonObject notes{
        {QStringLiteral("file"), projectFile},
        {QStringLiteral("stamp"), fileStamp},
        {QStringLiteral("written"), QDateTime::currentDateTime().toString(Qt::ISODate)}};
    QSaveFile sidecar(m_base + notesSuffix);
    if (!sidecar.open(QIODevice::WriteOnly))
        return false;
    sidecar.write(QJsonDocument(notes).toJson(QJsonDocument::Compact));
    return sidecar.commit() && ProjectFile::save(m_base + copySuffix, record);
}

void RecoveryCopy::drop()
{
    if (m_base.isEmpty())
        return;
    QFile::remove(m_base + copySuffix);
    QFile::remove(m_base + notesSuffix);
    release();
}

RecoveryCopy::Found RecoveryCopy::adoptOrphan(const QString &projectFile)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return {};
    const QString wanted =
        projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absoluteFilePath();
    const QFileInfoList copies =
        QDir(dir).entryInfoList({QStringLiteral("*") + copySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const QString base = copy.absolutePath() + QLatin1Char('/') + copy.completeBaseName();
        if (base == m_base)
            continue;
        const QJsonObject notes = readNotes(base + notesSuffix);
        const QString file = notes.value(QStringLiteral("file")).toString();
        if (!wanted.isEmpty() && QFileInfo(file).absoluteFilePath() != wanted)
            continue;
        // a copy locked by a program that still runs is that program's
        QLockFile probe(base + lockSuffix);
        probe.setStaleLockTime(0);
        if (!probe.tryLock(0))
            continue;
        probe.unlock();
        const QVariant record = ProjectFile::load(copy.absoluteFilePath());
        if (record.type() == QVariant::String) {
            // not a project any more: nothing to offer, nothing worth keeping
            QFile::remove(copy.absoluteFilePath());
            QFile::remove(base + notesSuffix);
            continue;
        }
        drop();
        if (!lockOwn(base))
            continue;
        Found found;
        found.path = copy.absoluteFilePath();
        found.projectFile = file;
        found.fileStamp = notes.value(QStringLiteral("stamp")).toString();
        found.written =
            QDateTime::fromString(notes.value(QStringLiteral("written")).toString(), Qt::ISODate);
        if (!found.written.isValid())
            found.written = copy.lastModified();
        found.record = record;
        return found;
    }
    return {};
}
