/*
 * Answers spreadsheet automation calls from workbooks held in memory. Each call arrives as a
 * lower-case member name at get, put, invoke or object, and application, workbook, sheet and range
 * objects hand out one another through object. These objects keep only the server pointer with
 * indexes or a rectangle, while the data stays in the server, so two objects over the same cells
 * see each other's writes. A successful open appends a workbook, which is then addressed by its
 * place in the list. Copy fills the server's clipboard and a later row insertion reads it, so
 * filled rows need the copy first.
 */
#include "excelserver.h"

#include "modelobject.h"

namespace {

// Behind COM the model registers under a name of its own, so that the program's
// "Excel.Application" goes through the system's automation servers.
#ifndef KALVOR_MODEL_EXCEL_ID
#define KALVOR_MODEL_EXCEL_ID "Excel.Application"
#endif
const QString progId = QStringLiteral(KALVOR_MODEL_EXCEL_ID);
const QString source = QStringLiteral("Microsoft Excel");

class ExcelApplication;

// A range of cells, or a row or column collection over one. Count counts cells, rows or
// columns as Excel does; Rows(...) and Columns(...) address relative to the range.
class ExcelRange : public ModelObject
{
public:
    // The mode decides what count returns and whether hidden and autofit act on rows or columns;
    // the rectangle means the same in each mode.
    enum Mode
    {
        Cells,
        Rows,
        Columns
    };

    // The type can be replaced so that a derived class keeps the range members while its withheld
    // and unknown members are listed under its own name.
    ExcelRange(ExcelServer *server, int book, int sheet, const QRect &area, Mode mode,
               const QString &type = QStringLiteral("Range"))
        : ModelObject(type, source, server->missing()), m_server(server), m_book(book),
          m_sheet(sheet), m_area(area), m_mode(mode)
    {
    }

protected:
    // Looked up by index on each use, because opening another workbook may reallocate the vector
    // and leave a stored reference dangling.
    WorkbookData &book() { return m_server->books[m_book]; }
    WorkbookData::Sheet &sheet() { return book().sheets[m_sheet]; }
    // Judged by the columns spanned, not by the mode, so a plain cell range over the full width
    // counts as whole rows too.
    bool entireRows() const
    {
        return m_area.left() == 1 && m_area.right() == WorkbookData::maxColumn;
    }
    bool entireColumns() const
    {
        return m_area.top() == 1 && m_area.bottom() == WorkbookData::maxRow;
    }
    // The new object has no parent yet; ModelObject::subObject makes it a child of the object it
    // was asked from.
    ExcelRange *range(const QRect &area, Mode mode = Cells)
    {
        return new ExcelRange(m_server, m_book, m_sheet, area, mode);
    }

    // For count, the width is widened to 64 bits before multiplying, so that the cells of a very
    // large area do not overflow an int.
    bool get(const QString &name, QVariant *value) override
    {
        if (name == QLatin1String("row")) {
            *value = m_area.top();
        } else if (name == QLatin1String("column")) {
            *value = m_area.left();
        } else if (name == QLatin1String("count")) {
            *value = m_mode == Rows      ? m_area.height()
                     : m_mode == Columns ? m_area.width()
                                         : qint64(m_area.width()) * m_area.height();
        } else if (name == QLatin1String("value") || name == QLatin1String("text")) {
            // A range that is exactly one merged area reads as a single value, like a lone cell.
            // With A1:C1 merged, A1:C1 gives the text of A1, but A1:D1 gives a list.
            const QRect merge = sheet().mergeAt(m_area.top(), m_area.left());
            if (m_area.size() == QSize(1, 1) || merge == m_area) {
                *value = sheet().text(m_area.top(), m_area.left());
            } else {
                // Several cells come back as a list of rows, each a list of texts, cut at 1000
                // rows and 1000 columns so that reading a whole sheet stays affordable.
                QVariantList rows;
                for (int r = m_area.top(); r <= m_area.bottom() && rows.size() < 1000; ++r) {
                    QVariantList cells;
                    for (int c = m_area.left(); c <= m_area.right() && cells.size() < 1000; ++c)
                        cells << sheet().text(r, c);
                    rows << QVariant(cells);
                }
                *value = rows;
            }
        } else if (name == QLatin1String("formula")) {
            // Only the top-left cell is read. value() gives a default cell for an address that is
            // not stored, so reading adds nothing to the sheet.
            const auto &cell = sheet().cells.value({m_area.top(), m_area.left()});
            *value = cell.formula.isEmpty() ? cell.text : cell.formula;
        } else {
            return false;
        }
        return true;
    }

