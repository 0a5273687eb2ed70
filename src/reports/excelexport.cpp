// OfficeExport's spreadsheet filler through Excel automation.

#include "officeexport.h"

#include "exportpayload.h"
#include "headertokens.h"
#include "platform/automationobject.h"

#include <memory>

namespace {

using Owned = std::unique_ptr<AutomationObject>;

// "r" followed by decimal digits only, so that a lone "r" or a word such as "rate" stays text.
int rowToken(const QString &text)
{
    if (text.size() < 2 || text.at(0) != QLatin1Char('r'))
        return -1;
    for (int i = 1; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int index = text.midRef(1).toInt(&ok);
    return ok ? index : -1;
}

// Excel reads a value written into a cell as if it were typed: one that starts like a formula
// would run as one. The apostrophe keeps it text and does not show.
QString typedAsText(const QString &value)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    return !value.isEmpty() && formulaStarts.contains(value.at(0)) ? QLatin1Char('\'') + value
                                                                   : value;
}

void fillHeaderRange(AutomationObject *range, const QStringList &data)
{
    int rowCount = 0;
    int columnCount = 0;
    if (Owned rows{range->subObject(QStringLiteral("Rows"))})
        rowCount = rows->readProperty(QStringLiteral("Count")).toInt();
    if (Owned columns{range->subObject(QStringLiteral("Columns"))})
        columnCount = columns->readProperty(QStringLiteral("Count")).toInt();
    for (int r = 1; r <= rowCount; ++r) {
        for (int c = 1; c <= columnCount; ++c) {
            Owned cell{range->subObject(QStringLiteral("Cells(const &QVariant, const &QVariant)"),
                                        {r, c})};
            if (!cell)
                continue;
            const QString value = cell->readProperty(QStringLiteral("Value")).toString();
            const QString text = HeaderTokens::filled(value, data);
            cell->call(QStringLiteral("SetValue(const QVariant&)"),
                       {QVariant(text == value ? text : typedAsText(text))});
        }
    }
}

// Writes the row values over the row tokens of one sheet row; the scan gives up after eleven
// empty cells in a row.
void fillRow(AutomationObject *sheet, int row, const QStringList &values)
{
    int allowance = 10;
    for (int column = 1; allowance >= 0; ++column) {
        Owned cell{sheet->subObject(QStringLiteral("Cells(const &QVariant, const &QVariant)"),
                                    {row, column})};
        // A cell that cannot be had counts as empty, so the scan still comes to its end.
        const QString text =
            cell ? cell->readProperty(QStringLiteral("Value")).toString() : QString();
        if (text.isEmpty()) {
            --allowance;
            continue;
        }
        allowance = 10;
        const int index = rowToken(text);
        if (index >= 0 && index < values.size())
            cell->call(QStringLiteral("SetValue(const QVariant&)"),
                       {QVariant(typedAsText(values.at(index)))});
    }
    const QString address = QStringLiteral("%1:%1").arg(row);
    if (Owned rows{sheet->subObject(QStringLiteral("Rows(const &QVariant)"), {address})}) {
        if (Owned entireRow{rows->subObject(QStringLiteral("EntireRow"))})
            entireRow->call(QStringLiteral("AutoFit()"));
    }
    if (Owned columns{
            sheet->subObject(QStringLiteral("Columns(const &QVariant)"), {QStringLiteral("L")})})
        columns->call(QStringLiteral("SetHidden(const bool)"), {true});
}

} // namespace

bool OfficeExport::exportExcel(const ExportPayload &payload)
{
    Owned excel;
    AutomationObject *workbook = openTemplate(QStringLiteral("Excel"), QStringLiteral("Workbooks"),
                                              QStringLiteral("workbook"), &excel);
    if (!workbook)
        return false;
    AutomationObject *sheet = workbook->subObject(QStringLiteral("ActiveSheet"));
    if (!sheet) {
        m_errorText = QStringLiteral("Error selecting sheet");
        return false;
    }

    for (int i = 0; i < 10; ++i) {
        Owned range{sheet->subObject(QStringLiteral("Range(const QVariant&)"),
                                     {QStringLiteral("data%1").arg(i)})};
        if (range)
            fillHeaderRange(range.get(), payload.data);
    }

    AutomationObject *dataRow =
        sheet->subObject(QStringLiteral("Range(const &QVariant)"), {QStringLiteral("datarow")});
    if (!dataRow) {
        m_errorText = QStringLiteral("Error \"datarow\" range");
        return false;
    }
    const QList<QStringList> &rows = payload.rows;
    const int start = dataRow->readProperty(QStringLiteral("row")).toInt();

    // Copies of the row template go in below it, above the hidden row that closes the total.
    for (int i = 0; i + 1 < rows.size(); ++i) {
        dataRow->call(QStringLiteral("Copy"));
        const QString below = QStringLiteral("%1:%1").arg(start + 1 + i);
        if (Owned target{sheet->subObject(QStringLiteral("Range(const &QVariant)"), {below})})
            target->call(QStringLiteral("Insert(-4121)"));
    }
    for (int j = 0; j < rows.size(); ++j)
        fillRow(sheet, start + j, rows.at(j));

    if (Owned application{workbook->subObject(QStringLiteral("Application"))})
        application->call(QStringLiteral("SetCutCopyMode(const bool)"), {false});
    excel->call(QStringLiteral("SetVisible(bool)"), {true});
    return true;
}
