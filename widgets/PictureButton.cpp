/*
 * Draws a push button whose face shows one of three pictures above its caption, keeping finished
 * images so that repaints can reuse them. paintEvent builds the current style option and asks
 * look() for a matching image. look() compares the option and widget against the three most
 * recently drawn looks, and otherwise overwrites the oldest slot and draws into it through
 * paintButton. setPictures and font, style or layout-direction changes empty every slot. warmUp
 * fills slots in advance with an enabled, focused look and a disabled look.
 */
#include "widgets/PictureButton.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
// The gap between the picture and the caption.
constexpr int captionGap = 4;
} // namespace

PictureButton::PictureButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) { }

void PictureButton::setPictures(const QPixmap &normal, const QPixmap &pressed, const QPixmap &disabled)
{
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    // Cached images still show the old pictures; a reset Look has an invalid size, so it never
    // matches.
    m_looks = {};
    update();
}

QPixmap PictureButton::shownPicture() const
{
    // Disabled wins over pressed, so a disabled button held down shows the disabled picture.
    if (!isEnabled())
        return m_disabled;
    return isDown() ? m_pressed : m_normal;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), look(option));
}

void PictureButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        // These change the drawing without changing anything look() compares, so cached images
        // would otherwise be stale.
        m_looks = {};
        break;
    default:
        break;
    }
}

const QImage &PictureButton::look(const QStyleOptionButton &option) const
{
    const qreal ratio = devicePixelRatioF();
    // For a 100x40 widget at ratio 1.5, this gives 150x60 pixels.
    const QSize pixels = size() * ratio;
    for (const Look &drawn : m_looks) {
        if (drawn.state == option.state && drawn.features == int(option.features)
            && drawn.palette == option.palette.cacheKey() && drawn.size == pixels
            && drawn.picture.devicePixelRatio() == ratio && drawn.caption == text()) {
            return drawn.picture;
        }
    }
    // With no match, slots are overwritten in turn, so a fourth distinct look replaces the oldest
    // one.
    Look &drawn = m_looks[m_nextLook];
    m_nextLook = (m_nextLook + 1) % m_looks.size();
    drawn = {option.state,
             int(option.features),
             option.palette.cacheKey(),
             pixels,
             text(),
             QImage(pixels, QImage::Format_ARGB32_Premultiplied)};
    drawn.picture.setDevicePixelRatio(ratio);
    drawn.picture.fill(Qt::transparent);
    // Drawn as on the button itself: the caption in the button's face.
    QStylePainter painter(&drawn.picture, const_cast<PictureButton *>(this));
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    paintButton(painter, option);
    return drawn.picture;
}

void PictureButton::warmUp() const
{
    for (const bool enabled : {true, false}) {
        QStyleOptionButton option;
        initStyleOption(&option);
        // Hover and live focus are cleared, so the state is fixed rather than taken from the
        // moment of the call.
        option.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.state |= QStyle::State_Active;
        // With the keyboard, a button that is default on Enter shows as the default.
        if (enabled) {
            option.state |= QStyle::State_Enabled | QStyle::State_HasFocus;
            if (autoDefault())
                option.features |= QStyleOptionButton::DefaultButton;
        }
        option.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
        look(option);
    }
}

void PictureButton::paintButton(QStylePainter &painter, const QStyleOptionButton &option) const
{
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QPixmap picture = shownPicture();
    const QSize pictureSize = picture.deviceIndependentSize().toSize();
    const int captionHeight = fontMetrics().height();
    // Centres picture, gap and caption as one block: contents height 60, picture 32, caption 16
    // gives top = contents.top() + 4.
    const int top = contents.top() + (contents.height() - pictureSize.height() - captionGap - captionHeight) / 2;
    const QRect pictureRect(QPoint(contents.center().x() - pictureSize.width() / 2, top), pictureSize);
    painter.drawPixmap(pictureRect, picture);

    // QRect::bottom() is inclusive, so bottom() + 1 is the first row below the picture.
    const QRect captionRect(contents.left(), pictureRect.bottom() + 1 + captionGap, contents.width(), captionHeight);
    painter.drawItemText(captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, option.palette,
                         option.state & QStyle::State_Enabled, text(), QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base QStyleOption fields, such as state, palette and rect, into the
        // focus option.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
