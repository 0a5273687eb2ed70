#include "exportdispatcher.h"

#include "exportpayload.h"
#include "officeexport.h"
#include "platform/temporaryfolder.h"
#include "windowraiser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>

namespace {

const QString reportLanguage = QStringLiteral("ru");

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportDispatcher", text);
}

void showCritical(const QString &title, const QString &text)
{
    QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
}

// Any name in the folder is taken, a link included, even one that leads nowhere: the temporary
// folder is shared, and a planted link would send the copy elsewhere.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const int calcType = 2;

// The office-export library takes its path in Windows-1251.
bool encodesForCalc(const QString &path)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec && codec->canEncode(path);
}

// Where the copy of an export type goes: the program's own private folder below the temporary
// folder, since a quote names the client; for the office-export library, whose path must be
// Windows-1251, below the system's one when the user's path does not encode. Nothing there is
// ever removed: the user may have saved changes into an export. Empty with the reason when
// there is none.
QString exportFolder(int type, QString *reason)
{
    QString parent = TemporaryFolder::path();
    if (parent.isEmpty()) {
        *reason = tr("Нет доступной временной папки");
        return QString();
    }
    if (type == calcType && !encodesForCalc(parent)) {
        const QString system = TemporaryFolder::systemPath();
        if (!encodesForCalc(system)) {
            *reason = tr("Путь временной папки содержит символы вне кодировки Windows-1251: %1")
                          .arg(QDir::toNativeSeparators(parent));
            return QString();
        }
        parent = system;
    }
    const QString own = TemporaryFolder::ownFolder(parent);
    if (own.isEmpty())
        *reason =
            tr("Нет личной папки во временной папке %1").arg(QDir::toNativeSeparators(parent));
    return own;
}

} // namespace

QString ExportDispatcher::templatePath(int type)
{
    static const QStringList files{QStringLiteral("template.xls"), QStringLiteral("template.doc"),
                                   QStringLiteral("template.ods"), QStringLiteral("template.odt")};
    const QString folder = reportLanguage == QLatin1String("en")
                               ? QStringLiteral(":/templates/en/")
                               : QStringLiteral(":/templates/ru/");
    return folder + (type >= 0 && type < files.size() ? files.at(type) : QString());
}

QString ExportDispatcher::baseName(const QDate &date)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\>\\<\\|\\?\\*\\/\\\\\\:\\\"]"));
    QString name = date.toString(QStringLiteral("dd_MM_yyyy_")) + QStringLiteral("kalvor");
    return name.replace(unsafe, QStringLiteral("_"));
}

QString ExportDispatcher::outputPath(const QString &stem, const QString &extension, int *collision)
{
    *collision = 0;
    QString path = stem + extension;
    for (int n = 0; isTaken(path); ++n) {
        path = stem + QString::number(n) + extension;
        *collision = n;
    }
    return path;
}

bool ExportDispatcher::copyTemplate(const QString &source, const QString &target)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = in.readAll();
    const bool readOk = in.error() == QFileDevice::NoError;
    in.close();
    if (!readOk)
        return false;
    // A link is never written through, wherever it leads.
    if (QFileInfo(target).isSymLink())
        return false;
    // The copy is a fresh file that the export fills and replaces at once, never the only copy
    // of anything: QSaveFile's sync to disk buys nothing here and costs more than the copy. A
    // free name is created exclusively (which no link planted meanwhile can redirect) and
    // removed again when the copy fails; a file that exists already goes through QSaveFile,
    // which replaces it atomically.
    if (!isTaken(target)) {
        QFile fresh(target);
        if (!fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        const bool written = fresh.write(content) == content.size() && fresh.flush();
        fresh.close();
        if (written && fresh.error() == QFileDevice::NoError)
            return true;
        fresh.remove();
        return false;
    }
    QSaveFile out(target);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void ExportDispatcher::raiseWindowsByTitle(const QString &text)
{
    WindowRaiser::raiseByTitle(text);
}

void ExportDispatcher::officeExport(int type, const QVariantMap &data, QObject *parent)
{
    exportRecord(type, data, parent);
}

ExportDispatcher::Outcome ExportDispatcher::exportRecord(int type, const QVariantMap &data,
                                                         QObject *parent)
{
    Outcome outcome;
    if (data.value(QStringLiteral("spec")).toList().isEmpty()) {
        showCritical(tr("Ошибка выгрузки проекта"), tr("Спецификация не задана!"));
        return outcome;
    }
    const ExportPayload payload = ExportPayload::fromRecord(type, data);

    const QString source = templatePath(type);
    const QString base = baseName(QDate::currentDate());
    QString reason;
    const QString folder = exportFolder(type, &reason);
    if (folder.isEmpty()) {
        showCritical(tr("Ошибка копирования шаблона"),
                     tr("Невозможно создать файл: %1").arg(base + source.right(4)) +
                         QLatin1Char('\n') + reason);
        return outcome;
    }
    const QString stem = folder + QLatin1Char('/') + base;
    int collision = 0;
    outcome.outputPath = outputPath(stem, source.right(4), &collision);
    if (!copyTemplate(source, outcome.outputPath)) {
        showCritical(tr("Ошибка копирования шаблона"),
                     tr("Невозможно создать файл: %1").arg(outcome.outputPath));
        return outcome;
    }

    OfficeExport exporter(type, outcome.outputPath, parent);
    QCoreApplication::processEvents();
    if (!exporter.runExport(payload)) {
        showCritical(tr("Ошибка выгрузки отчета"), exporter.errorText());
        return outcome;
    }
    outcome.filled = true;
    outcome.searchText = collision != 0 ? base + QString::number(collision) : base;
    raiseWindowsByTitle(outcome.searchText);
    return outcome;
}
