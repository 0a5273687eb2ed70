/*
 * Draws a cast radiator with QPainter as a row of equal sections whose depth recedes up and to the
 * right. The constructor settles the shape once from the model name, the type's measurements and
 * its caption; the drawing methods are const and read those stored values. paint() maps the
 * millimetre drawing onto the target and hands each section either to paintSection(), which clips
 * an ornament to a silhouette, or to paintColumnSection(), which joins tubes with hubs. picture()
 * runs paint() on a new image, while frontOutline() returns bare section shapes without shading.
 */
#include "radiatorpainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>

namespace {

const QColor outline(0x7d, 0x78, 0x70);
// The dark and light tones are slightly transparent, so the iron's shading shows through them.
// reliefMid is opaque because it is painted last and has to cover the middle, where the other two
// overlap.
const QColor reliefDark(0x6a, 0x65, 0x5d, 235);
const QColor reliefLight(0xff, 0xff, 0xff, 230);
const QColor reliefMid(0xdc, 0xd8, 0xcf);

// Painted white iron, lit from the upper left.
QLinearGradient frontShade(qreal x0, qreal x1)
{
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, QColor(0xc6, 0xc1, 0xb8));
    // The brightest point lies 28 % of the way across: a section 60 mm wide is lightest 16.8 mm
    // from its left edge and darkest at its right edge.
    g.setColorAt(0.28, QColor(0xfd, 0xfc, 0xfa));
    g.setColorAt(0.62, QColor(0xee, 0xeb, 0xe5));
    g.setColorAt(1.0, QColor(0xae, 0xa9, 0x9f));
    return g;
}

// Shades the receding surfaces from light at y0 to dark at y1. Callers add the negative depth
// offset to y0, so that the gradient also covers the raised back of the shape.
QLinearGradient sideShade(qreal y0, qreal y1)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0.0, QColor(0xd9, 0xd5, 0xcd));
    g.setColorAt(1.0, QColor(0x93, 0x8e, 0x85));
    return g;
}

} // namespace

// A section count of zero or less falls back to shownSections(); a positive count is used as
// given, without that method's limits of 4 and 10. m_top is missing from the initializer list, so
// every branch of the switch has to set it before silhouette() reads it.
RadiatorPainter::RadiatorPainter(const RadiatorModel &model, const RadiatorType &type, int sections)
    : m_type(type), m_ornament(ornamentOf(model.text)),
      m_sections(sections > 0 ? sections : shownSections(type)), m_columns(columnsOf(type))
{
    switch (m_ornament) {
    case Ornament::Garland:
    case Ornament::Cartouche:
    case Ornament::Shell:
        m_top = Top::Round;
        break;
    case Ornament::Gothic:
        m_top = Top::Pointed;
        break;
    case Ornament::Lattice:
        m_top = Top::Stepped;
        break;
    case Ornament::Acanthus:
        m_top = Top::Pediment;
        break;
    // Lily, Medallion, Flutes, Pilaster and both column ornaments end up here, as would a new
    // ornament without a case of its own.
    default:
        m_top = Top::Flat;
    }
    // the hubs hold the connection axes, which lie the spacing `s` apart where it fits
    const qreal axisRoom = type.s < type.h ? (type.h - type.s) * 0.6 : 0.0;
    // With h = 600 and s = 500, axisRoom is 60 and h * 0.11 is 66, so the hub is 66 high. With s =
    // 350, axisRoom grows to 150 and the cap of h * 0.2 holds the hub at 120. The last qMax keeps
    // the upper bound from falling below the lower one on small types.
    m_hub = qBound(28.0, qMax(type.h * 0.11, axisRoom), qMax(28.0, type.h * 0.2));
    m_foot = qBound(30.0, type.h * 0.085, 60.0);
    const qreal depth = type.w * 0.28;
    // The depth is drawn at 28 % of w along a line rising 38 degrees. For w = 160 that is 44.8
    // long, or about 35.3 to the right and -27.6 in y. m_depthY is negative because y grows
    // downwards and the back sits higher.
    m_depthX = depth * qCos(qDegreesToRadians(38.0));
    m_depthY = -depth * qSin(qDegreesToRadians(38.0));
}

int RadiatorPainter::shownSections(const RadiatorType &type)
{
    // A type with h = 600 and d = 60 gives 480 / 60 = 8 sections; the bounds keep very wide or
    // very narrow sections between 4 and 10.
    return qBound(4, qRound(type.h * 0.8 / type.d), 10);
}

