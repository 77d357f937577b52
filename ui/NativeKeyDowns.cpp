/*
 * Records, for each virtual key, whether Windows reported it up before its latest key-down
 * message; on other platforms it records nothing and reports that it is unavailable.
 */
#include "ui/NativeKeyDowns.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

bool NativeKeyDowns::isAvailable()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool NativeKeyDowns::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef Q_OS_WIN
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG &msg = *static_cast<const MSG *>(message);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        m_wasUp.insert(quint32(msg.wParam), (msg.lParam & (1 << 30)) == 0);
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}

std::optional<bool> NativeKeyDowns::keyWasUp(quint32 virtualKey) const
{
    const auto found = m_wasUp.constFind(virtualKey);
    if (found == m_wasUp.cend())
        return std::nullopt;
    return *found;
}
