/*
 * Draws one landscape A4 sheet for a radiator model: front and side views of its types, a table of
 * sizes and masses, notes and a title block. write() opens the page, picks one scale for the whole
 * sheet and lays the blocks out at fixed positions in millimetres. RadiatorPainter supplies the
 * section outlines and the hub and foot sizes, and the dimensions are added here. The blocks share
 * one painter, whose pen, font and brush carry over from one call to the next. begin() must come
 * first, because it sets the dots per millimetre that mm() multiplies by.
 */
#include "drawingwriter.h"

#include "datasheetwriter.h"
#include "radiatorpainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const qreal sheetW = 297;
const qreal sheetH = 210;
// inside the frame: 20 mm binding margin on the left, 5 mm elsewhere
const qreal innerL = 20, innerT = 5, innerR = 292, innerB = 205;
// The band for the views is 260 mm wide and 110 mm high; viewsFloor is the level on which the feet
// of all types stand.
const qreal viewsL = 26, viewsR = 286, viewsTop = 14, viewsFloor = 124;
const qreal line = 0.5;
const qreal thin = 0.18;
const int shownSections = 3;
// Keep these ascending: scaleDenominator() takes the first that fits and falls back on the last.
const int scales[] = {4, 5, 10, 15, 20};

} // namespace

// The catalogue is held by reference and must outlive the writer; the model is copied.
DrawingWriter::DrawingWriter(const Catalogue &catalogue, const RadiatorModel &model)
    : m_catalogue(catalogue), m_model(model)
{
}

QFont DrawingWriter::font(qreal points, int weight, bool condensed)
{
    // The base class must be named, since this class's own font() hides PdfSheet::font().
    return PdfSheet::font(condensed ? QStringLiteral("Roboto Condensed") : QStringLiteral("Roboto"),
                          points, weight);
}

// Tries the denominators in turn and returns the first at which all types fit. With four types a
// slot is 260 / 4 = 65 mm. A type with h 500, feet 80, d 80 and w 140 would at 1:10 be 58 mm high,
// which fits, but 380 / 10 + 30 = 68 mm wide, which doesn't; at 1:15 it takes 55.3 mm and passes.
int DrawingWriter::scaleDenominator() const
{
    const qreal slot = (viewsR - viewsL) / m_model.types.size();
    for (int k : scales) {
        bool fits = true;
        for (const RadiatorType &t : m_model.types) {
            RadiatorPainter view(m_model, t, shownSections);
            const qreal height = (t.h + view.footHeight()) / k;
            // The 30 mm cover the 26 that views() adds for the dimensions and the gap between the
            // two views, with 4 to spare. The cast keeps the fraction even where the sizes are
            // integers.
            const qreal width = (shownSections * t.d + t.w) / qreal(k) + 30;
            // The height limit is 124 - 14 - 6 = 104 mm. A type that uses it all gets its label at
            // 124 - 104 - 12 = 8 mm, still inside the frame, which starts at 5.
            fits = fits && height <= viewsFloor - viewsTop - 6 && width <= slot;
        }
        if (fits)
            return k;
    }
    // Nothing fitted: the last entry is returned instead of an error, so the caller still has a
    // denominator to divide by.
    return scales[sizeof(scales) / sizeof(scales[0]) - 1];
}

bool DrawingWriter::write(const QString &path)
{
    // Empty margins put the painter's origin at the corner of the sheet, from which the fixed
    // positions are counted.
    if (!begin(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()),
               QStringLiteral("KALVOR %1 - чертеж радиатора").arg(m_model.text)))
        return false;
    QPainter &p = *painter();
    // Worked out once and passed on, so that the ratio printed in the title block is the one the
    // views are drawn to.
    const int scale = scaleDenominator();
    frame(&p);
    views(&p, scale);
    typeTable(&p, viewsL, 131, viewsR - viewsL);
    notes(&p, viewsL, 168, 78);
    titleBlock(&p, scale);
    return finish();
}

