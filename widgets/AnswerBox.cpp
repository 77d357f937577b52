#include "widgets/AnswerBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

namespace {
constexpr int backspaceCode = 8;
constexpr int enterCode = 13;
constexpr int pasteCode = 22; // Ctrl+V
constexpr char16_t comma = u',';

// The keypad's decimal key, whichever sign the keyboard layout gives it.
bool isKeypadDecimal(const QKeyEvent &event)
{
    return event.modifiers() == Qt::KeypadModifier && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}
} // namespace

AnswerBox::AnswerBox(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(8);
    setAccessibleName(QStringLiteral("Risultato"));
}

void AnswerBox::setKeyFilter(KeyFilter filter)
{
    m_keyFilter = std::move(filter);
}

void AnswerBox::warmUp() const
{
    QImage scratch(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&scratch);
    for (const bool keyboard : {true, false}) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option.state |= QStyle::State_Active | QStyle::State_Enabled;
        if (keyboard)
            option.state |= QStyle::State_HasFocus;
        option.palette.setCurrentColorGroup(QPalette::Active);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    }
}

int AnswerBox::keyCodeFor(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Paste))
        return pasteCode;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return backspaceCode;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterCode;
    default:
        break;
    }
    // Typed as the decimal comma, as calculators and spreadsheets do here.
    if (isKeypadDecimal(event))
        return comma;
    if (event.modifiers() & Qt::ControlModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return event.key() - Qt::Key_A + 1;
    const QString text = event.text();
    if (text.isEmpty() || event.modifiers() & Qt::AltModifier)
        return -1;
    return text.at(0).unicode() & 0xFFFF;
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    const int code = keyCodeFor(*event);
    if (code < 0 || !m_keyFilter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    auto keyCode = static_cast<int16_t>(code);
    m_keyFilter(keyCode);
    if (keyCode == 0) {
        event->accept();
    } else if (keyCode == comma && event->text() != u","_s) {
        // The keypad's decimal key gives the comma it stands for.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier, u","_s);
        QLineEdit::keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void AnswerBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The caret waits at the start, so clearing the box for the next problem
    // moves no caret: a screen reader takes a caret move in the box, just
    // before the box takes the keyboard back, for the focus change, and then
    // says nothing of the new problem.
    if (event->reason() != Qt::PopupFocusReason)
        setCursorPosition(0);
}
