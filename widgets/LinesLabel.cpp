#include "widgets/LinesLabel.h"

LinesLabel::LinesLabel(const QSize &emptySize, const QSize &bounds, QWidget *parent)
    : FitLabel(emptySize, parent), m_bounds(bounds)
{
}

QStringList LinesLabel::linesOf(const QString &text)
{
    // Each CR LF, LF or CR ends a line, a CR LF being one line end.
    QStringList lines = QString(text)
                            .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                            .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                            .split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

OutlinedLabel::Shown LinesLabel::shown() const
{
    if (m_shownText == text() && m_shownFrame == frameAndMargin() && m_shown.font == font())
        return m_shown;
    const QFontMetrics metrics(font());
    const int width = m_bounds.width() - 2 * frameAndMargin();
    const int height = m_bounds.height() - 2 * frameAndMargin();
    const int fitting = qMax(1, 1 + (height - metrics.height()) / metrics.lineSpacing());

    QStringList lines = linesOf(text());
    if (lines.size() > fitting) {
        lines.resize(fitting);
        lines.last() += QChar(0x2026);
    }
    // A line elided keeps an ellipsis at its end, so the mark of the lines
    // left out stays.
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    m_shownText = text();
    m_shownFrame = frameAndMargin();
    m_shown = {font(), lines};
    return m_shown;
}

QSize LinesLabel::sizeHint() const
{
    if (text().isEmpty())
        return FitLabel::sizeHint();
    return linesSize(shown()).grownBy(QMargins(frameAndMargin(), frameAndMargin(), frameAndMargin(), frameAndMargin()));
}
