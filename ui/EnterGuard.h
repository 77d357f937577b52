#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class QKeyEvent;
class QWidget;

// Lets each press of Enter act once on the controls it watches, the answer
// box and the button that takes the keyboard after it: the repeats of a held
// Enter reach neither, whichever of them has the keyboard when they come.
// A repeat is told from a new press by what these controls have seen of the
// key, never by the time between events: a press is new unless the key went
// down here and has not come up since, or it went down here and its release
// came with the same timestamp as the press (the X server's repeated release
// and press), so a press that comes flagged as a repeat, with or without a
// release before it, but was never seen going down counts.
class EnterGuard : public QObject
{
    Q_OBJECT

public:
    explicit EnterGuard(QObject *parent = nullptr);

    // Filters the Enter keys the control is given.
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes note of a press; true when it repeats one already counted.
    bool isRepeat(const QKeyEvent &press);
    void noteRelease(const QKeyEvent &release);

    // The Enter keys seen going down on the watched controls and not yet up.
    QSet<int> m_down;
    // The timestamp of each Enter key's last release after a press seen
    // here; 0 when the platform gives none.
    QHash<int, quint64> m_releasedAt;
};
