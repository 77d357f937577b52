#pragma once

#include "ui/Sizing.h"

#include <QLayout>
#include <QList>

// Keeps every control of a fixed design at its designed place. A control
// that sizes itself takes the size it asks for, and takes it as soon as it
// asks, so a label that is given a longer text grows at once. A growing
// control stays within its bounds, and a control that follows another on its
// row moves right to stay clear of it.
class DesignLayout : public QLayout
{
    Q_OBJECT

public:
    // The surface keeps at least the designed size of the client area.
    DesignLayout(const QSize &clientSize, QWidget *surface);
    ~DesignLayout() override;

    // The client area as designed, from the surface's top-left corner.
    QRect clientArea() const { return {QPoint(0, 0), m_clientSize}; }

    // Keeps the control at its designed place, sized as the sizing says
    // within the bounds; no bounds: the client area.
    void addControl(QWidget *control, const QRect &place, Sizing sizing = Sizing::Fixed, const QRect &bounds = {});
    // Moves the control right of one added before it, when that one has
    // grown into its place.
    void keepClearOf(QWidget *control, QWidget *before);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    // Places the controls now, skipping QLayout's: its size hint never changes, so the window needs no new layout.
    void invalidate() override;

private:
    // One control and where it belongs.
    struct Placement
    {
        QLayoutItem *item = nullptr;
        QRect place;
        Sizing sizing = Sizing::Fixed;
        QRect bounds;
        QWidget *after = nullptr;
    };

    void placeAll();
    static QRect sized(const QWidget &control, const Placement &placement);
    static QRect fittedInBounds(const QWidget &control, const Placement &placement);
    static QRect widenedInBounds(const QWidget &control, const Placement &placement);

    QList<Placement> m_placements;
    QSize m_clientSize;
};
