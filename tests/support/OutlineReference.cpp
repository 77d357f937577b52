/*
 * Draws a model label's lines with an outline in the plain way, as a reference the outlined labels
 * are compared against. follow() copies the model's look and size, and shown() hands back the
 * model's own lines and font. paintEvent makes two full-size images from those lines, a shaded
 * text and its outline, then draws the outline and the text on top.
 */
#include "OutlineReference.h"

#include <QPainter>
#include <QStaticText>
#include <QStyle>

OutlineReference::OutlineReference(const OutlinedLabel &model) : m_model(model)
{
    setTextFormat(Qt::PlainText);
    setIndent(0);
}

OutlinedLabel::Shown OutlineReference::shown() const
{
    return m_model.shown();
}

void OutlineReference::follow()
{
    setFont(m_model.font());
    setPalette(m_model.palette());
    setFrameStyle(m_model.frameStyle());
    setMargin(m_model.margin());
    setAlignment(m_model.alignment());
    setAutoFillBackground(m_model.autoFillBackground());
    setText(m_model.text());
    resize(m_model.size());
}

void OutlineReference::paintEvent(QPaintEvent *event)
{
    // A filled background or empty text goes to QLabel's own painting, so only transparent labels
    // with text are outlined here.
    if (autoFillBackground() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Shown lines = shown();
    QList<QStaticText> shaped;
    for (const QString &line : lines.lines) {
        QStaticText text(line);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), lines.font);
        shaped << text;
    }
    const QFontMetrics metrics(lines.font);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QList<QPoint> origins;
    int top = area.top();
    // Each line is aligned in a row one font height tall inside the contents less the margin, and
    // rows step by line spacing: with a spacing of 20, the third line's row starts 40 pixels below
    // the top.
    for (const QStaticText &line : shaped) {
        const QRect row(area.left(), top, area.width(), metrics.height());
        origins << QStyle::alignedRect(layoutDirection(), alignment(), line.size().toSize(), row).topLeft();
        top += metrics.lineSpacing();
    }
    const int spread = outlineSpread(lines.font);
    const QColor shade = outlineColour();
    const qreal ratio = devicePixelRatioF();

    // The image is the label grown by the spread on every side, in device pixels, and the text
    // goes in shifted by the spread, so strokes past the label's edge still land in it.
    QImage text((size() + QSize(2 * spread, 2 * spread)) * ratio, QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    QPainter textPainter(&text);
    textPainter.setFont(lines.font);
    textPainter.setPen(shade);
    for (qsizetype i = 0; i < shaped.size(); ++i)
        textPainter.drawStaticText(origins.at(i) + QPoint(spread, spread), shaped.at(i));
    textPainter.end();

    QImage outline(text.size(), text.format());
    outline.setDevicePixelRatio(ratio);
    outline.fill(Qt::transparent);
    QPainter outlinePainter(&outline);
    const int width = outlineWidth();
    // A width of 3 gives qRound(2.1213) = 2 for the diagonal steps.
    const int diagonal = qRound(width * 0.7071);
    for (const QPoint offset :
         {QPoint(-width, 0), QPoint(width, 0), QPoint(0, -width), QPoint(0, width), QPoint(-diagonal, -diagonal),
          QPoint(diagonal, -diagonal), QPoint(-diagonal, diagonal), QPoint(diagonal, diagonal)}) {
        outlinePainter.drawImage(offset, text);
    }
    outlinePainter.end();

    // Drawing at minus the spread undoes the shift given to the text, so the outline sits under
    // the text drawn next.
    painter.drawImage(QPoint(-spread, -spread), outline);
    painter.setFont(lines.font);
    painter.setPen(palette().color(foregroundRole()));
    for (qsizetype i = 0; i < shaped.size(); ++i)
        painter.drawStaticText(origins.at(i), shaped.at(i));
}
