/*
 * Draws the technical data sheet of one radiator type on a single A4 page. write() opens the
 * document, paints the blocks from top to bottom and closes it. Positions and sizes are in
 * millimetres from the page's corner, and rect() and mm() turn them into painter units. Most
 * blocks take their top edge and return the height where they end, so that the next one can
 * follow. Each block sets its own pen and font, because they share one painter and leave their
 * settings behind.
 */
#include "datasheetwriter.h"

#include "radiatorpainter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

namespace {

const QColor slate(0x3e, 0x40, 0x45);
const QColor coral(0xf5, 0x75, 0x66);
const QColor amber(0xfe, 0xad, 0x3e);
const QColor ink(0x26, 0x28, 0x2c);
const QColor muted(0x6b, 0x6d, 0x72);
const QColor rule(0xc9, 0xc4, 0xbb);
const QColor tint(0xf4, 0xf0, 0xe8);

// Millimetres. The side margins of 15 leave 195 - 15 = 180 for the content.
const qreal pageWidth = 210;
const qreal left = 15;
const qreal right = 195;

// The heating regimes that the output table gives, flow/return/room in °C.
const int regimes[][3] = {{90, 70, 20}, {75, 65, 20}, {55, 45, 20}};

} // namespace

DatasheetWriter::DatasheetWriter(const Catalogue &catalogue, const RadiatorModel &model,
                                 const RadiatorType &type)
    : m_catalogue(catalogue), m_model(model), m_type(type)
{
}

// Keeps trailing zeros, so 5 with two decimals gives "5.00", as prices and weights need. The
// decimal sign is a point whatever the system's language.
QString DatasheetWriter::decimal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Up to ten significant digits without trailing zeros, so 1.30 gives "1.3".
QString DatasheetWriter::number(double value)
{
    return QString::number(value, 'g', 10);
}

