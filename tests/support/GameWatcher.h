#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QLabel;
class QMainWindow;

// Watches the game while a script outside plays it at the real keyboard, and
// answers nothing itself. Writes to standard output, one line each:
//   "dialog<TAB>name|message<TAB>text" when a dialog takes the keyboard;
//   "window<TAB>active" when the game's window takes it;
//   "problem<TAB>multiplier<TAB>factor<TAB>product" when a problem is posed;
//   "feedback<TAB>text" when an answer is judged;
//   "key<TAB>press|release<TAB>key<TAB>timestamp<TAB>repeat|new" for each
//   key event the platform gives a window, with Qt's own repeat flag.
// The game's labels are read back before each event from the window system
// and whenever the event loop is about to wait, never inside a handler, so
// each judgement and each new problem is written once, in order with the
// keys, even when the keys come faster than the loop waits.
class GameWatcher : public QObject
{
public:
    explicit GameWatcher(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteActivation(QObject *watched);
    void noteChanges();
    static void noteKey(QEvent::Type type, const QKeyEvent &key);

    QPointer<QMainWindow> m_window;
    QPointer<QLabel> m_multiplier;
    QPointer<QLabel> m_factor;
    QPointer<QLabel> m_feedback;
    // What the labels showed when last read.
    QString m_problemSeen;
    QString m_feedbackSeen;
};
