/*
 * Plays the part of Word's automation object tree over documents held in memory, so that code
 * driving Word can run without it. A call chain starts at the application object, goes through
 * documents, tables and cells or through the selection, and ends in a read or change of
 * DocumentData. The objects on the way hold little more than the server pointer and indexes; the
 * documents, the selection and the find settings live in WordServer, which they share. Handlers
 * compare names in lower case and return false for an unknown one; a known name returns true even
 * after raise() or unsupported().
 */
#include "wordserver.h"

#include "modelobject.h"

#include <QImageReader>

namespace {

// Behind COM the model registers under a name of its own, so that the program's
// "Word.Application" goes through the system's automation servers.
#ifndef KALVOR_MODEL_WORD_ID
#define KALVOR_MODEL_WORD_ID "Word.Application"
#endif
const QString progId = QStringLiteral(KALVOR_MODEL_WORD_ID);
const QString source = QStringLiteral("Microsoft Word");
const int noSuchMember = 5941; // "The requested member of the collection does not exist."

// Base of the handles below. A document is named by index because opening another one appends to a
// QVector, which may move its elements and leave a stored pointer dangling.
class WordObject : public ModelObject
{
public:
    // Objects tied to no particular document keep -1 and must not call document(), which would
    // index out of range; they use active() or the server's own fields.
    WordObject(const QString &type, WordServer *server, int document = -1)
        : ModelObject(type, source, server->missing()), m_server(server), m_document(document)
    {
    }

protected:
    // The reference holds only until the documents vector changes, so fetch it anew instead of
    // keeping it across an open.
    DocumentData &document() { return m_server->documents[m_document]; }
    void selectSpan(const DocumentData::Span &span) { m_server->selection = span; }
    WordServer *m_server;
    int m_document;
};

// A stretch of the text: a cell, a table line or any span. Writing "Text" into a cell's range
// replaces the cell's content.
class WordRange : public WordObject
{
public:
    // Row and column count from 0 here, one less than the numbers a caller passes to Cell() or
    // Item().
    WordRange(WordServer *server, int document, int table, int row, int column)
        : WordObject(QStringLiteral("Range"), server, document), m_table(table), m_row(row),
          m_column(column)
    {
    }

protected:
    // Computed at each call and not stored, because offsets shift with the text before them: three
    // more characters in an earlier cell push this start up by three.
    DocumentData::Span span()
    {
        return m_column < 0 ? document().rowSpan(m_table, m_row)
                            : document().cellSpan(m_table, m_row, m_column);
    }

    bool get(const QString &name, QVariant *value) override
    {
        // Spans are half open: end is the offset after the last character, so 4 to 7 covers three
        // characters.
        const DocumentData::Span s = span();
        if (name == QLatin1String("text"))
            *value = document().text().mid(s.start, s.end - s.start);
        else if (name == QLatin1String("start"))
            *value = s.start;
        else if (name == QLatin1String("end"))
            *value = s.end;
        else
            return false;
        return true;
    }

    // Start and End can be read but not written.
    bool put(const QString &name, const QVariant &value) override
    {
        if (name != QLatin1String("text"))
            return false;
        // A line's range spans its cells, so there is no single string to replace; the tables stay
        // as they are.
        if (m_column < 0) {
            unsupported(QStringLiteral("writing the text of a whole table line"));
            return true;
        }
        document().tables[m_table].rows[m_row][m_column] = value.toString();
        return true;
    }

    bool invoke(const QString &name, const QVariantList &, QVariant *result) override
    {
        if (name != QLatin1String("select"))
            return false;
        // Leaves plain offsets in the shared selection, with no link back to this cell or line;
        // WordSelection and WordFind carry on from there.
        selectSpan(span());
        *result = QVariant();
        return true;
    }

private:
    int m_table;
    int m_row;
    int m_column; // -1: the whole line
};

// One cell, a step on the way to its range. Its indexes were checked by WordTable and are not
// checked again, so any other creator has to check them first.
class WordCell : public WordObject
{
public:
    WordCell(WordServer *server, int document, int table, int row, int column)
        : WordObject(QStringLiteral("Cell"), server, document), m_table(table), m_row(row),
          m_column(column)
    {
    }

protected:
    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name != QLatin1String("range"))
            return false;
        *object = new WordRange(m_server, m_document, m_table, m_row, m_column);
        return true;
    }

