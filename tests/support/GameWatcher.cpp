#include "GameWatcher.h"

#include "PupilArithmetic.h"
#include "contracts/Control.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QWindow>

#include <cstdio>

namespace {

// One line of output, written at once so that a script can follow it.
void writeLine(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// The text as one line: its line breaks written as "\n".
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString textOf(const QLabel *label)
{
    return label ? label->text() : QString();
}

} // namespace

GameWatcher::GameWatcher(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &GameWatcher::noteChanges);
}

bool GameWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Never in the middle of a handler, which may change one label before
    // the next and send events in between.
    if (event->spontaneous())
        noteChanges();
    switch (event->type()) {
    case QEvent::WindowActivate:
        noteActivation(watched);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Once as the platform gives it, before it goes on to the widgets.
        if (watched->isWindowType())
            noteKey(event->type(), static_cast<const QKeyEvent &>(*event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void GameWatcher::noteActivation(QObject *watched)
{
    if (const auto *input = qobject_cast<QInputDialog *>(watched)) {
        writeLine(QLatin1String("dialog\tname\t") + oneLine(input->labelText()));
    } else if (const auto *message = qobject_cast<QMessageBox *>(watched)) {
        writeLine(QLatin1String("dialog\tmessage\t") + oneLine(message->text()));
    } else if (auto *window = qobject_cast<QMainWindow *>(watched)) {
        if (!m_window) {
            m_window = window;
            m_multiplier = window->findChild<QLabel *>(controlName(Control::lblNum1));
            m_factor = window->findChild<QLabel *>(controlName(Control::lblNum2));
            m_feedback = window->findChild<QLabel *>(controlName(Control::lblMessage));
        }
        writeLine(QStringLiteral("window\tactive"));
    }
}

void GameWatcher::noteChanges()
{
    if (!m_window)
        return;
    const QString feedback = textOf(m_feedback);
    const QString problem = textOf(m_multiplier) + QLatin1Char('\t') + textOf(m_factor);
    // A new problem clears the feedback line, so the same problem drawn
    // twice is still a new one.
    const bool cleared = feedback.isEmpty() && !m_feedbackSeen.isEmpty();
    if ((problem != m_problemSeen || cleared) && !textOf(m_factor).isEmpty()) {
        writeLine(QLatin1String("problem\t") + problem + QLatin1Char('\t')
                  + productByMovingTheComma(textOf(m_multiplier), textOf(m_factor)));
    }
    if (feedback != m_feedbackSeen && !feedback.isEmpty())
        writeLine(QLatin1String("feedback\t") + oneLine(feedback));
    m_problemSeen = problem;
    m_feedbackSeen = feedback;
}

void GameWatcher::noteKey(QEvent::Type type, const QKeyEvent &key)
{
    writeLine(QStringLiteral("key\t%1\t%2\t%3\t%4")
                  .arg(type == QEvent::KeyPress ? QLatin1String("press") : QLatin1String("release"),
                       QKeySequence(key.key()).toString(), QString::number(key.timestamp()),
                       key.isAutoRepeat() ? QLatin1String("repeat") : QLatin1String("new")));
}
