/*
 * Stands in for the window toolkit in tests. Every mutating call is appended to calls as one
 * readable line and also updates a public field that tests inspect directly, such as labels,
 * enabled, focused, background or title. Reads return that stored state. The name dialog returns
 * the scripted nameToType. Both program endings set terminated and pass an exit status to onEnd.
 */
#include "FakeToolkit.h"

#include "contracts/Failure.h"
#include "contracts/DesignText.h"

#include <cstdlib>

FakeToolkit::FakeToolkit()
{
    // Labels start with their design-time text, so reading one before the game sets it gives what
    // the form would show.
    for (Control label :
         {Control::lblNum1, Control::lblNum2, Control::lblMessage, Control::lblScore, Control::lblScore1,
          Control::lblScore2, Control::lblpunti, Control::lblnome, Control::lblnome1, Control::lblconto})
        m_labels[label] = designText(label);
    // The starting enabled state: Next off, Exit and the timer on.
    enabled[Control::cmdNext] = false;
    enabled[Control::cmdExit] = true;
    enabled[Control::Timer1] = true;
}

QStringList FakeToolkit::callsStartingWith(const QString &prefix) const
{
    QStringList found;
    for (const QString &call : calls) {
        if (call.startsWith(prefix))
            found << call;
    }
    return found;
}

void FakeToolkit::SetLabelText(Control label, const QString &text)
{
    calls << QStringLiteral("SetLabelText %1 %2").arg(controlName(label), text);
    m_labels[label] = text;
}

QString FakeToolkit::GetLabelText(Control label) const
{
    // std::map::at throws std::out_of_range for a label that was neither in the constructor's list
    // nor set since.
    return m_labels.at(label);
}

void FakeToolkit::SetBoxText(Control box, const QString &text)
{
    calls << QStringLiteral("SetBoxText %1 %2").arg(controlName(box), text);
    // A single field backs every box, so any box's text overwrites the last and GetBoxText returns
    // it whatever control is asked for.
    typedAnswer = text;
}

QString FakeToolkit::GetBoxText(Control) const
{
    return typedAnswer;
}

void FakeToolkit::EnableControl(Control control, bool on)
{
    const QString state = on ? QStringLiteral("on") : QStringLiteral("off");
    calls << QStringLiteral("EnableControl %1 %2").arg(controlName(control), state);
    enabled[control] = on;
}

void FakeToolkit::FocusControl(Control control)
{
    calls << QStringLiteral("FocusControl %1").arg(controlName(control));
    focused = control;
}

void FakeToolkit::SetWindowBackground(Rgb colour)
{
    calls << QStringLiteral("SetWindowBackground %1 %2 %3").arg(colour.red).arg(colour.green).arg(colour.blue);
    background = colour;
}

void FakeToolkit::SetWindowTitle(const QString &text)
{
    calls << QStringLiteral("SetWindowTitle %1").arg(text);
    title = text;
}

DisplayState FakeToolkit::WindowDisplayState() const
{
    return displayState;
}

void FakeToolkit::ShowMessage(const QString &text)
{
    calls << QStringLiteral("ShowMessage %1").arg(text);
    messages << text;
}

QString FakeToolkit::AskText(const QString &prompt)
{
    calls << QStringLiteral("AskText %1").arg(prompt);
    // The prompt is only logged; the answer is always nameToType, with the empty text meaning
    // Cancel.
    return nameToType;
}

QString FakeToolkit::ProgramFolder() const
{
    return QStringLiteral("/giochi");
}

void FakeToolkit::TerminateProgram()
{
    calls << QStringLiteral("TerminateProgram");
    terminated = true;
    // terminated is set before onEnd runs, so a callback that ends the process leaves the state
    // already recorded.
    if (onEnd)
        onEnd(EXIT_SUCCESS);
}

void FakeToolkit::ReportFailure(const Failure &reported)
{
    calls << QStringLiteral("ReportFailure %1").arg(reported.message());
    failure = reported.message();
    // A failure also sets terminated, so tests tell it apart from a normal end by failure being
    // non-empty.
    terminated = true;
    if (onEnd)
        onEnd(EXIT_FAILURE);
}