bool DatasheetWriter::write(const QString &path)
{
    // The page has no margins of its own, since the header band runs to the paper's edges and the
    // blocks keep to left and right themselves.
    if (!begin(
            path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
            QStringLiteral("KALVOR %1 %2 - технический паспорт").arg(m_model.text, m_type.caption)))
        return false;
    QPainter &p = *painter();
    header(&p);

    // The header band ends at 30 + 1.2 = 31.2, which leaves nearly 6 mm above the title.
    qreal y = 37;
    p.setPen(ink);
    p.setFont(font("Vollkorn", 22, QFont::Bold));
    p.drawText(rect(left, y, right - left, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Радиатор %1 %2").arg(m_model.text, m_type.caption));
    y += 14;
    const QString about = m_catalogue.description(m_model.id);
    // Line breaks of the catalogue text become spaces so that the paragraph wraps to the page
    // width. Without a text nothing is drawn and the picture moves up to 37 + 14 = 51.
    if (!about.isEmpty())
        y = paragraph(&p, left, y, right - left, QString(about).replace('\n', ' '), 8) + 4;

    // the picture beside the main figures
    const qreal top = y;
    p.setPen(QPen(rule, mm(0.25)));
    p.setBrush(tint);
    p.drawRect(rect(left, top, 78, 79));
    // Inset by 5 at the sides and 4 above and below: 78 - 10 = 68 wide and 79 - 8 = 71 high. A
    // change to the frame has to be carried over here.
    RadiatorPainter(m_model, m_type).paint(&p, rect(left + 5, top + 4, 68, 71));
    // Otherwise the frame's tint would fill the shapes drawn after it.
    p.setBrush(Qt::NoBrush);
    // The table starts 6 mm right of the 78 mm frame and takes the remaining 180 - 84 = 96 mm.
    const qreal tableEnd = mainTable(&p, left + 84, top, right - left - 84);
    // The table's heading of 9 mm and its 14 rows of 5 mm make 79 mm, the same as the frame. With
    // another row the table becomes the longer one and pushes the rest down.
    y = qMax(top + 79, tableEnd) + 5;

    y = heading(&p, left, y, right - left, QStringLiteral("Тепловая мощность и масса радиатора"));
    y = outputTable(&p, y) + 3;
    p.setPen(muted);
    p.setFont(font("Roboto", 7));
    p.drawText(rect(left, y, right - left, 4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Мощность - при температурах теплоносителя на входе и выходе и "
                              "воздуха в помещении, °С; масса нетто - с ножками."));
    y += 6;

    // the treatment names are long: their column takes the larger share
    const qreal wide = 102;
    finishes(&p, left, y, wide);
    // A gap of 8 mm separates the two tables, so this one gets 180 - 102 - 8 = 70 mm. Both start
    // at the same height.
    conditions(&p, left + wide + 8, y, right - left - wide - 8);
    // The footer stands at a fixed height and there is no page break, so rows added to the tables
    // above use up the space left before it.
    footer(&p);
    return finish();
}

void DatasheetWriter::header(QPainter *p)
{
    p->fillRect(rect(0, 0, pageWidth, 30), slate);
    p->fillRect(rect(0, 30, pageWidth, 1.2), coral);
    p->setPen(Qt::white);
    p->setFont(font("Vollkorn", 30, QFont::Bold));
    p->drawText(rect(left, 5, 90, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KALVOR"));
    p->setPen(amber);
    QFont small = font("Roboto", 7.5, QFont::Medium);
    // Widens the spacing to 125 percent on this copy of the font only.
    small.setLetterSpacing(QFont::PercentageSpacing, 125);
    p->setFont(small);
    p->drawText(rect(left, 20, 120, 5), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("ЧУГУННЫЕ СЕКЦИОННЫЕ РАДИАТОРЫ"));
    p->setPen(Qt::white);
    p->setFont(font("Roboto", 15, QFont::Bold));
    // This box begins at 95 while the name's box on the left reaches 105. They may overlap because
    // the texts are aligned to opposite edges.
    p->drawText(rect(95, 7, right - 95, 9), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("ТЕХНИЧЕСКИЙ ПАСПОРТ"));
    p->setPen(QColor(0xd3, 0xd3, 0xd3));
    p->setFont(font("Roboto", 9));
    p->drawText(rect(95, 16, right - 95, 6), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("Чугунный секционный радиатор %1, типоразмер %2")
                    .arg(m_model.text, m_type.caption));
}

// Text in capitals over a short coral bar. The text takes 6 mm, the bar ends at 6.3 + 0.7 = 7, and
// the returned height adds 2 mm of space below it.
qreal DatasheetWriter::heading(QPainter *p, qreal x, qreal y, qreal width, const QString &text)
{
    p->setPen(ink);
    p->setFont(font("Roboto", 10.5, QFont::Bold));
    p->drawText(rect(x, y, width, 6), Qt::AlignLeft | Qt::AlignVCenter, text.toUpper());
    p->fillRect(rect(x, y + 6.3, 22, 0.7), coral);
    return y + 9;
}

qreal DatasheetWriter::paragraph(QPainter *p, qreal x, qreal y, qreal width, const QString &text,
                                 qreal points)
{
    p->setPen(ink);
    p->setFont(font("Roboto", points));
    QRectF used;
    p->drawText(rect(x, y, width, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text,
                &used);
    // The painter reports the used area in its own units; dividing by the length of one millimetre
    // brings the height back to the page's measure.
    return y + used.height() / mm(1);
}

// Draws rows of equal height and returns the lower edge of the last one. The widths are in
// millimetres and set the number of columns. Empty headings leave out the dark top row and also
// change how the values are aligned.
qreal DatasheetWriter::table(QPainter *p, qreal x, qreal y, const QList<qreal> &widths,
                             const QStringList &headings, const QList<QStringList> &rows,
                             qreal rowHeight)
{
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    const qreal pad = 1.6;
    if (!headings.isEmpty()) {
        // 1.6 times the row height makes room for a heading that wraps: rows of 4.1 mm get a top
        // row of 6.56 mm.
        p->fillRect(rect(x, y, total, rowHeight * 1.6), slate);
        p->setPen(Qt::white);
        p->setFont(font("Roboto", 7.5, QFont::Medium));
        qreal cx = x;
        // Runs over the headings without checking the widths, so there must be a width for each
        // heading.
        for (int c = 0; c < headings.size(); ++c) {
            const int align = c == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
            p->drawText(rect(cx + pad, y, widths[c] - 2 * pad, rowHeight * 1.6),
                        align | Qt::AlignVCenter | Qt::TextWordWrap, headings[c]);
            cx += widths[c];
        }
        y += rowHeight * 1.6;
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Tints the second, fourth and following even rows. It comes before the cells, as it would
        // otherwise cover their text.
        if (r % 2)
            p->fillRect(rect(x, y, total, rowHeight), tint);
        qreal cx = x;
        // A short row leaves its last columns blank, and cells beyond the widths are not drawn.
        for (int c = 0; c < rows[r].size() && c < widths.size(); ++c) {
            const bool label = c == 0;
            p->setPen(label ? ink : ink);
            p->setFont(font("Roboto", 8.5, label ? QFont::Normal : QFont::Medium));
            // In a list of names and values the values stand at the right edge; under headings
            // they are centred like the headings.
            const int align =
                label ? Qt::AlignLeft : (headings.isEmpty() ? Qt::AlignRight : Qt::AlignHCenter);
            p->drawText(rect(cx + pad, y, widths[c] - 2 * pad, rowHeight), align | Qt::AlignVCenter,
                        rows[r][c]);
            cx += widths[c];
        }
        y += rowHeight;
        // Leaves the thin line's pen set, which is why each cell chooses its pen again.
        p->setPen(QPen(rule, mm(0.15)));
        p->drawLine(QPointF(mm(x), mm(y)), QPointF(mm(x + total), mm(y)));
    }
    return y;
}

qreal DatasheetWriter::mainTable(QPainter *p, qreal x, qreal y, qreal width)
{
    const RadiatorType &t = m_type;
    // Name and value pairs. The output at 90/70/20 is calculated by the catalogue's rule for one
    // section, while the value at 50 K is taken from the table as it stands.
    const QList<QStringList> rows = {
        {QStringLiteral("Модель"), m_model.text},
        {QStringLiteral("Типоразмер"), t.caption},
        {QStringLiteral("Высота H, мм"), QString::number(t.h)},
        {QStringLiteral("Межосевое расстояние S, мм"), QString::number(t.s)},
        {QStringLiteral("Глубина (ширина) W, мм"), QString::number(t.w)},
        {QStringLiteral("Длина секции D, мм"), QString::number(t.d)},
        {QStringLiteral("Масса секции без ножек, кг"), decimal(t.m0, 1)},
        {QStringLiteral("Масса секции с ножками, кг"), decimal(t.m1, 1)},
        {QStringLiteral("Показатель степени n"), number(t.n)},
        {QStringLiteral("Теплоотдача секции при ΔT 50 K, Вт"), QString::number(t.qn)},
        {QStringLiteral("Теплоотдача секции при 90/70/20 °С, Вт"),
         QString::number(m_catalogue.power(m_model, t, 1, 90, 70, 20))},
        {QStringLiteral("Базовая цена секции, EUR"), decimal(t.price, 2)},
        {QStringLiteral("Число секций в радиаторе"), QStringLiteral("от %1 до %2")
                                                         .arg(m_catalogue.minSections())
                                                         .arg(m_catalogue.maxSections())},
        {QStringLiteral("Подключение"), QStringLiteral("1/2″ или 3/4″")},
    };
    y = heading(p, x, y, width, QStringLiteral("ОСНОВНЫЕ ХАРАКТЕРИСТИКИ"));
    return table(p, x, y, {width * 0.72, width * 0.28}, {}, rows, 5.0);
}

qreal DatasheetWriter::outputTable(QPainter *p, qreal y)
{
    QStringList headings = {QStringLiteral("Число секций"), QStringLiteral("Длина L, мм"),
                            QStringLiteral("Секций с ножками"), QStringLiteral("Масса нетто, кг")};
    // One column for each regime, after the four fixed ones. The rows below add their values in
    // the same order.
    for (const auto &r : regimes)
        headings << QStringLiteral("Мощность %1/%2/%3, Вт").arg(r[0]).arg(r[1]).arg(r[2]);
    QList<QStringList> rows;
    // Even section counts from 4 up to the catalogue's maximum: a maximum of 15 ends the table at
    // 14, and one below 4 leaves only the headings. The length is the count times the section's
    // length, so 10 sections of 60 mm give 600.
    for (int n = 4; n <= m_catalogue.maxSections(); n += 2) {
        QStringList row = {QString::number(n), QString::number(n * m_type.d),
                           QString::number(m_catalogue.feetSections(n)),
                           m_catalogue.netWeight(m_model, m_type, n)};
        for (const auto &r : regimes)
            row << QString::number(m_catalogue.power(m_model, m_type, n, r[0], r[1], r[2]));
        rows << row;
    }
    const qreal w = right - left;
    // Seven shares of the width for four fixed columns and three regimes. Another regime needs a
    // share here as well, or table() would read past the list.
    return table(p, left, y,
                 {w * 0.13, w * 0.13, w * 0.13, w * 0.14, w * 0.155, w * 0.155, w * 0.15}, headings,
                 rows, 4.1);
}

qreal DatasheetWriter::finishes(QPainter *p, qreal x, qreal y, qreal width)
{
    y = heading(p, x, y, width, QStringLiteral("ОТДЕЛКА, ДОПЛАТА ЗА СЕКЦИЮ"));
    QList<QStringList> rows;
    for (const Treatment &t : m_catalogue.treatments())
        rows << QStringList{t.text, decimal(t.price, 2) + QStringLiteral(" EUR")};
    // The patina price is held apart from the treatments in the catalogue, so its row is added by
    // hand after them.
    rows << QStringList{QStringLiteral("патинирование к цветам RAL"),
                        decimal(m_catalogue.patinaPrice(), 2) + QStringLiteral(" EUR")};
    y = table(p, x, y, {width * 0.78, width * 0.22}, {}, rows, 4.5);
    p->setPen(muted);
    p->setFont(font("Roboto", 7));
    QRectF used;
    p->drawText(rect(x, y + 1.5, width, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                QStringLiteral("Стандартные цвета: %1. Цвета RAL - по палитре.")
                    .arg(m_catalogue.standardColours().join(QStringLiteral(", "))),
                &used);
    // The end of the colour note, which wraps to as many lines as the list of colours needs.
    // write() does not use it, since only the footer follows below.
    return y + 1.5 + used.height() / mm(1);
}

qreal DatasheetWriter::conditions(QPainter *p, qreal x, qreal y, qreal width)
{
    // These values are fixed texts and the same for each model. The heading and six rows take 9 +
    // 6 x 4.5 = 36 mm.
    y = heading(p, x, y, width, QStringLiteral("УСЛОВИЯ ЭКСПЛУАТАЦИИ"));
    const QList<QStringList> rows = {
        {QStringLiteral("Материал"), QStringLiteral("серый чугун")},
        {QStringLiteral("Рабочее давление"), QStringLiteral("до 10 бар")},
        {QStringLiteral("Испытательное давление"), QStringLiteral("15 бар")},
        {QStringLiteral("Температура теплоносителя"), QStringLiteral("до 110 °С")},
        {QStringLiteral("Теплоноситель"), QStringLiteral("вода")},
        {QStringLiteral("Резьба ниппелей"), QStringLiteral("правая/левая")},
    };
    return table(p, x, y, {width * 0.6, width * 0.4}, {}, rows, 4.5);
}

// Placed from the top of the page and independent of the blocks above. The last line's box ends at
// 288.5 + 5 = 293.5, inside the 297 mm of an A4 sheet.
void DatasheetWriter::footer(QPainter *p)
{
    p->setPen(QPen(rule, mm(0.25)));
    p->drawLine(QPointF(mm(left), mm(283)), QPointF(mm(right), mm(283)));
    p->setPen(muted);
    p->setFont(font("Roboto", 7));
    p->drawText(rect(left, 284, 120, 5), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("KALVOR - технический паспорт радиатора %1 %2")
                    .arg(m_model.text, m_type.caption));
    p->drawText(rect(right - 70, 284, 70, 5), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("Лист 1 из 1"));
    p->drawText(rect(left, 288.5, right - left, 5), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Изготовитель вправе вносить в конструкцию изменения, не "
                               "ухудшающие характеристики изделия."));
}