private:
    int m_table;
    int m_row;
    int m_column;
};

class WordRow : public WordObject
{
public:
    WordRow(WordServer *server, int document, int table, int row)
        : WordObject(QStringLiteral("Row"), server, document), m_table(table), m_row(row)
    {
    }

protected:
    // The first row is stored as 0 and answers 1.
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("index"))
            return false;
        *value = m_row + 1;
        return true;
    }

    // Column -1 asks WordRange for the whole line, which can be read and selected but not written.
    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name != QLatin1String("range"))
            return false;
        *object = new WordRange(m_server, m_document, m_table, m_row, -1);
        return true;
    }

private:
    int m_table;
    int m_row;
};

// Row collection of one table. The count is read from the document at each request, so a handle
// obtained earlier also sees rows inserted since.
class WordRows : public WordObject
{
public:
    WordRows(WordServer *server, int document, int table)
        : WordObject(QStringLiteral("Rows"), server, document), m_table(table)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("count"))
            return false;
        *value = document().tables[m_table].rows.size();
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name != QLatin1String("item"))
            return false;
        // A missing or non-numeric argument becomes 0, which is below the first valid number and
        // so ends in the error.
        const int i = args.value(0).toInt();
        // With three rows, 1 to 3 are accepted and become indexes 0 to 2, while 0 and 4 raise
        // noSuchMember.
        if (i >= 1 && i <= document().tables[m_table].rows.size())
            *object = new WordRow(m_server, m_document, m_table, i - 1);
        else
            raise(QStringLiteral("The requested member of the collection does not exist."),
                  noSuchMember);
        return true;
    }

private:
    int m_table;
};

class WordTable : public WordObject
{
public:
    WordTable(WordServer *server, int document, int table)
        : WordObject(QStringLiteral("Table"), server, document), m_table(table)
    {
    }

protected:
    // Rows is handed out without a check, as even an empty table has a row collection; Cell is
    // checked at once against the stored rows.
    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name == QLatin1String("rows")) {
            *object = new WordRows(m_server, m_document, m_table);
        } else if (name == QLatin1String("cell")) {
            // Cell(2, 3) becomes row 1, column 2. A missing argument reads as 0 and becomes -1,
            // which the test below refuses.
            const int row = args.value(0).toInt() - 1;
            const int column = args.value(1).toInt() - 1;
            const auto &rows = document().tables[m_table].rows;
            // The row test has to come first, since rows[row] is read for the column limit. That
            // limit belongs to the row itself, so rows may differ in length.
            if (row >= 0 && row < rows.size() && column >= 0 && column < rows[row].size())
                *object = new WordCell(m_server, m_document, m_table, row, column);
            else
                raise(QStringLiteral("The requested member of the collection does not exist."),
                      noSuchMember);
        } else {
            return false;
        }
        return true;
    }

private:
    int m_table;
};

class WordTables : public WordObject
{
public:
    WordTables(WordServer *server, int document)
        : WordObject(QStringLiteral("Tables"), server, document)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("count"))
            return false;
        *value = document().tables.size();
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name != QLatin1String("item"))
            return false;
        const int i = args.value(0).toInt();
        // Item(1) is tables[0]. The test ensures that a WordTable, and whatever is reached through
        // it, starts from a table that exists.
        if (i >= 1 && i <= document().tables.size())
            *object = new WordTable(m_server, m_document, i - 1);
        else
            raise(QStringLiteral("The requested member of the collection does not exist."),
                  noSuchMember);
        return true;
    }
};

class WordDocument : public WordObject
{
public:
    WordDocument(WordServer *server, int document)
        : WordObject(QStringLiteral("Document"), server, document)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        // openedPaths runs parallel to documents: the same index has to mean the same file in
        // both.
        if (name != QLatin1String("fullname"))
            return false;
        *value = m_server->openedPaths.value(m_document);
        return true;
    }

    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name != QLatin1String("tables"))
            return false;
        *object = new WordTables(m_server, m_document);
        return true;
    }
};

