/*
 * Swallows the presses of Enter on the watched controls that isRepeat judges to be held repeats or
 * to have begun elsewhere, and lets every other event through. Key releases and focus changes feed
 * the state that isRepeat reads: the keys that are down, and each key's last release timestamp.
 */
#include "ui/EnterGuard.h"

#include "ui/NativeKeyDowns.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isEnter(const QEvent &event)
{
    // Casts without checking, so it may only be called for key press and release events; Return
    // and the keypad's Enter both count.
    const int key = static_cast<const QKeyEvent &>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

EnterGuard::EnterGuard(QObject *parent) : QObject(parent)
{
    // On Windows only, a native filter is installed and becomes the default m_keyWasUp. Elsewhere
    // m_keyWasUp stays empty until setKeyWasUp gives one.
    if (NativeKeyDowns::isAvailable()) {
        m_nativeKeyDowns = std::make_unique<NativeKeyDowns>();
        QCoreApplication::instance()->installNativeEventFilter(m_nativeKeyDowns.get());
        m_keyWasUp = [keyDowns = m_nativeKeyDowns.get()](const QKeyEvent &press) {
            return keyDowns->keyWasUp(press.nativeVirtualKey());
        };
    }
}

// Out of line, where the filter's class is complete; the filter takes
// itself off the event dispatcher as it goes.
EnterGuard::~EnterGuard() = default;

void EnterGuard::setKeyWasUp(KeyWasUp keyWasUp)
{
    m_keyWasUp = std::move(keyWasUp);
}

void EnterGuard::watch(QWidget *control)
{
    m_watched.insert(control);
    control->installEventFilter(this);
}

bool EnterGuard::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Returning true eats the press, so neither watched control acts on it.
        return isEnter(*event) && isRepeat(static_cast<const QKeyEvent &>(*event));
    case QEvent::KeyRelease:
        if (isEnter(*event))
            noteRelease(static_cast<const QKeyEvent &>(*event));
        break;
    case QEvent::FocusOut:
        noteFocusOut(static_cast<const QFocusEvent &>(*event));
        break;
    default:
        break;
    }
    return false;
}

bool EnterGuard::isRepeat(const QKeyEvent &press)
{
    const int key = press.key();
    const bool stillDown = m_down.contains(key);
    // The key is noted before any answer, so a second press before a release is a repeat even when
    // this one counted.
    m_down.insert(key);
    if (stillDown)
        return true;
    if (const std::optional<bool> wasUp = m_keyWasUp ? m_keyWasUp(press) : std::nullopt)
        return !*wasUp;
    const auto released = m_releasedAt.constFind(key);
    if (released == m_releasedAt.cend())
        return press.isAutoRepeat();
    // A zero timestamp never matches. A release at 5000 followed by a press at 5000 is a repeat,
    // and a press at 5100 is a new one.
    return press.timestamp() != 0 && *released == press.timestamp();
}

void EnterGuard::noteRelease(const QKeyEvent &release)
{
    m_down.remove(release.key());
    m_releasedAt.insert(release.key(), release.timestamp());
}

void EnterGuard::noteFocusOut(const QFocusEvent &focusOut)
{
    // Between the answer box and the button the keyboard stays watched; a
    // menu, another window or another control may take the key's release.
    const bool toWatched = focusOut.reason() != Qt::PopupFocusReason && focusOut.reason() != Qt::ActiveWindowFocusReason
                           && m_watched.contains(QApplication::focusWidget());
    if (!toWatched) {
        m_down.clear();
        m_releasedAt.clear();
    }
}
