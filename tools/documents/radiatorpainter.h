#ifndef RADIATORPAINTER_H
#define RADIATORPAINTER_H

#include "catalogue.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// Draws a radiator of one type as a few sections in a slight oblique view, to the type's
// real proportions, with the cast ornament of its model. Geometry is in millimetres.
class RadiatorPainter
{
public:
    enum class Ornament
    {
        Garland,
        Gothic,
        Cartouche,
        Lily,
        Medallion,
        Lattice,
        Flutes,
        Acanthus,
        Shell,
        Pilaster,
        Columns,
        SlimColumns
    };
    enum class Top
    {
        Flat,
        Round,
        Pointed,
        Stepped,
        Pediment
    };

    RadiatorPainter(const RadiatorModel &model, const RadiatorType &type, int sections = 0);

    int sections() const { return m_sections; }
    // The drawing's bounds in millimetres, feet and depth included.
    QRectF bounds() const;
    // Paints into target, scaled to fit with the proportions kept.
    void paint(QPainter *painter, const QRectF &target, bool floorShadow = true) const;
    QImage picture(const QSize &size) const;
    // The front outline of one section, feet included, for line drawings.
    QPainterPath frontOutline(int index) const;
    // Distance of the connection axes from the top and bottom edges.
    qreal hubAxis() const;
    qreal hubHeight() const { return m_hub; }
    qreal footHeight() const { return m_foot; }
    int columns() const { return m_columns; }

    // The sections shown for a type: enough for a radiator about as long as it is high.
    static int shownSections(const RadiatorType &type);
    static Ornament ornamentOf(const QString &modelName);
    static int columnsOf(const RadiatorType &type);

private:
    QPainterPath silhouette(int index) const;
    QPainterPath tube(int index) const;
    QRectF body(int index) const;
    bool onFeet(int index) const;
    void paintSection(QPainter *painter, int index) const;
    void paintColumnSection(QPainter *painter, int index) const;
    void paintOrnament(QPainter *painter, const QRectF &b) const;
    void relief(QPainter *painter, const QPainterPath &path, qreal width) const;
    void reliefFill(QPainter *painter, const QPainterPath &path) const;

    RadiatorType m_type;
    Ornament m_ornament;
    Top m_top;
    int m_sections;
    int m_columns;
    qreal m_hub;
    qreal m_foot;
    qreal m_depthX;
    qreal m_depthY;
};

#endif
