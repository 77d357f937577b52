#include "sound/SoundAfterRepaint.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// A sound asked for, waiting for the events posted before it.
struct SoundRequest : QEvent
{
    explicit SoundRequest(const QString &path) : QEvent(type()), path(path) { }

    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    QString path;
};

} // namespace

SoundAfterRepaint::SoundAfterRepaint(SoundPlayer &player, QObject *parent) : QObject(parent), m_player(player) { }

void SoundAfterRepaint::play(const QString &path)
{
    // Widgets post their repaints at low priority, and events of one
    // priority are handled in the order posted.
    QCoreApplication::postEvent(this, new SoundRequest(path), Qt::LowEventPriority);
}

bool SoundAfterRepaint::event(QEvent *event)
{
    if (event->type() != SoundRequest::type())
        return QObject::event(event);
    m_player.play(static_cast<SoundRequest *>(event)->path);
    return true;
}
