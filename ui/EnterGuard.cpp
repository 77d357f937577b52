#include "ui/EnterGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isEnter(const QEvent &event)
{
    const int key = static_cast<const QKeyEvent &>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

EnterGuard::EnterGuard(QObject *parent) : QObject(parent) { }

void EnterGuard::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool EnterGuard::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return isEnter(*event) && isRepeat(static_cast<const QKeyEvent &>(*event));
    case QEvent::KeyRelease:
        if (isEnter(*event))
            noteRelease(static_cast<const QKeyEvent &>(*event));
        break;
    case QEvent::FocusOut:
        // A key released on another window is never seen here: once the
        // keyboard leaves the window, its next press is a new one.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            m_down.clear();
        break;
    default:
        break;
    }
    return false;
}

bool EnterGuard::isRepeat(const QKeyEvent &press)
{
    const int key = press.key();
    const bool releasedTogether = press.timestamp() != 0 && m_releasedAt.value(key) == press.timestamp();
    const bool stillDown = m_down.contains(key);
    m_down.insert(key);
    return releasedTogether || stillDown;
}

void EnterGuard::noteRelease(const QKeyEvent &release)
{
    // Only the release of a press seen here can start a repeat: a key that
    // went down on another window comes back as a release and a press with
    // one timestamp (Qt on Windows gives the press it thinks still held so),
    // and that press is a new one.
    if (m_down.remove(release.key()))
        m_releasedAt.insert(release.key(), release.timestamp());
    else
        m_releasedAt.remove(release.key());
}
