#pragma once

#include "widgets/OutlinedLabel.h"

// A label that draws another label's lines with their outline the plain way:
// the whole text drawn in the outline's shade into a new picture as large as
// the label and its spread, that picture drawn eight times around its place
// into another new one, that outline drawn whole, then the text on top. What
// the outlined labels draw must not differ from it by a single pixel.
class OutlineReference : public OutlinedLabel
{
public:
    explicit OutlineReference(const OutlinedLabel &model);

    Shown shown() const override;
    // Takes the model's text, size, face, colours, frame, margin and alignment.
    void follow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const OutlinedLabel &m_model;
};
