#pragma once

#include <QObject>

#include <functional>

// Turns every request to close a window (its close button, Alt+F4, the
// window menu) into a call of the given end of the game, which closes it in
// its own way, unless the game has already ended.
class CloseAsExit : public QObject
{
public:
    // endGame is called for a close request while gameEnded() is false.
    CloseAsExit(QObject *window, std::function<void()> endGame, std::function<bool()> gameEnded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_endGame;
    std::function<bool()> m_gameEnded;
};
