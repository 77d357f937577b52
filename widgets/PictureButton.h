#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <array>

class QStyleOptionButton;
class QStylePainter;

// A push button that shows a picture above its caption, with its own
// pictures for the pressed and the disabled look.
class PictureButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PictureButton(const QString &caption, QWidget *parent = nullptr);

    void setPictures(const QPixmap &normal, const QPixmap &pressed, const QPixmap &disabled);
    // The picture for the look the button has now.
    QPixmap shownPicture() const;
    // Draws the button once, unseen, in the looks it takes in an active
    // window, enabled with the keyboard and disabled, so that both are ready
    // before they are first shown.
    void warmUp() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // One look of the button as drawn, and what it was drawn for.
    struct Look
    {
        QStyle::State state;
        int features = 0;
        qint64 palette = 0;
        QSize size;
        QString caption;
        QImage picture;
    };

    void paintButton(QStylePainter &painter, const QStyleOptionButton &option) const;
    // The button drawn in the option's look: drawn once for each look, as
    // the caption's layout costs more than the whole picture, and the button
    // goes back and forth between the same few looks.
    const QImage &look(const QStyleOptionButton &option) const;

    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_disabled;
    // The last looks drawn, and the one to draw over next.
    mutable std::array<Look, 3> m_looks;
    mutable std::size_t m_nextLook = 0;
};
