#include "widgets/CachedPanelStyle.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Whether every pixel of the rectangle has that colour.
bool allOf(const QImage &picture, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        if (!std::all_of(row + rect.left(), row + rect.right() + 1, [colour](QRgb pixel) { return pixel == colour; }))
            return false;
    }
    return true;
}

// The inside of the panel, in its pixels, when it is all of one opaque
// colour: as far from the centre as the centre's colour reaches along its
// row and its column, less the rounded corners of the frame around it.
// Empty when the panel has no such inside.
QRect plainInside(const QImage &panel)
{
    const QPoint centre = panel.rect().center();
    const QRgb colour = panel.pixel(centre);
    if (qAlpha(colour) != 255)
        return {};
    int left = centre.x();
    int right = centre.x();
    int top = centre.y();
    int bottom = centre.y();
    while (left > 0 && panel.pixel(left - 1, centre.y()) == colour)
        --left;
    while (right < panel.width() - 1 && panel.pixel(right + 1, centre.y()) == colour)
        ++right;
    while (top > 0 && panel.pixel(centre.x(), top - 1) == colour)
        --top;
    while (bottom < panel.height() - 1 && panel.pixel(centre.x(), bottom + 1) == colour)
        ++bottom;
    const QRect reached(QPoint(left, top), QPoint(right, bottom));
    for (int corner = 0; corner <= 3; ++corner) {
        const QRect inside = reached.adjusted(corner, corner, -corner, -corner);
        if (!inside.isEmpty() && allOf(panel, inside, colour))
            return inside;
    }
    return {};
}

} // namespace

CachedPanelStyle::CachedPanelStyle(QStyle *base) : QProxyStyle(base) { }

CachedPanelStyle::Panel CachedPanelStyle::drawnPanel(const QStyleOptionFrame &frame, const QWidget *widget,
                                                     qreal ratio) const
{
    QImage picture(frame.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // Drawn for no style object: the Windows styles animate a change of
    // look for the option's style object, and would hand the cache the
    // first frame of that transition instead of the look itself.
    QStyleOptionFrame atOrigin = frame;
    atOrigin.rect.moveTo(0, 0);
    atOrigin.styleObject = nullptr;
    QPainter painter(&picture);
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &painter, widget);
    painter.end();

    // A large panel is mostly its plain inside: only the frame around it is
    // kept as pictures, at whole scales.
    const QRect inside = ratio == int(ratio) ? plainInside(picture) : QRect();
    if (inside.isEmpty())
        return {{QPixmap::fromImage(picture)}, {QPointF()}, {}, {}};
    const QRect whole = picture.rect();
    const QList<QRect> bands{QRect(whole.topLeft(), QPoint(whole.right(), inside.top() - 1)),
                             QRect(QPoint(whole.left(), inside.bottom() + 1), whole.bottomRight()),
                             QRect(QPoint(whole.left(), inside.top()), QPoint(inside.left() - 1, inside.bottom())),
                             QRect(QPoint(inside.right() + 1, inside.top()), QPoint(whole.right(), inside.bottom()))};
    Panel panel;
    for (const QRect &band : bands) {
        if (band.isEmpty())
            continue;
        QImage part = picture.copy(band);
        part.setDevicePixelRatio(ratio);
        panel.parts << QPixmap::fromImage(part);
        panel.places << QPointF(band.topLeft()) / ratio;
    }
    panel.inside = QRectF(QPointF(inside.topLeft()) / ratio, QSizeF(inside.size()) / ratio);
    panel.insideColour = QColor::fromRgba(picture.pixel(inside.topLeft()));
    return panel;
}

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()
        || painter->worldTransform().type() > QTransform::TxTranslate || painter->opacity() != 1
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Everything the panel's look depends on: state, colours, size, frame
    // and the device's pixel ratio.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString key = u"tavola-panel-%1-%2-%3-%4x%5-%6-%7-%8"_s.arg(uint(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(int(option->palette.currentColorGroup()))
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(frame->lineWidth)
                            .arg(uint(frame->features))
                            .arg(ratio);
    auto found = m_panels.find(key);
    if (found == m_panels.end()) {
        if (m_panels.size() >= maxPanels)
            m_panels.clear();
        found = m_panels.insert(key, drawnPanel(*frame, widget, ratio));
    }
    const Panel &panel = *found;
    const QPointF corner = option->rect.topLeft();
    for (qsizetype i = 0; i < panel.parts.size(); ++i)
        painter->drawPixmap(corner + panel.places.at(i), panel.parts.at(i));
    if (!panel.inside.isEmpty())
        painter->fillRect(panel.inside.translated(corner), panel.insideColour);
}
