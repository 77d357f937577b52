#include "ui/DesignLayout.h"

#include <QWidget>

#include <algorithm>

namespace {
// The gap left between a control and the one it follows on its row.
constexpr int rowGap = 4;
} // namespace

DesignLayout::DesignLayout(const QSize &clientSize, QWidget *surface) : QLayout(surface), m_clientSize(clientSize)
{
    setContentsMargins(0, 0, 0, 0);
}

DesignLayout::~DesignLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DesignLayout::addControl(QWidget *control, const QRect &place, Sizing sizing, const QRect &bounds)
{
    addChildWidget(control);
    // A control of fixed size never asks for another: a new text in a fixed
    // label, such as each tick of the clock, then places nothing again.
    if (sizing == Sizing::Fixed)
        control->setFixedSize(place.size());
    m_placements.append({new QWidgetItem(control), place, sizing, bounds.isNull() ? clientArea() : bounds});
    invalidate();
}

void DesignLayout::keepClearOf(QWidget *control, QWidget *before)
{
    for (Placement &placement : m_placements) {
        if (placement.item->widget() == control)
            placement.after = before;
    }
    invalidate();
}

void DesignLayout::addItem(QLayoutItem *item)
{
    m_placements.append({item, item->geometry(), Sizing::Fixed, clientArea()});
    invalidate();
}

QLayoutItem *DesignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_placements.size() ? m_placements.at(index).item : nullptr;
}

QLayoutItem *DesignLayout::takeAt(int index)
{
    return index >= 0 && index < m_placements.size() ? m_placements.takeAt(index).item : nullptr;
}

int DesignLayout::count() const
{
    return int(m_placements.size());
}

QSize DesignLayout::sizeHint() const
{
    return m_clientSize;
}

QSize DesignLayout::minimumSize() const
{
    return m_clientSize;
}

void DesignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    placeAll();
}

void DesignLayout::invalidate()
{
    // Now, not on a later pass of the event loop: the game reads and writes
    // labels within one handler. QLayout::invalidate() would also lay out the
    // whole window again on every tick of the clock, for nothing.
    placeAll();
}

void DesignLayout::placeAll()
{
    // In the order added, so a control that follows another is placed after it.
    for (const Placement &placement : std::as_const(m_placements)) {
        QWidget *control = placement.item->widget();
        if (!control)
            continue;
        QRect place = sized(*control, placement);
        if (placement.after)
            place.moveLeft(std::max(place.left(), placement.after->geometry().right() + 1 + rowGap));
        control->setGeometry(place);
    }
}

QRect DesignLayout::sized(const QWidget &control, const Placement &placement)
{
    switch (placement.sizing) {
    case Sizing::FitsText:
    case Sizing::Lines:
        return fittedInBounds(control, placement);
    case Sizing::WrapsAboutCentre:
        return widenedInBounds(control, placement);
    case Sizing::Fixed:
        break;
    }
    return placement.place;
}

QRect DesignLayout::fittedInBounds(const QWidget &control, const Placement &placement)
{
    const QPoint corner = placement.place.topLeft();
    const QSize wanted = control.sizeHint();
    const QSize largest(placement.bounds.right() + 1 - corner.x(), placement.bounds.bottom() + 1 - corner.y());
    return {corner, wanted.boundedTo(largest)};
}

QRect DesignLayout::widenedInBounds(const QWidget &control, const Placement &placement)
{
    // The feedback with a long name keeps both its ends in sight.
    const QRect &place = placement.place;
    const QRect &bounds = placement.bounds;
    const QSize wanted = control.sizeHint();
    const int width = std::clamp(wanted.width(), place.width(), bounds.width());
    const int height = std::clamp(wanted.height(), place.height(), bounds.bottom() + 1 - place.top());
    const int left = std::clamp(place.center().x() - width / 2, bounds.left(), bounds.right() + 1 - width);
    return {left, place.top(), width, height};
}
