#pragma once

#include "contracts/ToolkitServices.h"
#include "ui/Sizing.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>
#include <variant>

namespace FixedLabels {
Q_NAMESPACE

// The labels of the window the game logic never touches: headings, signs
// and the stopwatch picture. Each enumerator is the label's object name.
enum class FixedLabel {
    Label1,
    Label2,
    Label3,
    Label4,
    Label6,
    Label11,
    Label12,
    Label13,
    Label14,
    Image1,
};
Q_ENUM_NS(FixedLabel)

} // namespace FixedLabels

using FixedLabels::FixedLabel;

// A typeface at the size and style the window was designed with.
struct DesignFace
{
    QString family{};
    qreal points = 0;
    bool bold = false;
    bool italic = false;

    QFont font() const;
};

// How one control of the window looks as designed: where it stands, its
// typeface, colours, frame, text and tooltip.
struct ControlDesign
{
    // The widget that carries the control.
    enum class Kind { Label, Box, Button };

    // The control: one the game logic reaches, or a fixed label.
    std::variant<Control, FixedLabel> id{};
    Kind kind = Kind::Label;
    // The fixed text of a label the game logic never touches.
    QString text{};
    // Left, top, width and height in twips.
    QRect twips{};
    DesignFace face{};
    QColor foreground{};
    // No colour: the picture behind shows through.
    QColor background{};
    bool border = false;
    Sizing sizing = Sizing::Fixed;
    // The area a growing control may take, in twips; none: the client area.
    QRect boundsTwips{};
    Qt::Alignment alignment = Qt::AlignLeft;
    QString toolTip{};
    // The pointer shows the small square inside a square.
    bool squarePointer = false;
    // Moves right to stay clear of the control designed just before it on
    // its row, when that one has grown into its place.
    bool followsPrevious = false;

    // The object name of the control's widget.
    QString name() const;
    // The control the game logic reaches it by, if it reaches it.
    std::optional<Control> control() const;
    // The text the control shows before the game gives it one.
    QString designedText() const;
    // The place in pixels at the usual 96 dots per inch.
    QRect place() const;
    // The bounds in pixels; the given client area when none are designed.
    QRect bounds(const QRect &clientArea) const;
};

// Every text control of the window, in reading order: top to bottom, each
// heading just before what it heads. Nothing overlaps, so this is also the
// order they are drawn in.
const QList<ControlDesign> &controlDesigns();

// A place designed in twips, in pixels: 15 twips make one pixel.
QRect fromTwips(const QRect &twips);