class WordDocuments : public WordObject
{
public:
    explicit WordDocuments(WordServer *server) : WordObject(QStringLiteral("Documents"), server) {}

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("count"))
            return false;
        *value = m_server->documents.size();
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name != QLatin1String("open"))
            return false;
        QString error;
        // The index is taken after open() has returned and relies on load() appending at the end;
        // inserting elsewhere would tie the handle to the wrong document.
        if (m_server->open(args.value(0).toString(), &error))
            *object = new WordDocument(m_server, m_server->documents.size() - 1);
        else
            raise(error, 5174);
        return true;
    }
};

// Searches from a collapsed selection to the end of the document (or back to its start), or
// inside a selection that covers text; a hit becomes the selection.
class WordFind : public WordObject
{
public:
    explicit WordFind(WordServer *server) : WordObject(QStringLiteral("Find"), server) {}

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name == QLatin1String("text"))
            *value = m_server->findText;
        else if (name == QLatin1String("forward"))
            *value = m_server->findForward;
        else if (name == QLatin1String("matchcase"))
            *value = m_server->matchCase;
        else
            return false;
        return true;
    }

    // The settings go to the server and not into this object, so they carry over to the next
    // WordFind that the selection creates.
    bool put(const QString &name, const QVariant &value) override
    {
        if (name == QLatin1String("text"))
            m_server->findText = value.toString();
        else if (name == QLatin1String("forward"))
            m_server->findForward = value.toBool();
        else if (name == QLatin1String("matchcase"))
            m_server->matchCase = value.toBool();
        else
            return false;
        return true;
    }

    bool invoke(const QString &name, const QVariantList &args, QVariant *result) override
    {
        if (name != QLatin1String("execute"))
            return false;
        if (!args.isEmpty())
            unsupported(QStringLiteral("Execute with arguments"));
        DocumentData *doc = m_server->active();
        const QString what = m_server->findText;
        // Recorded before the early returns, so the list also holds empty searches, those without
        // a hit and those made to raise.
        m_server->searches << what;
        *result = false;
        // Works once: failSearchFor is cleared before the error is raised, so repeating the search
        // runs normally. An empty search text does not trigger it.
        if (!what.isEmpty() && what == m_server->failSearchFor) {
            m_server->failSearchFor.clear();
            raise(QStringLiteral("The Find What text contains a Pattern Match expression which "
                                 "is not valid."),
                  5692);
            return true;
        }
        // With nothing to search in or for, the result stays false and the selection stays put.
        if (!doc || what.isEmpty())
            return true;
        const QString text = doc->text();
        const auto cs = m_server->matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // A reference, so that assigning a hit below moves the shared selection itself.
        DocumentData::Span &sel = m_server->selection;
        int from = 0, to = text.size();
        // With the selection collapsed at 10 in a text of 50, forward covers 10 to 50 and backward
        // 0 to 10.
        if (sel.start == sel.end) {
            (m_server->findForward ? from : to) = sel.start;
        } else {
            from = sel.start;
            to = sel.end;
        }
        const QString scope = text.mid(from, to - from);
        // Backward starts at the end of the scope, so it finds the occurrence nearest to a
        // collapsed selection.
        const int hit =
            m_server->findForward ? scope.indexOf(what, 0, cs) : scope.lastIndexOf(what, -1, cs);
        if (hit < 0)
            return true;
        // The hit counts from the start of the scope, so from is added: hit 4 in a scope starting
        // at 10 selects 14 to 17 for a three-character text. Repeating the search finds the same
        // place, as it now stays inside those characters. To go on, a caller collapses the
        // selection first, for instance by setting Start to 17.
        sel = {from + hit, from + hit + int(what.size())};
        *result = true;
        return true;
    }
};

// A placed picture. Width and height are independent: writing one leaves the other alone, and no
// aspect ratio is kept.
class WordInlineShape : public WordObject
{
public:
    WordInlineShape(WordServer *server, int document, int picture)
        : WordObject(QStringLiteral("InlineShape"), server, document), m_picture(picture)
    {
    }

protected:
    // Looked up by index each time, as adding a picture may move the stored elements.
    DocumentData::Picture &picture() { return document().pictures[m_picture]; }

    bool get(const QString &name, QVariant *value) override
    {
        if (name == QLatin1String("width"))
            *value = picture().width;
        else if (name == QLatin1String("height"))
            *value = picture().height;
        else
            return false;
        return true;
    }

