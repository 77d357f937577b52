#pragma once

#include <QMetaEnum>
#include <QString>

#include <type_traits>

namespace WindowControls {
Q_NAMESPACE

// The controls the game logic reaches; each enumerator is the control's
// object name in the window.
enum class Control {
    lblNum1,
    lblNum2,
    txtAnswer,
    cmdNext,
    cmdExit,
    lblMessage,
    lblScore,
    lblScore1,
    lblScore2,
    lblpunti,
    lblnome,
    lblnome1,
    lblconto,
    Timer1,
};
Q_ENUM_NS(Control)

} // namespace WindowControls

using WindowControls::Control;

// The object name of a control in the window: the name of its enumerator in
// a list declared with Q_ENUM or Q_ENUM_NS.
template <typename Name>
requires std::is_enum_v<Name> QString controlName(Name control)
{
    return QString::fromLatin1(QMetaEnum::fromType<Name>().valueToKey(int(control)));
}
