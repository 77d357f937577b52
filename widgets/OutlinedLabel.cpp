#include "widgets/OutlinedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// The device pixels that a rectangle of the label's pixels covers.
QRect devicePixels(const QRect &logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toAlignedRect();
}

// One glyph as a line draws it: its face, its index in the face and its
// place in the outline's picture.
struct PlacedGlyph
{
    QRawFont font;
    quint32 index;
    QPointF place;

    bool operator==(const PlacedGlyph &other) const
    {
        return index == other.index && place == other.place && font == other.font;
    }
};

// The glyphs of the lines in the order they are drawn.
std::vector<PlacedGlyph> placedGlyphs(const QList<OutlinedLabel::ShapedLine> &lines, const QList<QPoint> &places)
{
    std::vector<PlacedGlyph> glyphs;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const QGlyphRun &run : lines.at(i).glyphs) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size(); ++g)
                glyphs.push_back({run.rawFont(), indexes.at(g), places.at(i) + positions.at(g)});
        }
    }
    return glyphs;
}

// The part of the picture in which the glyphs drawn differ between two
// texts: the boxes of the glyphs between the start and the end they share,
// bleed pixels wider on every side for the edges drawn around them.
QRect changedGlyphs(const std::vector<PlacedGlyph> &before, const std::vector<PlacedGlyph> &after, int bleed)
{
    const auto [firstBefore, firstAfter] = std::mismatch(before.cbegin(), before.cend(), after.cbegin(), after.cend());
    auto endBefore = before.cend();
    auto endAfter = after.cend();
    while (endBefore != firstBefore && endAfter != firstAfter && *(endBefore - 1) == *(endAfter - 1)) {
        --endBefore;
        --endAfter;
    }
    QRectF changed;
    const auto add = [&changed](auto from, auto to) {
        for (auto glyph = from; glyph != to; ++glyph)
            changed |= glyph->font.boundingRect(glyph->index).translated(glyph->place);
    };
    add(firstBefore, endBefore);
    add(firstAfter, endAfter);
    if (changed.isNull())
        return {};
    return changed.toAlignedRect().adjusted(-bleed, -bleed, bleed, bleed);
}

// The pixels in which the picture differs from BEFORE, a copy of its part
// from that corner on, as a rectangle of the picture's own pixels.
QRect differingPixels(const QImage &before, const QImage &picture, const QPoint &corner)
{
    const int width = before.width();
    const int height = before.height();
    int top = height;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const auto *was = reinterpret_cast<const quint32 *>(before.constScanLine(y));
        const auto *is = reinterpret_cast<const quint32 *>(picture.constScanLine(corner.y() + y)) + corner.x();
        const auto [first, same] = std::mismatch(was, was + width, is);
        if (first == was + width)
            continue;
        int last = width - 1;
        while (was[last] == is[last])
            --last;
        top = qMin(top, y);
        bottom = y;
        left = qMin(left, int(first - was));
        right = qMax(right, last);
    }
    if (bottom < 0)
        return {};
    return QRect(QPoint(left, top) + corner, QPoint(right, bottom) + corner);
}

// A clear picture of that many device pixels at that scale.
QImage clearPicture(const QSize &size, qreal ratio)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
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
    const bool fits = m_outlineCapacity.width() >= needed.width() && m_outlineCapacity.height() >= needed.height();
    if (fits && spread == m_outlineSpread && shade == m_outlineShade && ratio == m_outlineRatio)
        return;
    // A label that grows and shrinks with its text keeps the largest pictures.
    m_outlineCapacity = fits ? m_outlineCapacity : needed.expandedTo(m_outlineCapacity);
    // Each picture is made again when it is next drawn into.
    for (OutlinePicture &outline : m_outlines)
        outline = {};
    m_outlineSpread = spread;
    m_outlineShade = shade;
    m_outlineRatio = ratio;
}