void DrawingWriter::frame(QPainter *p)
{
    p->setPen(QPen(Qt::black, mm(line)));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rect(innerL, innerT, innerR - innerL, innerB - innerT));
    p->setPen(QPen(Qt::black, mm(thin)));
    // This rectangle shares its top, right and bottom edges with the frame and shows on its own
    // only at the left, where it closes the binding strip from 5 to 20 mm.
    p->drawRect(rect(5, 5, sheetW - 10, sheetH - 10));
}

// Gives each type an equal slot and centres its pair of views there, all on one floor line and to
// one scale.
void DrawingWriter::views(QPainter *p, int scale)
{
    const qreal slot = (viewsR - viewsL) / m_model.types.size();
    const qreal k = 1.0 / scale;
    // The labels are placed above the tallest type, so they line up across the sheet whatever the
    // height of each type.
    qreal tallest = 0;
    for (const RadiatorType &t : m_model.types)
        tallest =
            qMax(tallest, (t.h + RadiatorPainter(m_model, t, shownSections).footHeight()) * k);
    for (int i = 0; i < m_model.types.size(); ++i) {
        const RadiatorType &t = m_model.types[i];
        // The 26 mm are 12 on the left for the height dimension, 12 between the front and side
        // views and 2 on the right. With a 65 mm slot and d 80, w 140 at 1:15 the width is 51.3,
        // so the first front view starts at 26 + 6.8 + 12 = 44.8 mm.
        const qreal width = (shownSections * t.d + t.w) * k + 26;
        const qreal x = viewsL + i * slot + (slot - width) / 2 + 12;
        typeView(p, t, x, viewsFloor, k);
        p->setPen(Qt::black);
        p->setFont(font(8.5, QFont::Bold));
        const qreal labelY = viewsFloor - tallest - 12;
        p->drawText(rect(viewsL + i * slot, labelY, slot, 5), Qt::AlignHCenter | Qt::AlignVCenter,
                    QStringLiteral("Типоразмер %1").arg(t.caption));
        p->setFont(font(6.5));
        p->drawText(rect(viewsL + i * slot, labelY + 4.5, slot, 4),
                    Qt::AlignHCenter | Qt::AlignVCenter,
                    QStringLiteral("вид спереди (%1 секции) и вид сбоку").arg(shownSections));
    }
}