    bool put(const QString &name, const QVariant &value) override
    {
        if (name == QLatin1String("value") || name == QLatin1String("formula")) {
            // Checked before the first cell is touched, so a refused write leaves the sheet
            // unchanged; 10000 cells still pass.
            if (qint64(m_area.width()) * m_area.height() > 10000) {
                unsupported(QStringLiteral("writing a value into a large range"));
                // True although nothing was written: the member exists and the refusal is already
                // recorded, while false would list it again as unknown.
                return true;
            }
            QString text = value.toString();
            // Like typing: "=..." becomes a formula, a leading apostrophe keeps an entry as text.
            const bool isFormula = text.startsWith(QLatin1Char('='));
            // Whether the entry is a formula was settled before the apostrophe goes, so "'=5" is
            // stored as the text "=5".
            if (text.startsWith(QLatin1Char('\'')))
                text.remove(0, 1);
            for (int r = m_area.top(); r <= m_area.bottom(); ++r)
                for (int c = m_area.left(); c <= m_area.right(); ++c) {
                    // Noted cell by cell, top row first and left to right; writing the same cell
                    // twice leaves two entries.
                    m_server->writes << qMakePair(r, c);
                    // Creates the cell if it is not stored yet. Either text or formula is emptied,
                    // so no part of the previous entry survives, and a formula goes into each cell
                    // as given, without shifting its references.
                    auto &cell = sheet().cells[{r, c}];
                    cell.text = isFormula ? QString() : text;
                    cell.formula = isFormula ? text : QString();
                }
        } else if (name == QLatin1String("hidden")) {
            const bool hide = value.toBool();
            if (m_mode == Columns || entireColumns()) {
                for (int c = m_area.left(); c <= m_area.right(); ++c)
                    hide ? void(sheet().hiddenColumns.insert(c))
                         : void(sheet().hiddenColumns.remove(c));
            } else if (m_mode == Rows || entireRows()) {
                for (int r = m_area.top(); r <= m_area.bottom(); ++r)
                    hide ? void(sheet().hiddenRows.insert(r)) : void(sheet().hiddenRows.remove(r));
            } else {
                // Reached by a part such as B2:C3 in Cells mode. Taken through Rows or Columns,
                // the same rectangle is accepted because of its mode.
                raise(QStringLiteral("Unable to set the Hidden property of the Range class"));
            }
        } else {
            return false;
        }
        return true;
    }