    bool put(const QString &name, const QVariant &value) override
    {
        if (name == QLatin1String("width"))
            picture().width = value.toDouble();
        else if (name == QLatin1String("height"))
            picture().height = value.toDouble();
        else
            return false;
        return true;
    }

private:
    int m_picture;
};

// Pictures put in at the selection, at their own size: a pixel is three quarters of a point.
class WordInlineShapes : public WordObject
{
public:
    // Tied to the last document, the one active() returns, and not to -1 as Selection and Find
    // are, because document() is used below.
    explicit WordInlineShapes(WordServer *server)
        : WordObject(QStringLiteral("InlineShapes"), server, server->documents.size() - 1)
    {
    }

protected:
    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name != QLatin1String("addpicture"))
            return false;
        // The arguments are file name, link to file and save with document; only the unlinked,
        // saved form is modelled.
        if (args.size() != 3 || args.at(1).toBool() || !args.at(2).toBool())
            unsupported(QStringLiteral("AddPicture other than embedded at the selection"));
        const QString path = args.value(0).toString();
        // Asks for the image's dimensions only. An invalid size stands for a file that is absent
        // as well as one that is no readable image, and either raises before a picture is added.
        const QSize size = QImageReader(path).size();
        if (!size.isValid()) {
            raise(QStringLiteral("This is not a valid file name."), 5152);
            return true;
        }
        // An image of 200 by 100 pixels is stored as 150 by 75 points. It is placed at the
        // selection's start, and selected text is not replaced.
        document().pictures << DocumentData::Picture{path, m_server->selection.start,
                                                     size.width() * 0.75, size.height() * 0.75};
        *object = new WordInlineShape(m_server, m_document, document().pictures.size() - 1);
        return true;
    }
};

// View of the server's one selection. It holds no offsets itself, so each handle shows what Find,
// Select or another handle last set.
class WordSelection : public WordObject
{
public:
    explicit WordSelection(WordServer *server) : WordObject(QStringLiteral("Selection"), server) {}

protected:
    // Upper limit for Start and End; it is 0 with no document, which pulls both to 0.
    int length() { return m_server->active() ? m_server->active()->text().size() : 0; }

    bool get(const QString &name, QVariant *value) override
    {
        const DocumentData::Span &sel = m_server->selection;
        if (name == QLatin1String("start"))
            *value = sel.start;
        else if (name == QLatin1String("end"))
            *value = sel.end;
        else if (name == QLatin1String("text"))
            *value = m_server->active()
                         ? m_server->active()->text().mid(sel.start, sel.end - sel.start)
                         : QString();
        else
            return false;
        return true;
    }

    // Moving one end past the other drags the other along, as the office program does.
    bool put(const QString &name, const QVariant &value) override
    {
        DocumentData::Span &sel = m_server->selection;
        // In a text of 50, -3 becomes 0 and 80 becomes 50.
        const int position = qBound(0, value.toInt(), length());
        if (name == QLatin1String("start")) {
            // With 5 to 8 selected, setting Start to 10 gives 10 to 10.
            sel.start = position;
            sel.end = qMax(sel.end, position);
        } else if (name == QLatin1String("end")) {
            // With 5 to 8 selected, setting End to 3 gives 3 to 3. Start thus never passes End,
            // which the lengths computed as end minus start depend on.
            sel.end = position;
            sel.start = qMin(sel.start, position);
        } else {
            return false;
        }
        return true;
    }

