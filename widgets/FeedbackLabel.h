#pragma once

#include "widgets/OutlinedLabel.h"

// The feedback line: centred on its designed place, a text too wide for it
// widens it about its centre within its bounds; a text too wide for the
// bounds wraps onto more lines, drawn smaller when the lines at full size
// would run below the bounds. Only a text that fits in no way is elided, in its
// middle, so its start and its end always show. The text itself stays whole.
class FeedbackLabel : public OutlinedLabel
{
    Q_OBJECT

public:
    // The bounds are the widest and tallest the label may become.
    explicit FeedbackLabel(const QSize &bounds, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Shown shown() const override;

    // Lays out and draws each text once off screen, as this label would show
    // it, so the first of them to go on screen finds its face open and its
    // glyphs drawn; the outlines of the last two are kept for this label.
    void warmUp(const QStringList &texts);

private:
    Shown layOut() const;

    QSize m_bounds;
    // The last text laid out and how.
    mutable QString m_laidOutText;
    mutable QFont m_laidOutFont;
    mutable Shown m_laidOut;
};