    bool invoke(const QString &name, const QVariantList &args, QVariant *result) override
    {
        if (name == QLatin1String("copy")) {
            if (!args.isEmpty()) {
                unsupported(QStringLiteral("Copy with a destination"));
                return true;
            }
            // The clipboard is a snapshot, so writing to the source cells after the copy does not
            // change what an insertion brings.
            ExcelServer::Clipboard clip;
            clip.active = true;
            clip.sheet = m_sheet;
            clip.area = m_area;
            // Walks the stored cells instead of every address in the area, which for whole rows
            // would be mostly empty. Keys are (row, column) but contains() takes x before y, hence
            // the swap.
            for (auto it = sheet().cells.cbegin(); it != sheet().cells.cend(); ++it)
                if (m_area.contains(it.key().second, it.key().first))
                    clip.cells.cells.insert(it.key(), it.value());
            // A merge that reaches beyond the copied area is left out: copying row 1 alone does
            // not take a merge over A1:A2.
            for (const QRect &m : qAsConst(sheet().merges))
                if (m_area.contains(m))
                    clip.cells.merges << m;
            // Replaces the earlier copy as a whole. Inserting does not clear it, so one copy can
            // be inserted several times until cutcopymode is switched off.
            m_server->clipboard = clip;
            ++m_server->copies;
            *result = true;
        } else if (name == QLatin1String("insert")) {
            // A call without an argument is taken as shifting down, the same as -4121.
            if (!args.isEmpty() && args.first().toInt() != -4121) {
                unsupported(QStringLiteral("Insert shifting other than down"));
                return true;
            }
            // The width counts here, not the mode: Rows(2) of B1:C5 covers only columns B to C and
            // is refused, while its EntireRow is accepted.
            if (!entireRows()) {
                unsupported(QStringLiteral("Insert into part of a row"));
                return true;
            }
            insertRows();
            *result = true;
        } else if (name == QLatin1String("autofit")) {
            // Fitted rows are remembered in the sheet; fitting columns succeeds without leaving a
            // record.
            if (m_mode == Rows || entireRows()) {
                for (int r = m_area.top(); r <= m_area.bottom(); ++r)
                    sheet().autoFitRows.insert(r);
            } else if (m_mode != Columns && !entireColumns()) {
                raise(QStringLiteral("AutoFit method of Range class failed"));
                return true;
            }
            *result = true;
        } else if (name == QLatin1String("select") || name == QLatin1String("activate")) {
            *result = true;
        } else {
            return false;
        }
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name == QLatin1String("cells")) {
            if (args.size() != 2) {
                unsupported(QStringLiteral("Cells without a row and a column"));
                return true;
            }
            // Counted from the range's own corner, and the result may lie outside the range:
            // Cells(5, 1) of B2:C3 is row 2 + 5 - 1 = 6 in column 2, so B6.
            const int row = m_area.top() + args[0].toInt() - 1;
            const int column = m_area.left() + args[1].toInt() - 1;
            if (row < 1 || column < 1 || row > WorkbookData::maxRow ||
                column > WorkbookData::maxColumn)
                raise(QStringLiteral("Application-defined or object-defined error"));
            else
                *object = range(QRect(column, row, 1, 1));
        } else if (name == QLatin1String("rows") || name == QLatin1String("columns")) {
            const bool rows = name == QLatin1String("rows");
            // The rectangle stays and only the mode changes, which turns count from cells into
            // rows or columns: B2:C4 counts 6 cells but 3 rows.
            if (args.isEmpty()) {
                *object = range(m_area, rows ? Rows : Columns);
                return true;
            }
            const QRect part = relative(args.first(), rows);
            if (part.isNull())
                raise(QStringLiteral("Application-defined or object-defined error"));
            else
                *object = range(part, rows ? Rows : Columns);
        } else if (name == QLatin1String("entirerow")) {
            *object = range(
                QRect(QPoint(1, m_area.top()), QPoint(WorkbookData::maxColumn, m_area.bottom())),
                Rows);
        } else if (name == QLatin1String("entirecolumn")) {
            *object =
                range(QRect(QPoint(m_area.left(), 1), QPoint(m_area.right(), WorkbookData::maxRow)),
                      Columns);
        } else if (name == QLatin1String("mergearea")) {
            *object = range(sheet().mergeAt(m_area.top(), m_area.left()));
        } else {
            return false;
        }
        return true;
    }

private:
    // Rows(2), Rows("11:11"), Columns("L"), Columns(12), relative to this range.
    QRect relative(const QVariant &which, bool rows) const
    {
        int first = 0, last = 0;
        bool isNumber = false;
        const int n = which.toInt(&isNumber);
        // toInt also accepts a string such as "11", so the type is checked as well and strings go
        // to the address parser.
        if (isNumber && which.type() != QVariant::String) {
            first = last = n;
        } else {
            const QString text = which.toString();
            const QRect a = WorkbookData::parseAddress(rows ? text : text + QString());
            if (a.isNull())
                return {};
            // Rows takes only addresses of full width and Columns only those of full height.
            // Anything else gives a null rectangle, which the caller turns into an error.
            const bool wholeRows = a.left() == 1 && a.right() == WorkbookData::maxColumn;
            const bool wholeColumns = a.top() == 1 && a.bottom() == WorkbookData::maxRow;
            if (rows && !wholeRows)
                return {};
            if (!rows && !wholeColumns)
                return {};
            first = rows ? a.top() : a.left();
            last = rows ? a.bottom() : a.right();
        }
        // Positions count from 1, so zero and negative numbers are refused. The far end is not
        // held to the range: Rows(4) of a three-row range is the row below it.
        if (first < 1)
            return {};
        // Rows("2:3") of C5:D9 gives rows 5 + 2 - 1 = 6 to 5 + 3 - 1 = 7, still in columns C to D.
        if (rows)
            return QRect(QPoint(m_area.left(), m_area.top() + first - 1),
                         QPoint(m_area.right(), m_area.top() + last - 1));
        return QRect(QPoint(m_area.left() + first - 1, m_area.top()),
                     QPoint(m_area.left() + last - 1, m_area.bottom()));
    }

