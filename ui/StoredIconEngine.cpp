/*
 * Gives the window icon from a map of side in pixels to resource path, loading a picture again on
 * each request instead of keeping it. pictureFor chooses the path, pixmap loads and scales it, and
 * paint draws that pixmap; availableSizes and actualSize report the stored sides as squares.
 */
#include "ui/StoredIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

StoredIconEngine::StoredIconEngine(const QMap<int, QString> &pictures) : m_pictures(pictures) { }

QString StoredIconEngine::pictureFor(const QSize &size) const
{
    if (m_pictures.isEmpty())
        return {};
    // With sides 16, 32 and 48, a 40x20 request takes the larger side 40 and gets 48; a 64 request
    // finds nothing and falls back to 48.
    const auto found = m_pictures.lowerBound(qMax(size.width(), size.height()));
    return found == m_pictures.cend() ? m_pictures.last() : found.value();
}

QPixmap StoredIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    // Read from its image, not as a pixmap: QPixmap would keep it in the
    // pixmap cache.
    QImage picture(pictureFor(size));
    if (picture.isNull())
        return {};
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(std::move(picture));
}

void StoredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QSize StoredIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const QList<QSize> sizes = availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.contains(size) || sizes.isEmpty())
        return size;
    // With sides 16 and 32, a 40x24 request gives 24x24, and a 64x64 request gives 32x32.
    const int side = qMin(qMin(size.width(), size.height()), sizes.last().width());
    return {side, side};
}

QList<QSize> StoredIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const int side : m_pictures.keys())
        sizes << QSize(side, side);
    return sizes;
}

QIconEngine *StoredIconEngine::clone() const
{
    return new StoredIconEngine(m_pictures);
}

QString StoredIconEngine::key() const
{
    return QStringLiteral("tavola-stored");
}
