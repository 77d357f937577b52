/*
 * Filters its label's events as the label's child; the first paint while the label holds text
 * removes the filter, then calls back once.
 */
#include "widgets/FirstTextPaint.h"

#include <QEvent>
#include <QLabel>

FirstTextPaint::FirstTextPaint(QLabel *label, std::function<void()> onFirstPaint)
    : QObject(label), m_label(label), m_onFirstPaint(std::move(onFirstPaint))
{
    m_label->installEventFilter(this);
}

bool FirstTextPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_label->text().isEmpty()) {
        // Removed before calling back, so later paints never call again; the paint itself still
        // reaches the label.
        m_label->removeEventFilter(this);
        m_onFirstPaint();
    }
    return QObject::eventFilter(watched, event);
}
