// OfficeExport's document filler through Word automation.

#include "officeexport.h"

#include "exportpayload.h"
#include "headertokens.h"
#include "platform/automationobject.h"

#include <QDir>
#include <memory>

namespace {

using Owned = std::unique_ptr<AutomationObject>;

void reportErrors(AutomationObject *object, OfficeExport *exporter)
{
    QObject::connect(object, SIGNAL(exception(int, QString, QString, QString)), exporter,
                     SLOT(exception(int, QString, QString, QString)));
}

// Word's selection, collapsed to the start of the document; null when there is none.
Owned selectionAtStart(AutomationObject *word, OfficeExport *exporter)
{
    Owned selection{word->subObject(QStringLiteral("Selection"))};
    if (!selection)
        return selection;
    reportErrors(selection.get(), exporter);
    selection->call(QStringLiteral("SetEnd(const int)"), {0});
    selection->call(QStringLiteral("SetStart(const int)"), {0});
    return selection;
}

// Replaces the first whole token in the document, searching from its start. Word finds "$1"
// inside "$10" too, so a hit that a digit follows is passed over.
void replaceInWord(const QString &token, const QString &replacement, AutomationObject *word,
                   OfficeExport *exporter)
{
    Owned selection = selectionAtStart(word, exporter);
    if (!selection)
        return;

    Owned find{selection->subObject(QStringLiteral("Find"))};
    if (!find)
        return;
    find->call(QStringLiteral("SetForward(const bool)"), {true});
    find->call(QStringLiteral("SetText(const QString&)"), {token});
    reportErrors(find.get(), exporter);
    // A search that wraps round to a hit passed over ends the scan.
    int passed = 0;
    while (find->call(QStringLiteral("Execute()")).toBool()) {
        // The selection now covers the text found.
        if (selection->readProperty(QStringLiteral("Start")).toInt() < passed)
            return;
        const int end = selection->readProperty(QStringLiteral("End")).toInt();
        selection->call(QStringLiteral("SetEnd(const int)"), {end + 1});
        const QString found = selection->readProperty(QStringLiteral("Text")).toString();
        selection->call(QStringLiteral("SetEnd(const int)"), {end});
        if (found.size() > token.size() && HeaderTokens::continuesToken(found.back())) {
            selection->call(QStringLiteral("SetStart(const int)"), {end});
            passed = end;
            continue;
        }
        selection->call(QStringLiteral("Delete()"));
        selection->call(QStringLiteral("InsertAfter(const QString&)"), {replacement});
        return;
    }
}

// In Word a line feed is no line break; a vertical tab is.
QString wordLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\v"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\v'));
    return text;
}

// The seller's logo in front of the banner line, the document's first, scaled to the height the
// banner's letters take up twice over, or narrower when it is wide.
void insertLogo(const QString &path, AutomationObject *word, OfficeExport *exporter)
{
    const double maxHeight = 54;
    const double maxWidth = 240;
    Owned selection = selectionAtStart(word, exporter);
    if (!selection)
        return;
    Owned shapes{selection->subObject(QStringLiteral("InlineShapes"))};
    if (!shapes)
        return;
    reportErrors(shapes.get(), exporter);
    Owned shape{shapes->subObject(QStringLiteral("AddPicture(const QString&, bool, bool)"),
                                  {QDir::toNativeSeparators(path), false, true})};
    if (!shape)
        return;
    const double width = shape->readProperty(QStringLiteral("Width")).toDouble();
    const double height = shape->readProperty(QStringLiteral("Height")).toDouble();
    if (!(width > 0 && height > 0))
        return;
    const double scale = qMin(maxHeight / height, maxWidth / width);
    shape->call(QStringLiteral("SetWidth(double)"), {width * scale});
    shape->call(QStringLiteral("SetHeight(double)"), {height * scale});
}

} // namespace

bool OfficeExport::exportWord(const ExportPayload &payload)
{
    Owned word;
    AutomationObject *document = openTemplate(QStringLiteral("Word"), QStringLiteral("Documents"),
                                              QStringLiteral("document"), &word);
    if (!document)
        return false;

    // Two passes per token: the first two occurrences in document order are replaced.
    for (int k = 0; k < payload.data.size(); ++k) {
        const QString token = HeaderTokens::token(k);
        const QString value = wordLines(payload.data.at(k));
        replaceInWord(token, value, word.get(), this);
        replaceInWord(token, value, word.get(), this);
    }

    AutomationObject *tables = document->subObject(QStringLiteral("Tables"));
    AutomationObject *table =
        tables ? tables->subObject(QStringLiteral("Item(const int)"), {2}) : nullptr;
    if (!table) {
        m_errorText = QStringLiteral("Table data not found");
        return false;
    }

    const QList<QStringList> &rows = payload.rows;
    for (int i = 1; i < rows.size(); ++i) {
        Owned lines{table->subObject(QStringLiteral("Rows"))};
        Owned line{lines ? lines->subObject(QStringLiteral("Item(const int)"), {2}) : nullptr};
        Owned range{line ? line->subObject(QStringLiteral("Range")) : nullptr};
        if (!range)
            continue;
        range->call(QStringLiteral("Select()"));
        if (Owned selection{word->subObject(QStringLiteral("Selection"))})
            selection->call(QStringLiteral("InsertRowsBelow(const int)"), {1});
    }

    // The row number comes last in the row values and goes into the first column.
    for (int j = 0; j < rows.size(); ++j) {
        const QStringList &values = rows.at(j);
        for (int p = 1; p <= values.size(); ++p) {
            const int column = p < values.size() ? p + 1 : 1;
            Owned cell{
                table->subObject(QStringLiteral("Cell(const int, const int)"), {2 + j, column})};
            Owned range{cell ? cell->subObject(QStringLiteral("Range")) : nullptr};
            if (range)
                range->call(QStringLiteral("SetText(const QString&)"), {values.at(p - 1)});
        }
    }

    if (!payload.logo.isEmpty())
        insertLogo(payload.logo, word.get(), this);

    word->call(QStringLiteral("SetVisible(bool)"), {true});
    return true;
}
