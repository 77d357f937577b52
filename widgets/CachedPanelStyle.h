#pragma once

#include <QProxyStyle>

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
};
