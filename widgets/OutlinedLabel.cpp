#include "widgets/OutlinedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

namespace {

// The device pixels that a rectangle of the label's pixels covers.
QRect devicePixels(const QRect &logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toAlignedRect();
}

// The label's pixels that cover a rectangle of device pixels.
QRect logicalPixels(const QRect &device, qreal ratio)
{
    return QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect();
}

// Makes the pixels in a rectangle of the picture clear, in device pixels.
void clearPixels(QImage &picture, const QRect &area)
{
    const QRect cleared = area & picture.rect();
    const size_t bytes = size_t(cleared.width()) * sizeof(quint32);
    for (int y = cleared.top(); y <= cleared.bottom(); ++y)
        std::memset(reinterpret_cast<quint32 *>(picture.scanLine(y)) + cleared.left(), 0, bytes);
}

// The smallest rectangle holding every pixel in which two pictures of one
// size and format differ, looking only inside the area, in device pixels.
QRect changedPixels(const QImage &one, const QImage &other, const QRect &area)
{
    const QRect looked = area & one.rect();
    QRect changed;
    for (int y = looked.top(); y <= looked.bottom(); ++y) {
        const auto *first = reinterpret_cast<const quint32 *>(one.constScanLine(y)) + looked.left();
        const auto *second = reinterpret_cast<const quint32 *>(other.constScanLine(y)) + looked.left();
        if (std::memcmp(first, second, size_t(looked.width()) * sizeof(quint32)) == 0)
            continue;
        const auto left = std::mismatch(first, first + looked.width(), second).first;
        int right = looked.width() - 1;
        while (first[right] == second[right])
            --right;
        changed |= QRect(looked.left() + int(left - first), y, right - int(left - first) + 1, 1);
    }
    return changed;
}

} // namespace

void OutlinedLabel::drawLine(QPainter &painter, const QPoint &origin, const ShapedLine &line)
{
    for (const QGlyphRun &glyphs : line.glyphs)
        painter.drawGlyphRun(origin, glyphs);
}

OutlinedLabel::OutlinedLabel(QWidget *parent) : QLabel(parent) { }

OutlinedLabel::Shown OutlinedLabel::shown() const
{
    return {font(), {text()}};
}

QColor OutlinedLabel::outlineColour() const
{
    const QColor foreground = palette().color(foregroundRole());
    const qreal luminance = 0.2126 * foreground.redF() + 0.7152 * foreground.greenF() + 0.0722 * foreground.blueF();
    return luminance > 0.4 ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 220);
}

int OutlinedLabel::outlineWidth() const
{
    return qMax(2, qRound(QFontInfo(font()).pixelSize() / 10.0));
}

QSize OutlinedLabel::linesSize(const Shown &shown) const
{
    if (m_measuredSize.isValid() && m_measured.font == shown.font && m_measured.lines == shown.lines)
        return m_measuredSize;
    const QFontMetrics metrics(shown.font);
    int width = 0;
    for (const QString &line : shown.lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    m_measured = shown;
    m_measuredSize = QSize(width, linesHeight(metrics, shown.lines.size()));
    return m_measuredSize;
}

int OutlinedLabel::linesHeight(const QFontMetrics &metrics, qsizetype lines)
{
    return metrics.height() + int(lines - 1) * metrics.lineSpacing();
}

void OutlinedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_shaped.clear();
    }
}

const QList<OutlinedLabel::ShapedLine> &OutlinedLabel::shapedLines(const Shown &shown)
{
    const bool same = m_shapedFont == shown.font && m_shaped.size() == shown.lines.size()
                      && std::equal(m_shaped.cbegin(), m_shaped.cend(), shown.lines.cbegin(),
                                    [](const ShapedLine &shaped, const QString &line) { return shaped.text == line; });
    if (!same) {
        m_shaped.clear();
        const qreal leading = QFontMetricsF(shown.font).leading();
        for (const QString &line : shown.lines) {
            // Laid out as a static text lays out a plain one.
            QTextLayout layout(line, shown.font);
            layout.setCacheEnabled(true);
            qreal height = -leading;
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                height += leading;
                row.setPosition(QPointF(0, height));
                height += row.height();
            }
            layout.endLayout();
            m_shaped << ShapedLine{line, layout.boundingRect().size(), layout.glyphRuns()};
        }
        m_shapedFont = shown.font;
    }
    return m_shaped;
}

