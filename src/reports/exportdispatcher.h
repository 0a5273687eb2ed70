#ifndef EXPORTDISPATCHER_H
#define EXPORTDISPATCHER_H

#include <QDate>
#include <QString>
#include <QVariantMap>

class QObject;

// Turns a project record into an office document and opens it.
class ExportDispatcher
{
public:
    // What one export did, for those who want to know more than the user is shown.
    struct Outcome
    {
        QString outputPath;
        QString searchText;
        bool filled = false;
    };

    static void officeExport(int type, const QVariantMap &data, QObject *parent = nullptr);
    static Outcome exportRecord(int type, const QVariantMap &data, QObject *parent = nullptr);

    // The template of an export type in the fixed report language; the bare folder for a type
    // that has none.
    static QString templatePath(int type);
    // "dd_MM_yyyy_kalvor" with the characters that file names cannot carry replaced.
    static QString baseName(const QDate &date);
    // stem + extension, or stem + N + extension for the first N not taken; collision is N, or
    // 0 when the plain name was free.
    static QString outputPath(const QString &stem, const QString &extension, int *collision);
    // Copies atomically: a failed read or write gives false and leaves no half-written target.
    static bool copyTemplate(const QString &source, const QString &target);
    // Brings every window whose title contains text to the front.
    static void raiseWindowsByTitle(const QString &text);
};

#endif
