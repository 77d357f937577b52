#pragma once

#include <QIconEngine>
#include <QMap>

// An icon stored inside the program as one picture a size, read each time
// the window system asks for a size and kept nowhere: the desktop takes the
// window's icon once, when the window is made, and the game never draws it.
class StoredIconEngine : public QIconEngine
{
public:
    // The pictures, by their side in pixels.
    explicit StoredIconEngine(const QMap<int, QString> &pictures);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    // The path of the smallest picture at least as large as the size, or of
    // the largest one.
    QString pictureFor(const QSize &size) const;

    QMap<int, QString> m_pictures;
};
