#pragma once

#include "widgets/FitLabel.h"

// A label that shows each line of its text (a line ends at CR LF, LF or CR)
// and grows to the right and down to show them, within its bounds: a line
// wider than the bounds is elided, and the lines below them are left out, the
// last one shown ending in an ellipsis. The text itself stays whole.
class LinesLabel : public FitLabel
{
    Q_OBJECT

public:
    // The bounds are the size the label may take from its designed corner.
    LinesLabel(const QSize &emptySize, const QSize &bounds, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    Shown shown() const override;

    // The lines of a text, without the end of the last one.
    static QStringList linesOf(const QString &text);

private:
    QSize m_bounds;
    // The last text laid out and its lines: the window places its controls
    // again, asking each its size, whenever any label changes.
    mutable QString m_shownText;
    mutable int m_shownFrame = -1;
    mutable Shown m_shown;
};
