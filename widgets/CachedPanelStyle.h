#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

class QStyleOptionFrame;

// The application's style, but with a line edit's panel drawn from a
// picture kept for each of its looks and sizes: the style strokes the
// rounded frame anew on each repaint otherwise, and the answer box repaints
// with every digit typed and every answer judged. The pictures are of the
// looks themselves, never of an animated change between them.
class CachedPanelStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Draws as BASE does (taking it over), or as the application's style.
    explicit CachedPanelStyle(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    // One look of a panel: pictures of its parts at their places from its
    // corner and, when its inside is all one opaque colour, that inside and
    // its colour; the inside is filled rather than kept as a picture.
    struct Panel
    {
        QList<QPixmap> parts;
        QList<QPointF> places;
        QRectF inside;
        QColor insideColour;
    };
    // The panel of the frame's look drawn by the style, in its parts.
    Panel drawnPanel(const QStyleOptionFrame &frame, const QWidget *widget, qreal ratio) const;

    // The looks drawn, by what they depend on; a box takes a handful.
    static constexpr qsizetype maxPanels = 16;
    mutable QHash<QString, Panel> m_panels;
};
