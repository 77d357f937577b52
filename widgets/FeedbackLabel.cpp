#include "widgets/FeedbackLabel.h"

#include <QImage>
#include <QTextLayout>

namespace {

// The smallest the feedback is drawn, in points.
constexpr qreal smallestPoints = 12;

// The text broken into lines no wider than the width: between words where it
// can, anywhere in a word too long for a line.
QStringList wrapped(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // The blank where a line breaks is not drawn.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        while (lines[i].endsWith(u' '))
            lines[i].chop(1);
    }
    return lines;
}

} // namespace

FeedbackLabel::FeedbackLabel(const QSize &bounds, QWidget *parent) : OutlinedLabel(parent), m_bounds(bounds) { }

OutlinedLabel::Shown FeedbackLabel::shown() const
{
    if (m_laidOutText != text() || m_laidOutFont != font()) {
        m_laidOut = layOut();
        m_laidOutText = text();
        m_laidOutFont = font();
    }
    return m_laidOut;
}

OutlinedLabel::Shown FeedbackLabel::layOut() const
{
    // The outline and the slant of the last letter reach past the text.
    const int width = m_bounds.width() - 2 * (frameAndMargin() + outlineWidth());
    const int height = m_bounds.height() - 2 * frameAndMargin();
    for (qreal points = font().pointSizeF(); points >= smallestPoints; points -= 1) {
        QFont face = font();
        face.setPointSizeF(points);
        const QStringList lines = wrapped(text(), face, width);
        if (linesHeight(QFontMetrics(face), lines.size()) <= height)
            return {face, lines};
    }
    return {font(), {QFontMetrics(font()).elidedText(text(), Qt::ElideMiddle, width)}};
}

QSize FeedbackLabel::sizeHint() const
{
    const int side = frameAndMargin() + outlineWidth();
    return linesSize(shown()).grownBy(QMargins(side, frameAndMargin(), side, frameAndMargin()));
}

QSize FeedbackLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FeedbackLabel::warmUp(const QStringList &texts)
{
    FeedbackLabel twin(m_bounds);
    twin.setFont(font());
    twin.setPalette(palette());
    twin.setFrameStyle(frameStyle());
    twin.setMargin(margin());
    twin.setAlignment(alignment());
    for (const QString &text : texts) {
        twin.setText(text);
        twin.resize(twin.sizeHint());
        QImage scratch(twin.size(), QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        twin.render(&scratch);
    }
    takeOutlines(twin);
}