// Here x is the left edge of the front view, floor the bottom of the feet and k the paper
// millimetres per real millimetre. The top is found by going up from the floor, so types of
// different heights stand level.
void DrawingWriter::typeView(QPainter *p, const RadiatorType &t, qreal x, qreal floor, qreal k)
{
    RadiatorPainter view(m_model, t, shownSections);
    const qreal top = floor - (t.h + view.footHeight()) * k;
    const qreal frontW = shownSections * t.d * k;
    const qreal axis = view.hubAxis();

    // front view: the outline of each section in millimetres of the radiator, drawn to scale
    p->save();
    p->translate(pt(x, top));
    p->scale(mm(k), mm(k));
    p->setBrush(Qt::NoBrush);
    // The painter is scaled by mm(k), which would thin the pen as well, so its width is divided by
    // k: at 1:10 it is 5 units, which come out as 0.5 mm on paper.
    p->setPen(QPen(Qt::black, line / k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < shownSections; ++i)
        p->drawPath(view.frontOutline(i));
    p->restore();
    const qreal axisTop = top + axis * k;
    // The lower axis mirrors the upper one, at the same distance from the bottom of the body as
    // the other is from the top.
    const qreal axisBottom = top + (t.h - axis) * k;
    centreLine(p, QPointF(x - 3, axisTop), QPointF(x + frontW + 3, axisTop));
    centreLine(p, QPointF(x - 3, axisBottom), QPointF(x + frontW + 3, axisBottom));

    // side view: the depth with the connection ports
    const qreal sx = x + frontW + 12;
    const qreal sw = t.w * k;
    const qreal hub = view.hubHeight() * k;
    p->setPen(QPen(Qt::black, mm(line), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath side;
    // The side view is built from overlapping shapes. Winding fill counts the overlaps as inside,
    // and simplified() below then leaves one outer contour without the edges where hubs, tubes and
    // foot cross.
    side.setFillRule(Qt::WindingFill);
    const qreal r = qMin(sw, hub) * 0.3;
    side.addRoundedRect(rect(sx, top, sw, hub), mm(r), mm(r));
    side.addRoundedRect(rect(sx, top + t.h * k - hub, sw, hub), mm(r), mm(r));
    const int columns = view.columns();
    if (columns > 0) {
        // A tube takes at most 70% of its column's share of the depth and 62% of the section
        // pitch, so neighbouring tubes keep a gap.
        const qreal tube = qMin(sw / columns * 0.7, t.d * 0.62 * k);
        for (int c = 0; c < columns; ++c) {
            const qreal cx = sx + sw * (c + 0.5) / columns;
            // Runs from the middle of the upper hub to the middle of the lower one, so that the
            // rounded ends are swallowed by the hubs.
            side.addRoundedRect(rect(cx - tube / 2, top + hub * 0.5, tube, t.h * k - hub),
                                mm(tube / 2), mm(tube / 2));
        }
    } else {
        // Without columns the body is a single block over 84% of the depth; the branch also keeps
        // the division by columns away from zero.
        side.addRoundedRect(rect(sx + sw * 0.08, top + hub * 0.5, sw * 0.84, t.h * k - hub),
                            mm(sw * 0.1), mm(sw * 0.1));
    }
    const qreal footW = qMin(sw * 0.9, 60 * k);
    // The foot reaches 0.2 mm up into the lower hub, so the two overlap and merge into one contour
    // instead of merely touching.
    side.addRect(
        rect(sx + (sw - footW) / 2, top + t.h * k - 0.2, footW, view.footHeight() * k + 0.2));
    p->drawPath(side.simplified());
    // The port's diameter is the smallest of 35% of the depth, 80% of the hub height and 40 real
    // millimetres to scale.
    const qreal port = qMin(qMin(sw * 0.35, hub * 0.8), 40 * k);
    for (qreal ay : {axisTop, axisBottom}) {
        p->drawEllipse(pt(sx + sw / 2, ay), mm(port / 2), mm(port / 2));
        centreLine(p, QPointF(sx - 2, ay), QPointF(sx + sw + 2, ay));
        centreLine(p, QPointF(sx + sw / 2, ay - port / 2 - 1.5),
                   QPointF(sx + sw / 2, ay + port / 2 + 1.5));
    }

    // dimensions
    const qreal bottom = top + t.h * k;
    const qreal feetBottom = floor;
    // Measured from bottom to top, a positive offset lies to the left of the view and a negative
    // one to the right; measured from left to right, a negative offset lies below.
    dimension(p, QPointF(x, bottom), QPointF(x, top), 7, QString::number(t.h));
    // The spacing is dimensioned only if the axis it implies lies within the hub. With h 500 and s
    // 350 that axis is 75 from the end, so the hub must be higher than 75; otherwise the spacing
    // appears in the table alone.
    if (t.s < t.h && (t.h - t.s) / 2.0 < view.hubHeight())
        dimension(p, QPointF(x + frontW, axisBottom), QPointF(x + frontW, axisTop), -6,
                  QString::number(t.s));
    dimension(p, QPointF(x, feetBottom), QPointF(x + t.d * k, feetBottom), -6,
              QString::number(t.d));
    dimension(p, QPointF(sx, feetBottom), QPointF(sx + sw, feetBottom), -6, QString::number(t.w));
}

void DrawingWriter::centreLine(QPainter *p, QPointF a, QPointF b)
{
    QPen pen(Qt::black, mm(thin));
    // Dash lengths count in pen widths: at 0.18 mm they are a dash of 4.3 mm, a gap of 1.1, a dot
    // of 0.5 and a gap of 1.1.
    pen.setDashPattern({24, 6, 3, 6});
    p->setPen(pen);
    p->drawLine(pt(a.x(), a.y()), pt(b.x(), b.y()));
}

// Only the direction of from matters, not its distance, but it must differ from tip, because the
// vector is divided by its length.
void DrawingWriter::arrow(QPainter *p, QPointF tip, QPointF from)
{
    const QPointF dir = (from - tip) / qSqrt(QPointF::dotProduct(from - tip, from - tip));
    const QPointF normal(-dir.y(), dir.x());
    const qreal len = 2.2, half = 0.45;
    QPolygonF head;
    head << pt(tip.x(), tip.y())
         << pt(tip.x() + dir.x() * len + normal.x() * half,
               tip.y() + dir.y() * len + normal.y() * half)
         << pt(tip.x() + dir.x() * len - normal.x() * half,
               tip.y() + dir.y() * len - normal.y() * half);
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::black);
    p->drawPolygon(head);
    // The empty brush has to be put back: the next side view and the table's border set only a pen
    // and would otherwise be filled black.
    p->setBrush(Qt::NoBrush);
}

// A dimension between a and b, its line `offset` millimetres aside (to the left of a->b
// when positive), with extension lines, arrows and the figure above the line.
void DrawingWriter::dimension(QPainter *p, QPointF a, QPointF b, qreal offset, const QString &text)
{
    const QPointF d = b - a;
    const qreal length = qSqrt(QPointF::dotProduct(d, d));
    // The points must not coincide, as the direction is divided by their distance.
    const QPointF u = d / length;
    // With y pointing down, this normal is to the left of the way from a to b: going up, u is (0,
    // -1) and n is (-1, 0).
    const QPointF n(u.y(), -u.x());
    const QPointF a1 = a + n * offset, b1 = b + n * offset;
    const qreal sign = offset >= 0 ? 1 : -1;
    p->setPen(QPen(Qt::black, mm(thin)));
    // The extension lines start 1 mm off the part and end 1.5 mm past the dimension line; sign
    // keeps both on the side of the offset.
    p->drawLine(pt(a.x() + n.x() * sign, a.y() + n.y() * sign),
                pt(a1.x() + n.x() * sign * 1.5, a1.y() + n.y() * sign * 1.5));
    p->drawLine(pt(b.x() + n.x() * sign, b.y() + n.y() * sign),
                pt(b1.x() + n.x() * sign * 1.5, b1.y() + n.y() * sign * 1.5));
    // Two arrowheads take 4.4 mm of the length. A pitch of 80 is 8 mm at 1:10 and keeps its arrows
    // inside, but 5.3 mm at 1:15 and gets them outside.
    const bool inside = length >= 7;
    if (inside) {
        p->drawLine(pt(a1.x(), a1.y()), pt(b1.x(), b1.y()));
        arrow(p, a1, b1);
        arrow(p, b1, a1);
    } else {
        // too short for arrows inside: they point in from outside
        p->setPen(QPen(Qt::black, mm(thin)));
        p->drawLine(pt(a1.x() - u.x() * 4, a1.y() - u.y() * 4),
                    pt(b1.x() + u.x() * 4, b1.y() + u.y() * 4));
        arrow(p, a1, a1 - u * 3);
        arrow(p, b1, b1 + u * 3);
    }

    p->save();
    const QPointF mid = (a1 + b1) / 2;
    p->translate(pt(mid.x(), mid.y()));
    qreal angle = qRadiansToDegrees(qAtan2(u.y(), u.x()));
    // Half a turn keeps the figure from standing on its head: a line drawn from right to left has
    // 180 degrees and becomes 360. An upward line, at -90, stays and reads from the right.
    if (angle > 90 || angle < -90)
        angle += 180;
    p->rotate(angle);
    p->setPen(Qt::black);
    p->setFont(font(7.5));
    // the figure stands over the line, read from below or from the right
    const qreal w = mm(14);
    // In the turned system the line lies on y = 0, so the box ends 0.4 mm above it.
    p->drawText(QRectF(-w / 2, -mm(3.8), w, mm(3.4)), Qt::AlignHCenter | Qt::AlignBottom, text);
    p->restore();
}

void DrawingWriter::typeTable(QPainter *p, qreal x, qreal y, qreal width)
{
    const QStringList headings = {QStringLiteral("Типоразмер"),
                                  QStringLiteral("H, мм"),
                                  QStringLiteral("S, мм"),
                                  QStringLiteral("W, мм"),
                                  QStringLiteral("D, мм"),
                                  QStringLiteral("Масса секции без ножек, кг"),
                                  QStringLiteral("Масса секции с ножками, кг"),
                                  QStringLiteral("L при 10 секциях, мм")};
    // Fractions of the table width that add up to 1. Headings, shares and cells are matched by
    // index, so a new column needs an entry in all three.
    const QList<qreal> share = {0.17, 0.09, 0.09, 0.09, 0.09, 0.17, 0.17, 0.13};
    const qreal rowH = 5.5;
    p->setFont(font(7.5, QFont::Bold));
    qreal cx = x;
    p->setPen(QPen(Qt::black, mm(line)));
    // The heading row is 7.7 mm high and each type adds 5.5. From 131, four types end at 160.7,
    // above the title block, which starts at 165.
    p->drawRect(rect(x, y, width, rowH * 1.4 + rowH * m_model.types.size()));
    for (int c = 0; c < headings.size(); ++c) {
        p->setPen(Qt::black);
        p->drawText(rect(cx, y, width * share[c], rowH * 1.4), Qt::AlignCenter, headings[c]);
        cx += width * share[c];
        if (c + 1 < headings.size()) {
            p->setPen(QPen(Qt::black, mm(thin)));
            p->drawLine(pt(cx, y), pt(cx, y + rowH * 1.4 + rowH * m_model.types.size()));
        }
    }
    qreal ry = y + rowH * 1.4;
    p->setPen(QPen(Qt::black, mm(line)));
    p->drawLine(pt(x, ry), pt(x + width, ry));
    for (const RadiatorType &t : m_model.types) {
        // The masses go through the datasheet's formatter with one decimal, and the last cell is
        // ten pitches: d 80 gives 800.
        const QStringList cells = {t.caption,
                                   QString::number(t.h),
                                   QString::number(t.s),
                                   QString::number(t.w),
                                   QString::number(t.d),
                                   DatasheetWriter::decimal(t.m0, 1),
                                   DatasheetWriter::decimal(t.m1, 1),
                                   QString::number(t.d * 10)};
        cx = x;
        p->setPen(Qt::black);
        p->setFont(font(8));
        for (int c = 0; c < cells.size(); ++c) {
            p->drawText(rect(cx, ry, width * share[c], rowH), Qt::AlignCenter, cells[c]);
            cx += width * share[c];
        }
        ry += rowH;
        p->setPen(QPen(Qt::black, mm(thin)));
        p->drawLine(pt(x, ry), pt(x + width, ry));
    }
}

void DrawingWriter::notes(QPainter *p, qreal x, qreal y, qreal width)
{
    p->setPen(Qt::black);
    p->setFont(font(7.5));
    const QString text =
        QStringLiteral("1. Размеры для справок, в миллиметрах.\n"
                       "2. H - высота, S - межосевое расстояние, W - глубина, D - длина секции.\n"
                       "3. Длина радиатора L = D × N, где N - число секций, от %1 до %2.\n"
                       "4. Ножки - на крайних секциях; при длине более 10 секций и более 19 "
                       "секций добавляются одна и две промежуточные.\n"
                       "5. Подключение 1/2″ или 3/4″.")
            .arg(m_catalogue.minSections())
            .arg(m_catalogue.maxSections());
    // The text wraps at 78 mm and so ends at 104, just short of the title block at 107.
    p->drawText(rect(x, y, width, 44), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void DrawingWriter::titleBlock(QPainter *p, int scale)
{
    const qreal w = 185, h = 40;
    // Anchored to the lower right corner of the frame, so the block's left edge is at 107 and its
    // top at 165.
    const qreal x = innerR - w, y = innerB - h;
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(Qt::black, mm(line)));
    p->drawRect(rect(x, y, w, h));
    // signatures on the left, the name in the middle, sheet data on the right
    const qreal sig = 65, data = 50, name = w - sig - data;
    p->drawLine(pt(x + sig, y), pt(x + sig, y + h));
    p->drawLine(pt(x + sig + name, y + 12), pt(x + sig + name, y + 28));
    p->drawLine(pt(x + sig, y + 12), pt(x + w, y + 12));
    p->drawLine(pt(x + sig, y + 28), pt(x + w, y + 28));

    p->setFont(font(7));
    const QStringList roles = {QStringLiteral("Разраб."), QStringLiteral("Пров."),
                               QStringLiteral("Т. контр."), QStringLiteral("Н. контр."),
                               QStringLiteral("Утв.")};
    for (int i = 0; i < roles.size(); ++i) {
        // Five rows of 5.6 mm fill exactly the 28 mm between y + 12 and the bottom; another role
        // would need a smaller step.
        const qreal ry = y + 12 + i * 5.6;
        p->setPen(QPen(Qt::black, mm(thin)));
        p->drawLine(pt(x, ry), pt(x + sig, ry));
        p->setPen(Qt::black);
        p->drawText(rect(x + 1.5, ry, 20, 5.6), Qt::AlignLeft | Qt::AlignVCenter, roles[i]);
    }
    p->setPen(QPen(Qt::black, mm(thin)));
    for (qreal cx : {x + 17.0, x + 40.0, x + 55.0})
        p->drawLine(pt(cx, y + 12), pt(cx, y + h));
    p->setPen(Qt::black);
    p->setFont(font(6.5));
    p->drawText(rect(x + 17, y + 6.4, 23, 5.6), Qt::AlignCenter, QStringLiteral("Фамилия"));
    p->drawText(rect(x + 40, y + 6.4, 15, 5.6), Qt::AlignCenter, QStringLiteral("Подп."));
    p->drawText(rect(x + 55, y + 6.4, 10, 5.6), Qt::AlignCenter, QStringLiteral("Дата"));

    p->setFont(font(11, QFont::Bold));
    // The id is padded to two digits, so 7 gives KLV.07.000; a longer one is printed whole.
    const QString code = QStringLiteral("KLV.%1.000 ГЧ").arg(m_model.id, 2, 10, QChar('0'));
    p->drawText(rect(x + sig, y, name + data, 12), Qt::AlignCenter, code);
    p->setFont(font(9.5, QFont::Bold, false));
    p->drawText(rect(x + sig + 2, y + 12, name - 4, 10), Qt::AlignCenter | Qt::TextWordWrap,
                QStringLiteral("Радиатор чугунный секционный %1").arg(m_model.text));
    p->setFont(font(8.5));
    p->drawText(rect(x + sig, y + 21, name, 7), Qt::AlignCenter,
                QStringLiteral("Чертеж габаритный"));

    // The sheet data are two cells of 25 mm, each with a 5 mm caption over an 11 mm value.
    const qreal dx = x + sig + name;
    p->setPen(QPen(Qt::black, mm(thin)));
    p->drawLine(pt(dx, y + 17), pt(x + w, y + 17));
    p->drawLine(pt(dx + 25, y + 12), pt(dx + 25, y + 28));
    p->setPen(Qt::black);
    p->setFont(font(6.5));
    p->drawText(rect(dx, y + 12, 25, 5), Qt::AlignCenter, QStringLiteral("Масштаб"));
    p->drawText(rect(dx + 25, y + 12, 25, 5), Qt::AlignCenter, QStringLiteral("Лист 1"));
    p->setFont(font(9, QFont::Bold));
    p->drawText(rect(dx, y + 17, 25, 11), Qt::AlignCenter, QStringLiteral("1:%1").arg(scale));
    p->drawText(rect(dx + 25, y + 17, 25, 11), Qt::AlignCenter, QStringLiteral("Листов 1"));

    p->setFont(QFont(QStringLiteral("Vollkorn")));
    QFont brand(QStringLiteral("Vollkorn"));
    brand.setPointSizeF(15);
    brand.setWeight(QFont::Bold);
    p->setFont(brand);
    p->drawText(rect(x + sig, y + 28, name + data, 12), Qt::AlignCenter, QStringLiteral("KALVOR"));
}
