/*
 * Answers each name dialog and message box as it shows itself. A filter installed on the
 * application catches every Show event. For a QInputDialog or QMessageBox it queues one call to
 * answer for the next turn of the event loop. That call notes the dialog's title, text and whether
 * the game window is visible, and presses its keys. It then adds the result to the lists and tells
 * the answered callback.
 */
#include "BoxAnswerer.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// True if any top-level QMainWindow is visible at this moment; this fills Box::windowShown.
bool gameWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return qobject_cast<const QMainWindow *>(window) && window->isVisible();
    });
}

} // namespace

BoxAnswerer::BoxAnswerer(QString name, QObject *parent) : QObject(parent), m_name(std::move(name))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool BoxAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    const auto isBox = [watched] {
        return qobject_cast<QInputDialog *>(watched) || qobject_cast<QMessageBox *>(watched);
    };
    if (event->type() == QEvent::Show && isBox()) {
        // Once the dialog has finished showing and waits for its answer.
        QTimer::singleShot(0, this, [this, box = QPointer(static_cast<QWidget *>(watched))] {
            // The QPointer becomes null if the dialog was destroyed before the queued call ran, so
            // a box already gone is skipped.
            if (box)
                answer(box);
        });
    }
    return QObject::eventFilter(watched, event);
}

void BoxAnswerer::answer(QWidget *box)
{
    Box seen{box->windowTitle(), QString(), gameWindowShown()};
    if (auto *input = qobject_cast<QInputDialog *>(box)) {
        seen.text = input->labelText();
        // The first QLineEdit in the dialog is taken as its text field.
        QLineEdit *field = input->findChild<QLineEdit *>();
        if (m_cancelName) {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            QTest::keyClicks(field, m_name);
            QTest::keyClick(field, Qt::Key_Return);
        }
    } else {
        // Anything that is not an input dialog must be a message box, because only those two kinds
        // are queued by eventFilter.
        seen.text = static_cast<QMessageBox *>(box)->text();
        messages << seen.text;
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Recorded only after the keys are sent, so answered hears of a dialog once it has already
    // been answered.
    titles << seen.title;
    boxes << seen;
    if (answered)
        answered(seen);
}
