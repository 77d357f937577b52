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
    if (event->type() == QEvent::Paint && qobject_cast<QDialog *>(watched)) {
        qApp->removeEventFilter(this);
        // Posted from inside the paint, so it runs once the picture is out.
        QTimer::singleShot(0, this, [this] { m_onShown(); });
    }
    return QObject::eventFilter(watched, event);
}
