#include "widgets/PictureSurface.h"

#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <QResource>

#ifdef Q_OS_LINUX
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Lets the system take back the pages of a picture stored inside the
// program once it is decoded: they belong to the program's file, which the
// system reads again should they ever be touched, so the encoded picture is
// not kept in memory beside the decoded one. Only whole pages of bytes that
// lie in a loaded file are let go, never memory the program wrote.
void releaseStoredBytes(const QString &path)
{
#ifdef Q_OS_LINUX
    const QResource stored(path);
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression)
        return;
    Dl_info file;
    if (!dladdr(stored.data(), &file) || !file.dli_fname)
        return;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = reinterpret_cast<quintptr>(stored.data());
    const quintptr first = (begin + page - 1) & ~(page - 1);
    const quintptr end = (begin + quintptr(stored.size())) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(path);
#endif
}

// The picture at the path, decoded.
QImage decodedPicture(const QString &path)
{
    QImage picture(path);
    releaseStoredBytes(path);
    return picture;
}

// The picture at the path, decoded once for the whole program.
std::shared_future<QImage> decodedOnce(const QString &path)
{
    static QHash<QString, std::shared_future<QImage>> decoded;
    auto found = decoded.find(path);
    if (found == decoded.end())
        found = decoded.insert(path, std::async(std::launch::async, [path] { return decodedPicture(path); }).share());
    return *found;
}

} // namespace

PictureSurface::PictureSurface(const QString &picturePath, QWidget *parent)
    : QWidget(parent), m_picture(decodedOnce(picturePath)), m_colour(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureSurface::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    // The colour shows only where an opaque picture does not reach.
    const QImage &picture = m_picture.get();
    update(picture.hasAlphaChannel() ? QRegion(rect()) : QRegion(rect()).subtracted(picture.rect()));
}

void PictureSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage &picture = m_picture.get();
    // The colour only where an opaque picture does not cover it.
    const QRegion uncovered = picture.hasAlphaChannel() ? event->region() : event->region().subtracted(picture.rect());
    for (const QRect &part : uncovered)
        painter.fillRect(part, m_colour);
    painter.drawImage(0, 0, picture);
}