QList<QPoint> OutlinedLabel::lineOrigins(const QList<ShapedLine> &lines, const QFont &font) const
{
    const QFontMetrics metrics(font);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QList<QPoint> origins;
    int top = area.top();
    for (const ShapedLine &line : lines) {
        const QRect row(area.left(), top, area.width(), metrics.height());
        origins << QStyle::alignedRect(layoutDirection(), alignment(), line.size.toSize(), row).topLeft();
        top += metrics.lineSpacing();
    }
    return origins;
}

QRect OutlinedLabel::linesArea(const QList<ShapedLine> &lines, const QList<QPoint> &origins, int spread) const
{
    QRect area;
    for (qsizetype i = 0; i < lines.size(); ++i)
        area |= QRect(origins.at(i), lines.at(i).size.toSize()).adjusted(-spread, -spread, spread, spread);
    return area;
}

void OutlinedLabel::prepareOutline(const QSize &pictureSize, int spread, const QColor &shade, qreal ratio)
{
    const QSize needed = pictureSize * ratio;
    const bool fits = m_newText.width() >= needed.width() && m_newText.height() >= needed.height();
    if (fits && spread == m_outlineSpread && shade == m_outlineShade && ratio == m_outlineRatio)
        return;
    // A label that grows and shrinks with its text keeps the largest pictures.
    const QSize capacity = fits ? m_newText.size() : needed.expandedTo(m_newText.size());
    const auto prepare = [&](QImage &picture) {
        if (picture.size() != capacity)
            picture = QImage(capacity, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
    };
    prepare(m_newText);
    m_newTextArea = QRect();
    for (OutlinePicture &outline : m_outlines) {
        prepare(outline.text);
        prepare(outline.outline);
        outline = {std::move(outline.text), QRect(), std::move(outline.outline), {}, {}, {}};
    }
    m_outlineSpread = spread;
    m_outlineShade = shade;
    m_outlineRatio = ratio;
}

namespace {

// How many characters two lists of lines share from their start.
qsizetype sharedStart(const QStringList &lines, const QStringList &others)
{
    if (lines.isEmpty() || others.isEmpty())
        return 0;
    const QString &line = lines.first();
    const QString &other = others.first();
    const auto end = line.cbegin() + qMin(line.size(), other.size());
    return std::mismatch(line.cbegin(), end, other.cbegin()).first - line.cbegin();
}

} // namespace

const QImage &OutlinedLabel::outline(const Shown &shown, const QList<ShapedLine> &lines, const QList<QPoint> &places,
                                     const QRect &area, int spread)
{
    const int width = outlineWidth();
    prepareOutline(area.size() + QSize(2 * width, 2 * width), spread, outlineColour(), devicePixelRatioF());
    for (int i : {m_lastOutline, 1 - m_lastOutline}) {
        const OutlinePicture &drawn = m_outlines[i];
        if (drawn.lines == shown.lines && drawn.font == shown.font && drawn.places == places && !lines.isEmpty()) {
            m_lastOutline = i;
            return drawn.outline;
        }
    }
    // The new text replaces the older of the two drawn, unless it shares a
    // longer start with the last one, as the clock's next text does.
    const OutlinePicture &last = m_outlines[m_lastOutline];
    const OutlinePicture &older = m_outlines[1 - m_lastOutline];
    if (sharedStart(shown.lines, last.lines) <= sharedStart(shown.lines, older.lines))
        m_lastOutline = 1 - m_lastOutline;
    OutlinePicture &picture = m_outlines[m_lastOutline];
    picture.lines = shown.lines;
    picture.font = shown.font;
    picture.places = places;

    // The text is drawn once in the outline shade, then that picture around
    // its place at whole-pixel offsets: the same strokes as drawing the text
    // itself at each offset. Only the pixels whose strokes reach a changed
    // pixel of the text are drawn again, so a tick of the clock draws little
    // more than its last digit.
    const QRect inked(QPoint(width, width), area.size());
    clearPixels(m_newText, m_newTextArea);
    m_newTextArea = devicePixels(inked, m_outlineRatio) & m_newText.rect();
    QPainter textPainter(&m_newText);
    textPainter.setClipRect(inked);
    textPainter.setFont(shown.font);
    textPainter.setPen(m_outlineShade);
    for (qsizetype i = 0; i < lines.size(); ++i)
        drawLine(textPainter, places.at(i), lines.at(i));
    textPainter.end();
    const QRect changed = changedPixels(m_newText, picture.text, m_newTextArea | picture.textArea);
    std::swap(m_newText, picture.text);
    std::swap(m_newTextArea, picture.textArea);
    if (changed.isEmpty())
        return picture.outline;

    // One pixel more on every side for a scale that is not a whole number.
    const int reach = width + 1;
    const QRect redrawn = logicalPixels(changed, m_outlineRatio).adjusted(-reach, -reach, reach, reach);
    QPainter outlinePainter(&picture.outline);
    outlinePainter.setClipRect(redrawn);
    outlinePainter.setCompositionMode(QPainter::CompositionMode_Source);
    outlinePainter.fillRect(redrawn, Qt::transparent);
    outlinePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int diagonal = qRound(width * 0.7071);
    for (const QPoint offset :
         {QPoint(-width, 0), QPoint(width, 0), QPoint(0, -width), QPoint(0, width), QPoint(-diagonal, -diagonal),
          QPoint(diagonal, -diagonal), QPoint(-diagonal, diagonal), QPoint(diagonal, diagonal)}) {
        outlinePainter.drawImage(offset, picture.text);
    }
    return picture.outline;
}

void OutlinedLabel::takeOutlines(OutlinedLabel &drawer)
{
    m_outlines = std::move(drawer.m_outlines);
    m_lastOutline = drawer.m_lastOutline;
    m_newText = std::move(drawer.m_newText);
    m_newTextArea = drawer.m_newTextArea;
    m_outlineShade = drawer.m_outlineShade;
    m_outlineSpread = drawer.m_outlineSpread;
    m_outlineRatio = drawer.m_outlineRatio;
    drawer.m_outlineSpread = -1;
}

int OutlinedLabel::outlineSpread(const QFont &font) const
{
    return outlineWidth() + QFontMetrics(font).height() / 4;
}

void OutlinedLabel::paintEvent(QPaintEvent *event)
{
    if (autoFillBackground() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Shown lines = shown();
    const QList<ShapedLine> &shaped = shapedLines(lines);
    const QList<QPoint> origins = lineOrigins(shaped, lines.font);
    const int spread = outlineSpread(lines.font);
    // The outline's picture starts where its strokes may reach, and holds the
    // lines at the same places whatever the size of the label, so a twin of
    // another size can draw it.
    const QRect area = linesArea(shaped, origins, spread);
    const int width = outlineWidth();
    const QPoint corner = area.topLeft() - QPoint(width, width);
    QList<QPoint> places;
    for (const QPoint &origin : origins)
        places << origin - corner;
    const QImage &picture = outline(lines, shaped, places, area, spread);
    const QSize pictureSize = area.size() + QSize(2 * width, 2 * width);
    painter.drawImage(corner, picture, devicePixels(QRect(QPoint(0, 0), pictureSize), m_outlineRatio));
    painter.setFont(lines.font);
    painter.setPen(palette().color(foregroundRole()));
    for (qsizetype i = 0; i < shaped.size(); ++i)
        drawLine(painter, origins.at(i), shaped.at(i));
}
