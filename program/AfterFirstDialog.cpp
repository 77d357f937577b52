#include "program/AfterFirstDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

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
        // Posted from inside the paint, so it runs once the picture is out.
        QTimer::singleShot(0, this, [this] { m_onShown(); });
    }
    return QObject::eventFilter(watched, event);
}
