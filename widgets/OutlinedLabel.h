#pragma once

#include <QImage>
#include <QLabel>
#include <QList>
#include <QStaticText>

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
    QList<QPoint> lineOrigins(const QList<QStaticText> &lines, const QFont &font) const;
    // How far beyond the label the outline's picture reaches on every side:
    // the outline's strokes and glyphs that reach out of their bounding boxes.
    int outlineSpread(const QFont &font) const;

private:
    // The lines laid out once for all the strokes that draw them, until they change.
    const QList<QStaticText> &shapedLines(const Shown &shown);

    // Where the lines may put ink in a picture that reaches spread pixels
    // beyond the label: each line's box, spread pixels wider on every side.
    QRect linesArea(const QList<QStaticText> &lines, const QList<QPoint> &origins, int spread) const;
    // Makes the pictures of the outline at least large enough for the label
    // and empties them when the label's face, shade or scale changed.
    void prepareOutline(const QSize &pictureSize, int spread, const QColor &shade, qreal ratio);
    // The outline of the lines, all their strokes in one picture that reaches
    // spread pixels beyond the label on every side, drawn again only when the lines,
    // their places or the shade change, and then only where the text changed.
    const QImage &outline(const QList<QStaticText> &lines, const QList<QPoint> &origins, const QFont &font, int spread);

    // The last lines measured, and their size.
    mutable Shown m_measured;
    mutable QSize m_measuredSize;

    QList<QStaticText> m_shaped;
    QFont m_shapedFont;

    // The text drawn in the outline's shade, for the lines shown now and for
    // those shown before them, with the area each may hold ink in; the
    // outline is drawn again only where the two differ.
    std::array<QImage, 2> m_shadeText;
    std::array<QRect, 2> m_shadeTextArea;
    int m_currentText = 0;
    QImage m_outline;
    // Where the outline may hold ink, in the label's coordinates.
    QRect m_outlineArea;
    // What the outline was drawn for.
    bool m_outlineCurrent = false;
    QSize m_outlineLabelSize;
    QList<QPoint> m_outlineOrigins;
    QColor m_outlineShade;
    int m_outlineSpread = -1;
    qreal m_outlineRatio = 0;
};