    bool invoke(const QString &name, const QVariantList &args, QVariant *result) override
    {
        DocumentData *doc = m_server->active();
        DocumentData::Span &sel = m_server->selection;
        if (name == QLatin1String("delete")) {
            if (!doc || sel.start == sel.end) {
                unsupported(QStringLiteral("Delete of a collapsed selection"));
                return true;
            }
            // replace() can refuse a span, so the selection is changed only after it has
            // succeeded.
            if (!doc->replace(sel.start, sel.end, QString())) {
                unsupported(QStringLiteral("Delete across paragraphs or cells"));
                return true;
            }
            *result = sel.end - sel.start;
            // The result has to be taken before this line, since collapsing the selection makes
            // its length 0.
            sel.end = sel.start;
        } else if (name == QLatin1String("insertafter")) {
            const QString text = args.value(0).toString();
            // An empty span at the selection's end turns the replacement into a pure insertion.
            if (!doc || !doc->replace(sel.end, sel.end, text)) {
                unsupported(QStringLiteral("InsertAfter outside the text"));
                return true;
            }
            // Only the end moves, so the selection takes in the new text: 4 to 7 with two
            // characters added becomes 4 to 9.
            sel.end += text.size();
        } else if (name == QLatin1String("insertrowsbelow")) {
            // Both ends must lie in one table. The end is exclusive, so for 20 to 30 the positions
            // 20 and 29 are looked up. Collapsed at 20, end - 1 would be 19, possibly another
            // line; qMax() keeps it at 20.
            int table = -1, row = -1, lastTable = -1, lastRow = -1;
            if (!doc || !doc->lineAt(sel.start, &table, &row) ||
                !doc->lineAt(qMax(sel.start, sel.end - 1), &lastTable, &lastRow) ||
                lastTable != table) {
                raise(QStringLiteral("This method or property is not available because some or all "
                                     "of the object does not refer to a table."),
                      4605);
                return true;
            }
            const int count = args.isEmpty() ? 1 : args.first().toInt();
            doc->insertRows(table, lastRow, count);
            // The new rows become the selection; with lastRow 2 and count 3 these are rows 3 to 5.
            // Their spans can be asked for only after insertRows() has made them.
            sel = {doc->rowSpan(table, lastRow + 1).start,
                   doc->rowSpan(table, lastRow + count).end};
        } else {
            return false;
        }
        return true;
    }

    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name == QLatin1String("find"))
            *object = new WordFind(m_server);
        else if (name == QLatin1String("inlineshapes"))
            *object = new WordInlineShapes(m_server);
        else
            return false;
        return true;
    }
};

class WordApplication : public WordObject
{
public:
    WordApplication(WordServer *server, QObject *parent)
        : WordObject(QStringLiteral("Application"), server)
    {
        // The base constructor is given no parent, so it is set here; from then on the parent
        // deletes this object, as usual in Qt.
        setParent(parent);
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("visible"))
            return false;
        *value = m_server->visible;
        return true;
    }

    // DisplayAlerts is accepted so that a caller may switch it, but the value is not kept and
    // get() does not know the name.
    bool put(const QString &name, const QVariant &value) override
    {
        if (name == QLatin1String("visible"))
            m_server->visible = value.toBool();
        else if (name != QLatin1String("displayalerts"))
            return false;
        return true;
    }

    // Selection and ActiveDocument need an open document. Without one the name still counts as
    // known, and the object is null.
    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name == QLatin1String("documents"))
            *object = new WordDocuments(m_server);
        else if (name == QLatin1String("selection"))
            *object = m_server->active() ? new WordSelection(m_server) : nullptr;
        else if (name == QLatin1String("activedocument"))
            *object = m_server->active()
                          ? new WordDocument(m_server, m_server->documents.size() - 1)
                          : nullptr;
        else
            return false;
        return true;
    }
};

} // namespace

// Passes the base a factory instead of a finished object. Every application it makes points to
// this server, so a later one finds the documents, selection and find settings of an earlier one.
WordServer::WordServer(QObject *parent)
    : OfficeServer(
          progId,
          QStringLiteral("Sorry, we couldn't find your file. Was it moved, renamed, or "
                         "deleted?\n(%1)"),
          [this](QObject *parent) { return new WordApplication(this, parent); }, parent)
{
}

// Affects later loads only; documents already opened keep their content. The prepare function is
// kept and runs again for each load, and a null one is skipped.
void WordServer::setSource(const QString &fodtPath, Prepare prepare)
{
    m_source = fodtPath;
    m_prepare = std::move(prepare);
}

bool WordServer::load(const QString &fodtPath, QString *error)
{
    // Loading goes into a local, so a failure leaves the documents and the selection untouched.
    DocumentData document;
    if (!DocumentData::loadFodt(fodtPath, &document, error))
        return false;
    // Runs before the document is stored, because the vector takes a copy and later changes to the
    // local would be lost.
    if (m_prepare)
        m_prepare(document);
    // Being last makes the new document the active one. The selection is reset because its offsets
    // counted in the text of the document before; the find settings stay.
    documents << document;
    selection = {};
    return true;
}