    // Insert on whole rows: with cells on the clipboard they go in as copies, else empty rows.
    void insertRows()
    {
        const int at = m_area.top();
        const ExcelServer::Clipboard clip = m_server->clipboard;
        // An active clipboard decides the number of rows, whatever this range covers: with rows 5
        // to 6 copied, inserting at the single row 10 adds two rows.
        const int count = clip.active ? clip.area.height() : m_area.height();
        // Has to come before the copies are stored, or they would be moved down along with the old
        // rows.
        book().insertRows(m_sheet, at, count);
        m_server->insertedAt << at;
        if (!clip.active)
            return;
        // Rows copied from 5 and inserted at 10 give an offset of 5; inserting above the source
        // makes it negative.
        const int offset = at - clip.area.top();
        for (auto it = clip.cells.cells.cbegin(); it != clip.cells.cells.cend(); ++it) {
            WorkbookData::Cell cell = it.value();
            // Row references move with the copy unless they are fixed: with an offset of 5, A5
            // becomes A10 while A$5 stays.
            if (!cell.formula.isEmpty())
                cell.formula = WorkbookData::mapRows(cell.formula, [offset](int row, bool fixed) {
                    return fixed ? row : row + offset;
                });
            sheet().cells.insert({it.key().first + offset, it.key().second}, cell);
        }
        // The copied merges still carry their old addresses; only y is shifted, so their columns
        // stay.
        for (const QRect &m : clip.cells.merges)
            sheet().merges << m.translated(0, offset);
    }

protected:
    // Not owned, and it has to outlive the objects that point to it.
    ExcelServer *m_server;
    int m_book;
    int m_sheet;
    // Columns are x and rows are y, both counted from 1, with right and bottom inclusive.
    QRect m_area;
    Mode m_mode;
};

// A sheet is a range over all its cells, so Cells, Rows and Columns asked of it count from A1
// through the inherited code.
class ExcelSheet : public ExcelRange
{
public:
    ExcelSheet(ExcelServer *server, int book, int sheet)
        : ExcelRange(server, book, sheet,
                     QRect(QPoint(1, 1), QPoint(WorkbookData::maxColumn, WorkbookData::maxRow)),
                     Cells, QStringLiteral("Worksheet"))
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("name"))
            return ExcelRange::get(name, value);
        *value = sheet().name;
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name != QLatin1String("range"))
            return ExcelRange::object(name, args, object);
        if (args.size() != 1) {
            unsupported(QStringLiteral("Range with other than one argument"));
            return true;
        }
        const QString which = args.first().toString();
        QRect area;
        // Defined names go before addresses. A name that belongs to another sheet leaves the area
        // null and ends in the error, without being tried as an address.
        const auto named = book().names.constFind(which.toLower());
        if (named != book().names.constEnd()) {
            if (named->sheet == m_sheet)
                area = named->area;
        } else {
            area = WorkbookData::parseAddress(which);
        }
        if (area.isNull())
            raise(QStringLiteral("Method 'Range' of object '_Worksheet' failed"));
        else
            *object = range(area);
        return true;
    }
};

class ExcelWorkbook : public ModelObject
{
public:
    ExcelWorkbook(ExcelServer *server, int book)
        : ModelObject(QStringLiteral("Workbook"), source, server->missing()), m_server(server),
          m_book(book)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        // A successful open appends to both the books and the paths, so one index fits both. The
        // answer is the path the filler opened, not the source that was loaded.
        if (name != QLatin1String("fullname"))
            return false;
        *value = m_server->openedPaths.value(m_book);
        return true;
    }
    // Defined below ExcelApplication, because it creates one and needs the complete type.
    bool object(const QString &name, const QVariantList &args, ModelObject **object) override;

private:
    ExcelServer *m_server;
    int m_book;
};

