#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QGlyphRun>

#include <array>

// A text label that stays readable over the photograph: when its background
// is clear, its text gets a thin outline in a contrasting shade, dark around
// a light foreground and light around a dark one. A label with its own background
// colour looks like any other label.
class OutlinedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit OutlinedLabel(QWidget *parent = nullptr);

    // What the label draws: lines of its text, one under the other, and the
    // face they are drawn in. A plain label draws its text in its own font.
    struct Shown
    {
        QFont font;
        QStringList lines;
    };
    virtual Shown shown() const;

    // A line laid out once for all the strokes that draw it: its glyphs at
    // their places from its top-left corner, and its size.
    struct ShapedLine
    {
        QString text;
        QSizeF size;
        QList<QGlyphRun> glyphs;
    };

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The width the outline takes on either side of the text.
    int outlineWidth() const;
    // The width the frame and the margin take on either side of the text.
    int frameAndMargin() const { return frameWidth() + margin(); }
    // The size the lines take, one under the other, without frame or margin;
    // measured once for each text and face, as the window places its
    // controls again whenever any label changes.
    QSize linesSize(const Shown &shown) const;
    // The height of that many lines, one under the other, in the face measured.
    static int linesHeight(const QFontMetrics &metrics, qsizetype lines);

    // The shade of the outline, contrasting with the foreground.
    QColor outlineColour() const;
    // Where each line of the label is drawn, inside its contents.
    QList<QPoint> lineOrigins(const QList<ShapedLine> &lines, const QFont &font) const;
    // How far beyond its box a line's strokes may reach on every side: the
    // outline's strokes and glyphs that reach out of their bounding boxes.
    int outlineSpread(const QFont &font) const;
    // Takes the outlines another label of the same face and colours has
    // drawn, so that a text it drew is shown here at once.
    void takeOutlines(OutlinedLabel &drawer);

private:
    // Draws the line's glyphs from its top-left corner at the origin.
    static void drawLine(QPainter &painter, const QPoint &origin, const ShapedLine &line);
    // The lines laid out once for all the strokes that draw them, until they change.
    const QList<ShapedLine> &shapedLines(const Shown &shown);

    // Where the lines may put ink: each line's box, spread pixels wider on
    // every side, in the label's coordinates.
    QRect linesArea(const QList<ShapedLine> &lines, const QList<QPoint> &origins, int spread) const;
    // One text's outline: the text drawn in the outline's shade, the outline
    // drawn from it, and the lines, face, places and glyphs they were drawn
    // for. The picture starts the outline's width before the lines' area.
    struct OutlinePicture
    {
        QImage text;
        QImage outline;
        QStringList lines;
        QFont font;
        QList<QPoint> places;
        QList<ShapedLine> shaped;

        // Makes both pictures clear at that size and scale, with no glyphs drawn.
        void make(const QSize &capacity, qreal ratio);
    };
    // Makes the outline's pictures at least as large as asked and empties
    // them when the shade, the spread of the strokes or the scale changed.
    void prepareOutline(const QSize &pictureSize, int spread, const QColor &shade, qreal ratio);
    // The outline of the lines placed in its picture, which covers the
    // lines' area and the outline's width around it: all their strokes in one
    // picture, drawn again only when the lines, their places or the shade
    // change, and then only where the text differs from a text drawn before.
    const QImage &outline(const Shown &shown, const QList<ShapedLine> &lines, const QList<QPoint> &places,
                          const QRect &area, int spread);
    // Draws the picture's lines again in its shade text within the changed
    // part of the label; gives the device pixels that came out different
    // (all of the part when the text before was not kept).
    QRect redrawText(OutlinePicture &picture, const QRect &changed, bool textKept) const;
    // Draws the outline again around those device pixels of the shade text.
    void redrawOutline(OutlinePicture &picture, const QRect &differs) const;

    // The last lines measured, and their size.
    mutable Shown m_measured;
    mutable QSize m_measuredSize;

    QList<ShapedLine> m_shaped;
    QFont m_shapedFont;

    // The outlines of the last two texts drawn: the feedback line goes back
    // and forth between the praise and the correction, which differ only in
    // their numbers from one correction to the next.
    std::array<OutlinePicture, 2> m_outlines;
    int m_lastOutline = 0;
    // The size of the outlines' pictures, in device pixels, and the shade,
    // spread and scale they are all drawn with. A label with one text only
    // ever makes one outline.
    QSize m_outlineCapacity;
    QColor m_outlineShade;
    int m_outlineSpread = -1;
    qreal m_outlineRatio = 0;
};
