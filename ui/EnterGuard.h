#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class NativeKeyDowns;
class QFocusEvent;
class QKeyEvent;
class QWidget;

// Lets each press of Enter act once on the controls it watches, the answer
// box and the button that takes the keyboard after it: the repeats of a held
// Enter reach neither, whichever of them has the keyboard when they come, and
// a key held down before they had the keyboard (on the greeting, on another
// control, in a menu) acts only once it has come up and gone down again.
//
// A press counts when it began while these controls had the keyboard:
// - a press of a key seen going down here and not yet up is a repeat;
// - when the platform tells whether the key was up just before the press
//   (Windows does, in each key-down message), that decides: Qt on Windows
//   flags as a repeat the press of a key whose release went to another
//   window, as the greeting's does, and that press is a new one;
// - otherwise a press with the timestamp of the key's last release seen here
//   is the X server's repeated release and press, flagged or not (Qt flags
//   them only when it finds the press already queued), and a press flagged
//   as a repeat is one unless the key's release has been seen here since the
//   keyboard came (Wayland repeats a held key with presses alone).
// Time between events decides nothing. What was seen of the key is forgotten
// whenever the keyboard leaves for a control this does not watch, a menu or
// another window, since the key's release may then go there.
class EnterGuard : public QObject
{
    Q_OBJECT

public:
    explicit EnterGuard(QObject *parent = nullptr);
    ~EnterGuard() override;

    // Filters the Enter keys the control is given.
    void watch(QWidget *control);

    // What the platform knows of a press: whether the key was up just before
    // it, or nothing when it cannot tell.
    using KeyWasUp = std::function<std::optional<bool>(const QKeyEvent &press)>;
    void setKeyWasUp(KeyWasUp keyWasUp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes note of a press; true when it did not begin here.
    bool isRepeat(const QKeyEvent &press);
    void noteRelease(const QKeyEvent &release);
    // Forgets the keys when the keyboard leaves the watched controls.
    void noteFocusOut(const QFocusEvent &focusOut);

    QSet<const QWidget *> m_watched;
    // The Enter keys seen going down on the watched controls and not yet up.
    QSet<int> m_down;
    // The timestamp of each Enter key's last release seen here; 0 when the
    // platform gives none.
    QHash<int, quint64> m_releasedAt;
    KeyWasUp m_keyWasUp;
    // Reads Windows' key-down messages; null elsewhere.
    std::unique_ptr<NativeKeyDowns> m_nativeKeyDowns;
};