class ExcelWorkbooks : public ModelObject
{
public:
    explicit ExcelWorkbooks(ExcelServer *server)
        : ModelObject(QStringLiteral("Workbooks"), source, server->missing()), m_server(server)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name != QLatin1String("count"))
            return false;
        *value = m_server->books.size();
        return true;
    }

    bool object(const QString &name, const QVariantList &args, ModelObject **object) override
    {
        if (name == QLatin1String("open")) {
            QString error;
            // The server appends the new book at the end, hence size() - 1. On failure *object
            // stays null and the server's message is raised.
            if (m_server->open(args.value(0).toString(), &error))
                *object = new ExcelWorkbook(m_server, m_server->books.size() - 1);
            else
                raise(error);
        } else if (name == QLatin1String("item")) {
            // Items count from 1: Item(1) is books[0]. A missing argument becomes 0 and ends in
            // the error too.
            const int i = args.value(0).toInt();
            if (i >= 1 && i <= m_server->books.size())
                *object = new ExcelWorkbook(m_server, i - 1);
            else
                raise(QStringLiteral("Subscript out of range"), 9);
        } else {
            return false;
        }
        return true;
    }

private:
    ExcelServer *m_server;
};

// Keeps no state of its own, because a workbook's application member creates a further instance;
// visibility and clipboard sit in the server so that all instances agree.
class ExcelApplication : public ModelObject
{
public:
    explicit ExcelApplication(ExcelServer *server, QObject *parent = nullptr)
        : ModelObject(QStringLiteral("Application"), source, server->missing(), parent),
          m_server(server)
    {
    }

protected:
    bool get(const QString &name, QVariant *value) override
    {
        if (name == QLatin1String("visible"))
            *value = m_server->visible;
        else if (name == QLatin1String("cutcopymode"))
            *value = m_server->clipboard.active;
        else
            return false;
        return true;
    }

    // Writing cutcopymode can only switch the clipboard off; true leaves it as it was. The two
    // display settings are accepted without effect, so that setting them is not listed as unknown.
    bool put(const QString &name, const QVariant &value) override
    {
        if (name == QLatin1String("visible"))
            m_server->visible = value.toBool();
        else if (name == QLatin1String("cutcopymode"))
            m_server->clipboard.active = m_server->clipboard.active && value.toBool();
        else if (name != QLatin1String("displayalerts") && name != QLatin1String("screenupdating"))
            return false;
        return true;
    }

    // The workbook opened last counts as the active one. With none open the result is null, yet
    // the member is still known.
    bool object(const QString &name, const QVariantList &, ModelObject **object) override
    {
        if (name == QLatin1String("workbooks"))
            *object = new ExcelWorkbooks(m_server);
        else if (name == QLatin1String("activeworkbook"))
            *object = m_server->books.isEmpty()
                          ? nullptr
                          : new ExcelWorkbook(m_server, m_server->books.size() - 1);
        else
            return false;
        return true;
    }

private:
    ExcelServer *m_server;
};

// The first sheet is taken as the active one. A workbook without sheets leaves *object null and
// still returns true.
bool ExcelWorkbook::object(const QString &name, const QVariantList &, ModelObject **object)
{
    if (name == QLatin1String("activesheet")) {
        if (!m_server->books[m_book].sheets.isEmpty())
            *object = new ExcelSheet(m_server, m_book, 0);
    } else if (name == QLatin1String("application")) {
        *object = new ExcelApplication(m_server);
    } else {
        return false;
    }
    return true;
}

} // namespace

// The creator captures this server, so it must not be called after the server is gone; the base
// destructor unregisters it.
ExcelServer::ExcelServer(QObject *parent)
    : OfficeServer(
          progId, QStringLiteral("Sorry, we couldn't find %1."),
          [this](QObject *parent) { return new ExcelApplication(this, parent); }, parent)
{
}

// Only remembers the path; a source that cannot be read shows up as an error when a file is
// opened.
void ExcelServer::setSource(const QString &fodsPath, Prepare prepare)
{
    m_source = fodsPath;
    m_prepare = std::move(prepare);
}

// The book is built locally and appended last, so a failed read leaves the list unchanged and
// prepare has finished before the filler can reach the book.
bool ExcelServer::load(const QString &fodsPath, QString *error)
{
    WorkbookData book;
    if (!WorkbookData::loadFods(fodsPath, &book, error))
        return false;
    // Optional; calling an empty std::function would throw.
    if (m_prepare)
        m_prepare(book);
    books << book;
    return true;
}