void OutlinedLabel::OutlinePicture::make(const QSize &capacity, qreal ratio)
{
    text = clearPicture(capacity, ratio);
    outline = clearPicture(capacity, ratio);
    shaped.clear();
    places.clear();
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
            // A text that comes back, as the praise does between
            // corrections, lets its shade text go: the new texts go to the
            // other picture, which keeps its own to draw them where they differ.
            if (i != m_lastOutline)
                m_outlines[i].text = QImage();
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
    const bool first = picture.outline.size() != m_outlineCapacity;
    if (first)
        picture.make(m_outlineCapacity, m_outlineRatio);
    // The shade text of a label's first text is let go once its outline is
    // drawn: most labels never show another. A label that shows a second
    // text keeps the shade texts, so that each later one is drawn only where
    // it differs, and only the next text drawn over the first is drawn whole.
    const bool onlyText = first && m_outlines[1 - m_lastOutline].outline.isNull();
    const bool textKept = !picture.text.isNull();
    if (!textKept)
        picture.text = clearPicture(m_outlineCapacity, m_outlineRatio);
    picture.lines = shown.lines;
    picture.font = shown.font;

    // The text is drawn once in the outline shade, then that picture around
    // its place at whole-pixel offsets: the same strokes as drawing the text
    // itself at each offset. Only the glyphs that changed are drawn again,
    // and the outline only where their strokes reach, so a tick of the clock
    // draws little more than its last digit.
    const QRect whole(QPoint(0, 0), picture.text.deviceIndependentSize().toSize());
    const QRect changed = textKept ? changedGlyphs(placedGlyphs(picture.shaped, picture.places),
                                                   placedGlyphs(lines, places), spread - width)
                                         & whole
                                   : whole;
    picture.places = places;
    picture.shaped = lines;
    if (const QRect differs = changed.isEmpty() ? QRect() : redrawText(picture, changed, textKept); !differs.isEmpty())
        redrawOutline(picture, differs);
    if (onlyText)
        picture.text = QImage();
    return picture.outline;
}

QRect OutlinedLabel::redrawText(OutlinePicture &picture, const QRect &changed, bool textKept) const
{
    // The shade text as it was where the glyphs change, to find the pixels
    // that the new text really changes: a glyph's box, and the room left
    // around it for strokes that reach beyond it, hold far more pixels than
    // its strokes, and the outline costs eight passes over each.
    const QRect changedPixels = devicePixels(changed, m_outlineRatio) & picture.text.rect();
    const QImage before = textKept ? picture.text.copy(changedPixels) : QImage();
    QPainter textPainter(&picture.text);
    textPainter.setClipRect(changed);
    textPainter.setCompositionMode(QPainter::CompositionMode_Source);
    textPainter.fillRect(changed.adjusted(-1, -1, 1, 1), Qt::transparent);
    textPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    textPainter.setFont(picture.font);
    textPainter.setPen(m_outlineShade);
    for (qsizetype i = 0; i < picture.shaped.size(); ++i)
        drawLine(textPainter, picture.places.at(i), picture.shaped.at(i));
    textPainter.end();
    return textKept ? differingPixels(before, picture.text, changedPixels.topLeft()) : changedPixels;
}

void OutlinedLabel::redrawOutline(OutlinePicture &picture, const QRect &differs) const
{
    const int width = outlineWidth();
    // One pixel more on every side for a scale that is not a whole number.
    const int reach = width + 1;
    const QRect redrawn = QRectF(QPointF(differs.topLeft()) / m_outlineRatio, QSizeF(differs.size()) / m_outlineRatio)
                              .toAlignedRect()
                              .adjusted(-reach, -reach, reach, reach);
    QPainter outlinePainter(&picture.outline);
    outlinePainter.setClipRect(redrawn);
    outlinePainter.setCompositionMode(QPainter::CompositionMode_Source);
    outlinePainter.fillRect(redrawn.adjusted(-1, -1, 1, 1), Qt::transparent);
    outlinePainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const int diagonal = qRound(width * 0.7071);
    for (const QPoint offset :
         {QPoint(-width, 0), QPoint(width, 0), QPoint(0, -width), QPoint(0, width), QPoint(-diagonal, -diagonal),
          QPoint(diagonal, -diagonal), QPoint(-diagonal, diagonal), QPoint(diagonal, diagonal)}) {
        outlinePainter.drawImage(offset, picture.text);
    }
}

void OutlinedLabel::takeOutlines(OutlinedLabel &drawer)
{
    m_outlines = std::move(drawer.m_outlines);
    m_lastOutline = drawer.m_lastOutline;
    m_outlineCapacity = drawer.m_outlineCapacity;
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
    // A new text repaints the contents only: the frame around them is
    // already on screen.
    if (!contentsRect().contains(event->rect()))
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