RadiatorPainter::Ornament RadiatorPainter::ornamentOf(const QString &modelName)
{
    static const QHash<QString, Ornament> byName = {
        {"orlanda", Ornament::Garland},   {"tessora", Ornament::Gothic},
        {"belvina", Ornament::Cartouche}, {"dorata", Ornament::Lily},
        {"lunessa", Ornament::Medallion}, {"sorvella", Ornament::Lattice},
        {"quenta", Ornament::Flutes},     {"arvida", Ornament::Acanthus},
        {"nerissa", Ornament::Shell},     {"kastor", Ornament::Pilaster},
        {"ferno", Ornament::Columns},     {"ombria", Ornament::SlimColumns}};
    // The keys are lower case, so the lookup ignores the case of the model name. A name that isn't
    // in the table is drawn with plain flutes instead of failing.
    return byName.value(modelName.toLower(), Ornament::Flutes);
}

// Column radiators name their column count first: "4 - 760/600".
int RadiatorPainter::columnsOf(const RadiatorType &type)
{
    // The digits must open the caption and be followed by a hyphen, with or without spaces
    // between. A caption such as "760/600" doesn't match and gives 0, which paint() and
    // frontOutline() take to mean a section without separate columns.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)\\s*-")).match(type.caption);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Uses the real axis position, half of h - s, when it falls inside the hub, and the hub's middle
// otherwise. For h = 600, s = 500 and a hub of 66 the axis is at 50. For s = 350 it would be 125,
// outside the hub of 120, so 60 is returned.
qreal RadiatorPainter::hubAxis() const
{
    return m_type.s < m_type.h && (m_type.h - m_type.s) / 2 < m_hub ? (m_type.h - m_type.s) / 2.0
                                                                    : m_hub / 2;
}

QPainterPath RadiatorPainter::frontOutline(int index) const
{
    if (m_columns == 0)
        return silhouette(index);
    const qreal d = m_type.d;
    const qreal h = m_type.h;
    // Each section gives up 0.3 mm on both sides, which leaves a gap of 0.6 mm between neighbours.
    const qreal x0 = index * d + 0.3, x1 = (index + 1) * d - 0.3;
    QPainterPath path;
    // The hubs and the tube overlap. With the default odd-even rule the overlaps would count as
    // holes, so the winding rule has to be set before simplified() merges the parts into one
    // outline.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(x0, 0, x1 - x0, m_hub), d * 0.3, d * 0.3);
    path.addRoundedRect(QRectF(x0, h - m_hub, x1 - x0, m_hub), d * 0.3, d * 0.3);
    path.addPath(tube(index));
    if (onFeet(index)) {
        const qreal cx = index * d + d / 2;
        path.addRect(QRectF(cx - d * 0.2, h - 1, d * 0.4, m_foot - d * 0.1));
        path.addRoundedRect(QRectF(cx - d * 0.32, h + m_foot - d * 0.12, d * 0.64, d * 0.12),
                            d * 0.05, d * 0.05);
    }
    return path.simplified();
}

// The top edge is m_depthY, above zero, because the back is shifted upwards; the height therefore
// runs from there to the soles at h + m_foot. The floor shadow isn't counted, so it may reach
// beyond this rectangle.
QRectF RadiatorPainter::bounds() const
{
    return QRectF(0, m_depthY, m_sections * m_type.d + m_depthX, m_type.h - m_depthY + m_foot);
}

bool RadiatorPainter::onFeet(int index) const
{
    // Up to 10 sections stand on two feet, 11 to 19 on three, and longer radiators on four. The
    // two end sections have feet in every case.
    const int feet = m_sections <= 10 ? 2 : (m_sections <= 19 ? 3 : 4);
    if (index == 0 || index == m_sections - 1)
        return true;
    if (feet == 3)
        return index == m_sections / 2;
    if (feet == 4)
        return index == 1 || index == m_sections - 2;
    return false;
}

// The part between the hubs, drawn in by 7 % of d on each side so that the hubs stand out wider
// than the waist. paintSection() stretches this rectangle a little before it passes it on as the
// ornament's area.
QRectF RadiatorPainter::body(int index) const
{
    const qreal d = m_type.d;
    const qreal inset = d * 0.07;
    return QRectF(index * d + inset, m_hub, d - 2 * inset, m_type.h - 2 * m_hub);
}

QPainterPath RadiatorPainter::silhouette(int index) const
{
    const qreal d = m_type.d;
    const qreal h = m_type.h;
    const qreal x0 = index * d + 0.3;
    const qreal x1 = (index + 1) * d - 0.3;
    const qreal r = d * 0.12;
    QPainterPath path;
    // As in frontOutline(), the winding rule makes the overlapping pieces add up to a solid shape
    // before they are merged.
    path.setFillRule(Qt::WindingFill);

    QPainterPath top;
    switch (m_top) {
    case Top::Round:
        top.moveTo(x0, m_hub);
        top.lineTo(x0, d * 0.5);
        // The arc starts at 180 degrees, the left side, and a negative sweep runs clockwise in Qt,
        // so it passes over the top and ends at the right edge.
        top.arcTo(QRectF(x0, 0, x1 - x0, d), 180, -180);
        top.lineTo(x1, m_hub);
        top.closeSubpath();
        break;
    case Top::Pointed:
        top.moveTo(x0, m_hub);
        top.lineTo(x0, d * 0.55);
        top.quadTo(x0, d * 0.12, (x0 + x1) / 2, 0);
        top.quadTo(x1, d * 0.12, x1, d * 0.55);
        top.lineTo(x1, m_hub);
        top.closeSubpath();
        break;
    case Top::Stepped: {
        // For d = 60 a step is 9.6, so the head climbs from 19.2 to 9.6 to 0 and comes down the
        // same way on the right.
        const qreal step = d * 0.16;
        top.moveTo(x0, m_hub);
        top.lineTo(x0, 2 * step);
        top.lineTo(x0 + (x1 - x0) * 0.2, 2 * step);
        top.lineTo(x0 + (x1 - x0) * 0.2, step);
        top.lineTo(x0 + (x1 - x0) * 0.35, step);
        top.lineTo(x0 + (x1 - x0) * 0.35, 0);
        top.lineTo(x0 + (x1 - x0) * 0.65, 0);
        top.lineTo(x0 + (x1 - x0) * 0.65, step);
        top.lineTo(x0 + (x1 - x0) * 0.8, step);
        top.lineTo(x0 + (x1 - x0) * 0.8, 2 * step);
        top.lineTo(x1, 2 * step);
        top.lineTo(x1, m_hub);
        top.closeSubpath();
        break;
    }
    case Top::Pediment:
        top.moveTo(x0, m_hub);
        top.lineTo(x0, d * 0.42);
        // The control point lies above the section's top, but the curve doesn't reach it: at the
        // middle it is at 0.21 d - 0.04 d = 0.17 d, so the head stays inside bounds().
        top.quadTo((x0 + x1) / 2, -d * 0.08, x1, d * 0.42);
        top.lineTo(x1, m_hub);
        top.closeSubpath();
        break;
    case Top::Flat:
        top.addRoundedRect(QRectF(x0, 0, x1 - x0, m_hub), r, r);
        break;
    }
    path.addPath(top);
    path.addRoundedRect(QRectF(x0, h - m_hub, x1 - x0, m_hub), r, r);
    path.addRect(body(index));

    if (onFeet(index)) {
        const qreal cx = index * d + d / 2;
        const qreal fw = d * 0.34;
        QPainterPath foot;
        // The foot starts 1 mm above the lower edge, so it overlaps the hub and merges with it
        // instead of merely touching.
        foot.moveTo(cx - fw, h - 1);
        foot.quadTo(cx - fw * 0.35, h + m_foot * 0.35, cx - fw * 0.45, h + m_foot * 0.85);
        foot.lineTo(cx - fw * 0.75, h + m_foot);
        foot.lineTo(cx + fw * 0.75, h + m_foot);
        foot.lineTo(cx + fw * 0.45, h + m_foot * 0.85);
        foot.quadTo(cx + fw * 0.35, h + m_foot * 0.35, cx + fw, h - 1);
        foot.closeSubpath();
        path.addPath(foot);
    }
    return path.simplified();
}

// One column of a column section: a tube between the two hubs, with rounded ends.
QPainterPath RadiatorPainter::tube(int index) const
{
    const qreal d = m_type.d;
    const qreal tw = d * 0.62;
    const qreal x = index * d + (d - tw) / 2;
    QPainterPath path;
    // The tube begins and ends at half the hub height, so its round ends lie within the hubs. A
    // radius of half the width makes those ends full semicircles.
    path.addRoundedRect(QRectF(x, m_hub * 0.5, tw, m_type.h - m_hub), tw / 2, tw / 2);
    return path;
}

void RadiatorPainter::relief(QPainter *painter, const QPainterPath &path, qreal width) const
{
    const qreal shift = width * 0.45;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(reliefDark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path.translated(shift, shift));
    painter->setPen(QPen(reliefLight, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path.translated(-shift * 0.7, -shift * 0.7));
    painter->setPen(QPen(reliefMid, width * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}

// The filled counterpart of relief(), with the same order of tones. Here the offset comes from the
// section width, so small and large shapes seem equally raised.
void RadiatorPainter::reliefFill(QPainter *painter, const QPainterPath &path) const
{
    const qreal shift = m_type.d * 0.028;
    painter->setPen(Qt::NoPen);
    painter->setBrush(reliefDark);
    painter->drawPath(path.translated(shift, shift));
    painter->setBrush(reliefLight);
    painter->drawPath(path.translated(-shift * 0.7, -shift * 0.7));
    painter->setBrush(reliefMid);
    painter->drawPath(path);
}

void RadiatorPainter::paintOrnament(QPainter *painter, const QRectF &b) const
{
    const qreal lw = m_type.d * 0.065;
    const qreal cx = b.center().x();
    const qreal w = b.width();
    QPainterPath p;
    switch (m_ornament) {
    case Ornament::Garland: {
        // a rose vine climbing the section, leaves on alternate sides, buds at the turns
        const int turns = qMax(3, int(b.height() / (w * 1.6)));
        const qreal step = b.height() / turns;
        p.moveTo(cx, b.bottom() - step * 0.1);
        for (int i = 0; i < turns; ++i) {
            const qreal y = b.bottom() - i * step;
            const qreal side = (i % 2 ? -1 : 1) * w * 0.28;
            p.cubicTo(cx + side, y - step * 0.3, cx + side, y - step * 0.7, cx, y - step);
        }
        relief(painter, p, lw);
        for (int i = 0; i < turns; ++i) {
            const qreal y = b.bottom() - i * step - step * 0.5;
            // A cubic with both control points at 0.28 w swings out to three quarters of that,
            // 0.21 w, halfway up the turn. The bud at 0.22 w therefore sits on the vine's bend.
            const qreal side = (i % 2 ? -1 : 1) * w * 0.22;
            QPainterPath leaf;
            leaf.addEllipse(QPointF(cx - side * 0.9, y + step * 0.12), w * 0.12, w * 0.055);
            reliefFill(painter, leaf);
            QPainterPath bud;
            bud.addEllipse(QPointF(cx + side, y), w * 0.1, w * 0.1);
            reliefFill(painter, bud);
        }
        break;
    }
    case Ornament::Gothic: {
        const qreal l = b.left() + w * 0.2, r = b.right() - w * 0.2;
        p.moveTo(l, b.bottom() - b.height() * 0.06);
        p.lineTo(l, b.top() + b.height() * 0.3);
        p.quadTo(l, b.top() + b.height() * 0.1, cx, b.top() + b.height() * 0.02);
        p.quadTo(r, b.top() + b.height() * 0.1, r, b.top() + b.height() * 0.3);
        p.lineTo(r, b.bottom() - b.height() * 0.06);
        relief(painter, p, lw);
        const qreal rr = w * 0.1;
        const QPointF c(cx, b.top() + b.height() * 0.17);
        for (int i = 0; i < 3; ++i) {
            // The angles are -90, 30 and 150 degrees, which puts the first circle straight up. The
            // centres are about 1.73 rr apart and the radii add up to 1.8 rr, so the three circles
            // just overlap.
            const qreal a = qDegreesToRadians(-90.0 + i * 120.0);
            QPainterPath leaf;
            leaf.addEllipse(c + QPointF(qCos(a), qSin(a)) * rr, rr * 0.9, rr * 0.9);
            relief(painter, leaf, lw * 0.6);
        }
        QPainterPath rib;
        rib.moveTo(cx, b.top() + b.height() * 0.3);
        rib.lineTo(cx, b.bottom() - b.height() * 0.06);
        relief(painter, rib, lw * 0.8);
        break;
    }
    case Ornament::Cartouche: {
        const QPointF c(cx, b.top() + b.height() * 0.42);
        // The oval's half height follows the section's height until 0.75 w takes over, which keeps
        // it from stretching on tall, narrow sections.
        const qreal ew = w * 0.36, eh = qMin(b.height() * 0.13, w * 0.75);
        QPainterPath oval;
        oval.addEllipse(c, ew, eh);
        relief(painter, oval, lw);
        QPainterPath fan;
        for (int i = 0; i < 7; ++i) {
            // Seven rays spread evenly from 200 to 340 degrees; the fourth, at 270, points
            // straight up because y grows downwards.
            const qreal a = qDegreesToRadians(200.0 + i * 140.0 / 6);
            fan.moveTo(c + QPointF(0, eh * 0.55));
            fan.lineTo(c + QPointF(qCos(a) * ew * 0.75, eh * 0.55 + qSin(a) * eh * 1.1));
        }
        relief(painter, fan, lw * 0.55);
        // s = -1 draws the scroll and stem above the oval, s = 1 the mirrored pair below it.
        for (int s = -1; s <= 1; s += 2) {
            QPainterPath scroll;
            const qreal y = c.y() + s * (eh + w * 0.35);
            scroll.moveTo(cx - w * 0.3, y);
            scroll.cubicTo(cx - w * 0.3, y - s * w * 0.3, cx, y - s * w * 0.3, cx, y);
            scroll.cubicTo(cx, y + s * w * 0.3, cx + w * 0.3, y + s * w * 0.3, cx + w * 0.3, y);
            relief(painter, scroll, lw * 0.8);
            QPainterPath stem;
            stem.moveTo(cx, y + s * w * 0.25);
            stem.lineTo(cx, s < 0 ? b.top() + b.height() * 0.05 : b.bottom() - b.height() * 0.05);
            relief(painter, stem, lw * 0.6);
        }
        break;
    }
    case Ornament::Lily: {
        for (int s = -1; s <= 1; s += 2) {
            QPainterPath stem;
            stem.moveTo(cx + s * w * 0.3, b.bottom() - b.height() * 0.03);
            // Each stem leaves from its own side, swings across the axis and back, and ends on the
            // axis under the flower. The two mirrored curves therefore cross on the way.
            stem.cubicTo(cx - s * w * 0.35, b.bottom() - b.height() * 0.4, cx + s * w * 0.4,
                         b.top() + b.height() * 0.45, cx, b.top() + b.height() * 0.2);
            relief(painter, stem, lw);
            QPainterPath leaf;
            leaf.moveTo(cx + s * w * 0.28, b.bottom() - b.height() * 0.05);
            leaf.quadTo(cx + s * w * 0.42, b.bottom() - b.height() * 0.2, cx + s * w * 0.1,
                        b.bottom() - b.height() * 0.3);
            leaf.quadTo(cx + s * w * 0.18, b.bottom() - b.height() * 0.15, cx + s * w * 0.28,
                        b.bottom() - b.height() * 0.05);
            reliefFill(painter, leaf);
        }
        const QPointF f(cx, b.top() + b.height() * 0.13);
        for (int i = -1; i <= 1; ++i) {
            QPainterPath petal;
            petal.moveTo(f + QPointF(0, w * 0.22));
            petal.quadTo(f + QPointF(i * w * 0.4 - w * 0.12, -w * 0.05),
                         f + QPointF(i * w * 0.22, -w * 0.3 + qAbs(i) * w * 0.12));
            petal.quadTo(f + QPointF(i * w * 0.4 + w * 0.12, -w * 0.05), f + QPointF(0, w * 0.22));
            reliefFill(painter, petal);
        }
        break;
    }
    case Ornament::Medallion: {
        const QPointF c(cx, b.center().y());
        const qreal r = w * 0.42;
        QPainterPath ring;
        ring.addEllipse(c, r, r);
        relief(painter, ring, lw);
        for (int i = 0; i < 8; ++i) {
            QPainterPath petal;
            const qreal a = i * 45.0;
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(a);
            QPainterPath e;
            // A petal spans from 0.12 r to 0.72 r before it is turned, so it starts at the edge of
            // the heart and ends inside the ring. The transform turns it about the origin first
            // and then moves it to the centre.
            e.addEllipse(QPointF(r * 0.42, 0), r * 0.3, r * 0.13);
            reliefFill(painter, t.map(e));
        }
        QPainterPath heart;
        heart.addEllipse(c, r * 0.12, r * 0.12);
        reliefFill(painter, heart);
        for (int s = -1; s <= 1; s += 2) {
            for (int i = 0; i < 4; ++i) {
                const qreal a = qDegreesToRadians(90.0 + s * (35.0 + i * 28.0));
                QTransform t;
                t.translate(c.x() + qCos(a) * r * 1.25, c.y() + qSin(a) * r * 1.25);
                // The extra 90 degrees lays the leaf's long axis along the ring instead of
                // pointing outwards.
                t.rotate(qRadiansToDegrees(a) + 90);
                QPainterPath leaf;
                leaf.addEllipse(QPointF(0, 0), r * 0.2, r * 0.08);
                reliefFill(painter, t.map(leaf));
            }
        }
        QPainterPath bands;
        bands.moveTo(b.left() + w * 0.1, b.top() + w * 0.2);
        bands.lineTo(b.right() - w * 0.1, b.top() + w * 0.2);
        bands.moveTo(b.left() + w * 0.1, b.bottom() - w * 0.2);
        bands.lineTo(b.right() - w * 0.1, b.bottom() - w * 0.2);
        relief(painter, bands, lw);
        break;
    }
    case Ornament::Lattice: {
        const qreal cell = w * 0.8;
        const qreal top = b.top() + w * 0.15, bottom = b.bottom() - w * 0.15;
        const int rows = qMax(2, int((bottom - top) / cell));
        // The row height is stretched so that whole diamonds fill the space: 500 with a cell of 40
        // gives 12 rows of about 41.7.
        const qreal ch = (bottom - top) / rows;
        for (int i = 0; i < rows; ++i) {
            const qreal y = top + i * ch;
            p.moveTo(cx, y);
            p.lineTo(cx + w * 0.32, y + ch / 2);
            p.lineTo(cx, y + ch);
            p.lineTo(cx - w * 0.32, y + ch / 2);
            p.closeSubpath();
            QPainterPath dot;
            dot.addEllipse(QPointF(cx, y + ch / 2), w * 0.06, w * 0.06);
            reliefFill(painter, dot);
        }
        relief(painter, p, lw * 0.8);
        break;
    }
    case Ornament::Flutes:
    case Ornament::Pilaster: {
        const bool pilaster = m_ornament == Ornament::Pilaster;
        // The pilaster's flutes stop 0.45 w from the ends to leave room for its bands at 0.12 w
        // and 0.28 w.
        const qreal top = b.top() + (pilaster ? w * 0.45 : w * 0.15);
        const qreal bottom = b.bottom() - (pilaster ? w * 0.45 : w * 0.15);
        for (int i = -1; i <= 1; ++i) {
            QPainterPath flute;
            flute.moveTo(cx + i * w * 0.25, top);
            flute.lineTo(cx + i * w * 0.25, bottom);
            // grooves: the shadow falls on the other side than on a raised line
            const qreal shift = lw * 0.45;
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(reliefLight, lw, Qt::SolidLine, Qt::RoundCap));
            painter->drawPath(flute.translated(shift, shift));
            painter->setPen(QPen(reliefDark, lw, Qt::SolidLine, Qt::RoundCap));
            painter->drawPath(flute.translated(-shift * 0.7, -shift * 0.7));
            painter->setPen(QPen(QColor(0xd2, 0xce, 0xc6), lw * 0.8, Qt::SolidLine, Qt::RoundCap));
            painter->drawPath(flute);
        }
        if (pilaster) {
            for (qreal y : {b.top() + w * 0.12, b.top() + w * 0.28, b.bottom() - w * 0.28,
                            b.bottom() - w * 0.12}) {
                QPainterPath band;
                band.moveTo(b.left() + w * 0.02, y);
                band.lineTo(b.right() - w * 0.02, y);
                relief(painter, band, lw);
            }
        }
        break;
    }
    case Ornament::Acanthus: {
        const QPointF root(cx, b.bottom() - b.height() * 0.05);
        for (int i = -2; i <= 2; ++i) {
            QTransform t;
            t.translate(root.x(), root.y());
            t.rotate(i * 5.0);
            // The outer leaves are shorter, at 0.55, 0.47 and 0.39 of the height, until the cap
            // applies. With a height of 600 and w = 50, the cap of 175 is below all three, so the
            // leaves come out equally long.
            const qreal len = qMin(b.height() * (0.55 - qAbs(i) * 0.08), w * 3.5);
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.cubicTo(-w * 0.2, -len * 0.35, -w * 0.12, -len * 0.8, 0, -len);
            leaf.cubicTo(w * 0.12, -len * 0.8, w * 0.2, -len * 0.35, 0, 0);
            reliefFill(painter, t.map(leaf));
            QPainterPath vein;
            vein.moveTo(0, 0);
            vein.lineTo(0, -len * 0.9);
            relief(painter, t.map(vein), lw * 0.35);
        }
        const int beads = qMax(4, int(b.height() / (w * 0.3)));
        for (int i = 0; i < beads; ++i) {
            const qreal y = b.top() + b.height() * (i + 0.5) / beads;
            for (qreal x : {b.left() + w * 0.08, b.right() - w * 0.08}) {
                QPainterPath bead;
                bead.addEllipse(QPointF(x, y), w * 0.05, w * 0.05);
                reliefFill(painter, bead);
            }
        }
        QPainterPath palmette;
        // The palmette belongs on the head, above the ornament's area. That area starts at 0.7 of
        // the hub height, so this point lies at 0.35 of it.
        const QPointF top(cx, b.top() - m_hub * 0.35);
        for (int i = -2; i <= 2; ++i) {
            palmette.moveTo(top + QPointF(0, m_hub * 0.25));
            palmette.lineTo(top + QPointF(i * w * 0.12, -m_hub * 0.15 + qAbs(i) * m_hub * 0.08));
        }
        relief(painter, palmette, lw * 0.6);
        break;
    }
    case Ornament::Shell: {
        const QPointF c(cx, b.top() + w * 0.05);
        const qreal r = w * 0.42;
        QPainterPath shell;
        shell.moveTo(c);
        for (int i = 0; i <= 8; ++i) {
            const qreal a = qDegreesToRadians(180.0 + i * 22.5);
            // Between 180 and 360 degrees the sine is zero or negative, so the minus sign turns
            // the ribs downwards and the shell opens towards the floor.
            const QPointF tip = c + QPointF(qCos(a) * r, -qSin(a) * r * 1.1 + r * 0.2);
            shell.moveTo(c + QPointF(0, r * 0.5));
            shell.lineTo(tip);
        }
        relief(painter, shell, lw * 0.6);
        QPainterPath rim;
        rim.moveTo(c + QPointF(-r, r * 0.2));
        for (int i = 1; i <= 8; ++i) {
            const qreal a0 = qDegreesToRadians(180.0 + (i - 0.5) * 22.5);
            const qreal a1 = qDegreesToRadians(180.0 + i * 22.5);
            // The control points lie halfway between two ribs and further out than the tips, so
            // the rim bulges between the ribs it joins.
            rim.quadTo(c + QPointF(qCos(a0) * r * 1.15, -qSin(a0) * r * 1.25 + r * 0.2),
                       c + QPointF(qCos(a1) * r, -qSin(a1) * r * 1.1 + r * 0.2));
        }
        relief(painter, rim, lw * 0.8);
        const qreal wave = w * 0.9;
        // Each wave keeps its fixed length, so the line may end short of the bottom. With w = 50
        // and a height of 500, r is 21 and 458 / 45 gives 10 waves.
        const int waves = qMax(2, int((b.height() - r * 2) / wave));
        QPainterPath sea;
        qreal y = b.top() + r * 1.6;
        sea.moveTo(cx, y);
        for (int i = 0; i < waves; ++i) {
            const qreal s = i % 2 ? -1 : 1;
            sea.cubicTo(cx + s * w * 0.35, y + wave * 0.2, cx + s * w * 0.35, y + wave * 0.8, cx,
                        y + wave);
            y += wave;
        }
        relief(painter, sea, lw);
        break;
    }
    case Ornament::Columns:
    case Ornament::SlimColumns:
        // The column ornaments are drawn by paintColumnSection(). A model with such a name but no
        // column count in its caption still comes through here and gets a plain section.
        break;
    }
}

void RadiatorPainter::paintSection(QPainter *painter, int index) const
{
    const QPainterPath shape = silhouette(index);
    // the casting's depth: the outline stamped back to front
    const int steps = 24;
    const QRectF sb = shape.boundingRect();
    painter->setPen(QPen(outline, m_type.d * 0.02));
    painter->setBrush(sideShade(sb.top() + m_depthY, sb.bottom()));
    painter->drawPath(shape.translated(m_depthX, m_depthY));
    painter->setPen(Qt::NoPen);
    // The 23 copies between back and front have no outline, so they blend into one solid side.
    // With a depth of 35.3 to the right, neighbouring copies are about 1.5 mm apart; fewer steps
    // would make the edge look jagged.
    for (int i = steps - 1; i > 0; --i) {
        const qreal f = qreal(i) / steps;
        painter->drawPath(shape.translated(m_depthX * f, m_depthY * f));
    }
    painter->setPen(QPen(outline, m_type.d * 0.02));
    painter->setBrush(frontShade(index * m_type.d, (index + 1) * m_type.d));
    painter->drawPath(shape);
    painter->save();
    // Intersecting keeps any clip the caller has set, while the ornament is cut off at the
    // section's edge. The surrounding save and restore also discard the pens and brushes that the
    // ornament leaves behind.
    painter->setClipPath(shape, Qt::IntersectClip);
    paintOrnament(painter, body(index).adjusted(0, -m_hub * 0.3, 0, m_hub * 0.3));
    painter->restore();
}

// A column section: separate tubes one behind the other, joined by the two hubs.
void RadiatorPainter::paintColumnSection(QPainter *painter, int index) const
{
    const qreal d = m_type.d;
    const qreal h = m_type.h;
    const int columns = qMax(1, m_columns);
    const qreal x0 = index * d + 0.3, x1 = (index + 1) * d - 0.3;
    const qreal hubH = m_hub * 0.8;
    QPainterPath hubs;
    hubs.addRoundedRect(QRectF(x0, m_hub * 0.1, x1 - x0, hubH), d * 0.3, d * 0.3);
    hubs.addRoundedRect(QRectF(x0, h - m_hub * 0.1 - hubH, x1 - x0, hubH), d * 0.3, d * 0.3);
    if (onFeet(index)) {
        const qreal cx = index * d + d / 2;
        hubs.addRoundedRect(QRectF(cx - d * 0.2, h - m_hub * 0.3, d * 0.4, m_foot + m_hub * 0.3),
                            d * 0.1, d * 0.1);
        hubs.addRoundedRect(QRectF(cx - d * 0.32, h + m_foot - d * 0.12, d * 0.64, d * 0.12),
                            d * 0.05, d * 0.05);
    }
    const int steps = 24;
    // back to front: the hubs' depth, then each column with its own shading
    for (int c = columns - 1; c >= 0; --c) {
        // Spreads the tubes evenly over the depth: four columns get 1, 2/3, 1/3 and 0. A single
        // column would divide by zero, so it stays at the front.
        const qreal f = columns > 1 ? qreal(c) / (columns - 1) : 0;
        const QPainterPath t = tube(index).translated(m_depthX * f, m_depthY * f);
        painter->setPen(QPen(outline, d * 0.02));
        painter->setBrush(frontShade(index * d + m_depthX * f, (index + 1) * d + m_depthX * f));
        painter->drawPath(t);
    }
    painter->setPen(QPen(outline, d * 0.02));
    painter->setBrush(sideShade(m_depthY, h));
    // The hubs are stamped from back to front after the tubes, so they cover the tube ends.
    painter->drawPath(hubs.translated(m_depthX, m_depthY));
    painter->setPen(Qt::NoPen);
    for (int i = steps - 1; i > 0; --i) {
        const qreal f = qreal(i) / steps;
        painter->drawPath(hubs.translated(m_depthX * f, m_depthY * f));
    }
    painter->setPen(QPen(outline, d * 0.02));
    painter->setBrush(frontShade(index * d, (index + 1) * d));
    painter->drawPath(hubs);
    // The front tube is drawn again because the hubs have just covered its ends.
    painter->drawPath(tube(index));
    if (m_ornament == Ornament::SlimColumns) {
        for (qreal y : {m_hub * 1.15, h - m_hub * 1.15}) {
            QPainterPath bead;
            bead.moveTo(index * d + d * 0.22, y);
            bead.lineTo((index + 1) * d - d * 0.22, y);
            relief(painter, bead, d * 0.07);
        }
    } else {
        QPainterPath shine;
        // The highlight lies about 27 % across the tube, left of its middle, in keeping with light
        // from the upper left.
        shine.moveTo(index * d + d * 0.36, m_hub * 1.3);
        shine.lineTo(index * d + d * 0.36, h - m_hub * 1.3);
        painter->setPen(QPen(QColor(255, 255, 255, 150), d * 0.05, Qt::SolidLine, Qt::RoundCap));
        painter->drawPath(shine);
    }
}

void RadiatorPainter::paint(QPainter *painter, const QRectF &target, bool floorShadow) const
{
    const QRectF b = bounds();
    // The smaller ratio makes the whole drawing fit: bounds of 500 by 700 in a target of 200 by
    // 350 give 0.4 and 0.5, so 0.4 is used.
    const qreal scale = qMin(target.width() / b.width(), target.height() / b.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(target.center());
    painter->scale(scale, scale);
    // Painter transforms reach a point in reverse order of the calls: the drawing is first centred
    // on the origin, then scaled, then moved to the target's centre.
    painter->translate(-b.center());

    if (floorShadow) {
        const QPointF c(m_sections * m_type.d / 2 + m_depthX * 0.5,
                        m_type.h + m_foot + m_depthY * 0.5);
        const qreal rx = m_sections * m_type.d * 0.62 + m_depthX;
        const qreal ry = qMax(-m_depthY * 0.9, m_foot * 0.6);
        // stacked rings rather than a radial gradient, which PDF output scales badly
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(40, 30, 25, 9));
        for (int i = 0; i < 12; ++i) {
            // The ellipses shrink from full size to about 15 % and overlap, so the faint colour
            // adds up to roughly 35 % opacity in the middle and fades outwards.
            const qreal f = 1.0 - i / 13.0;
            painter->drawEllipse(c, rx * f, ry * f);
        }
    }
    // Sections must be painted from left to right. The depth of each one reaches over its right
    // neighbour, whose front then covers it.
    for (int i = 0; i < m_sections; ++i) {
        if (m_columns > 0)
            paintColumnSection(painter, i);
        else
            paintSection(painter, i);
    }
    painter->restore();
}

QImage RadiatorPainter::picture(const QSize &size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The margin is 6 % of the shorter side, so an image of 400 by 300 keeps 18 pixels free on
    // each edge.
    const qreal margin = qMin(size.width(), size.height()) * 0.06;
    paint(&painter, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(margin, margin, -margin, -margin));
    painter.end();
    return image;
}
