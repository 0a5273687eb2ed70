#include "exportdispatcher.h"

#include "exportpayload.h"
#include "officeexport.h"
#include "windowraiser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>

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
    for (int n = 0; QFileInfo::exists(path); ++n) {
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
    // The copy is a fresh file that the export fills and replaces at once, never the only copy
    // of anything: QSaveFile's sync to disk buys nothing here and costs more than the copy. It
    // is written beside the target and renamed to it; a target that exists already, or a name
    // taken beside it, goes through QSaveFile, which replaces atomically.
    if (!QFileInfo::exists(target)) {
        QFile part(target + QStringLiteral(".part"));
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool written = part.write(content) == content.size() && part.flush();
            part.close();
            if (written && part.error() == QFileDevice::NoError && part.rename(target))
                return true;
            part.remove();
        }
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
    const QString stem = QDir::tempPath() + QLatin1Char('/') + base;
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
