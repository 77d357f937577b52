#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <optional>

// Reads Windows' key-down messages before Qt turns them into key events, for
// what Qt leaves out of them: whether the key was up before the message (bit
// 30 of its lParam). Qt flags as a repeat the press of any key whose release
// it never saw, so that bit alone tells a new press from a held key there.
class NativeKeyDowns : public QAbstractNativeEventFilter
{
public:
    // True where the platform's messages carry the key's previous state.
    static bool isAvailable();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether the virtual key was up before its last key-down message;
    // nothing when no such message has been seen.
    std::optional<bool> keyWasUp(quint32 virtualKey) const;

private:
    QHash<quint32, bool> m_wasUp;
};
