#pragma once

#include <QPixmap>
#include <QPushButton>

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
    // window, enabled with the keyboard and disabled, so that the style has
    // its pictures of them ready before they are first shown.
    void warmUp() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintButton(QStylePainter &painter, const QStyleOptionButton &option) const;

    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_disabled;
};
