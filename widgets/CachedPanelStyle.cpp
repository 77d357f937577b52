#include "widgets/CachedPanelStyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

CachedPanelStyle::CachedPanelStyle(QStyle *base) : QProxyStyle(base) { }

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty()
        || painter->worldTransform().type() > QTransform::TxTranslate) {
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
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(option->rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        // Drawn for no style object: the Windows styles animate a change of
        // look for the option's style object, and would hand the cache the
        // first frame of that transition instead of the look itself.
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        atOrigin.styleObject = nullptr;
        QPainter panelPainter(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &panelPainter, widget);
        panelPainter.end();
        QPixmapCache::insert(key, panel);
    }
    painter->drawPixmap(option->rect.topLeft(), panel);
}
