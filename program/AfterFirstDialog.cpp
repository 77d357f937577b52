#include "program/AfterFirstDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace {

// How long a newly shown dialog is left to settle before the work begins.
constexpr int settleMs = 250;

} // namespace

AfterFirstDialog::AfterFirstDialog(std::function<void()> onShown, QObject *parent)
    : QObject(parent), m_onShown(std::move(onShown))
{
    qApp->installEventFilter(this);
}

bool AfterFirstDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    // Once painted with the keyboard: the paint that shows it ready to type in.
    if (const auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isActiveWindow()) {
        qApp->removeEventFilter(this);
        // A new dialog is painted again in its first moments, as the window
        // manager frames it and places it; the work waits until those paints
        // are out, while the pupil reads the question.
        QTimer::singleShot(settleMs, this, [this] { m_onShown(); });
    }
    return QObject::eventFilter(watched, event);
}
