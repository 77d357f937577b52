#pragma once

#include "game/SoundPlayer.h"

#include <QObject>

// Hands each sound to another player once the events already posted to this
// thread have been handled, the window's pending repaint among them: the
// repaint that shows an answer comes first. On a PC of two cores, the sound
// thread and the sound server would otherwise take the core that repaint
// needs, and the answer would show later for a sound that starts little
// sooner.
class SoundAfterRepaint : public QObject, public SoundPlayer
{
    Q_OBJECT

public:
    explicit SoundAfterRepaint(SoundPlayer &player, QObject *parent = nullptr);

    void play(const QString &path) override;

protected:
    bool event(QEvent *event) override;

private:
    SoundPlayer &m_player;
};
