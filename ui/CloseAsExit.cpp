/*
 * Filters the watched window's events, refusing each close while the game is still running and
 * calling the game's own ending instead.
 */
#include "ui/CloseAsExit.h"

#include <QEvent>

CloseAsExit::CloseAsExit(QObject *window, std::function<void()> endGame, std::function<bool()> gameEnded)
    : QObject(window), m_endGame(std::move(endGame)), m_gameEnded(std::move(gameEnded))
{
    window->installEventFilter(this);
}

bool CloseAsExit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || m_gameEnded())
        return QObject::eventFilter(watched, event);
    event->ignore();
    m_endGame();
    return true;
}
