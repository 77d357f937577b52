/*
 * Implements the toolkit services by passing label, box, control, colour and title calls to the
 * TavolaWindow it holds by reference, and opens every dialog itself. Each dialog raises
 * m_openDialogs while its modal loop runs, and a scope guard lowers it however the call leaves, so
 * isDialogOpen tells when a dialog waits for the player. Ending the program always goes through
 * the EndProcess callback given at construction: success from TerminateProgram, failure once
 * ReportFailure's box is closed.
 */
#include "ui/QtToolkit.h"

#include "contracts/Failure.h"
#include "widgets/AnswerBox.h"
#include "ui/TavolaWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {
const QString dialogTitle = QStringLiteral("Tavola");
} // namespace

QtToolkit::QtToolkit(TavolaWindow &window, EndProcess endProcess)
    : m_window(window), m_endProcess(std::move(endProcess))
{
}

void QtToolkit::SetLabelText(Control label, const QString &text)
{
    m_window.setLabelText(label, text);
}

QString QtToolkit::GetLabelText(Control label) const
{
    return m_window.label(label)->text();
}

void QtToolkit::SetBoxText(Control, const QString &text)
{
    m_window.answerBox()->setText(text);
}

QString QtToolkit::GetBoxText(Control) const
{
    return m_window.answerBox()->text();
}

void QtToolkit::EnableControl(Control control, bool on)
{
    // Timer1 is not a widget: turning it on or off starts or stops the window's timer instead of
    // calling setEnabled.
    if (control != Control::Timer1) {
        m_window.control(control)->setEnabled(on);
    } else if (on) {
        m_window.timer()->start();
    } else {
        m_window.timer()->stop();
    }
}

void QtToolkit::FocusControl(Control control)
{
    m_window.control(control)->setFocus(Qt::OtherFocusReason);
}

void QtToolkit::SetWindowBackground(Rgb colour)
{
    m_window.setBackgroundColour(QColor(colour.red, colour.green, colour.blue));
}

void QtToolkit::SetWindowTitle(const QString &title)
{
    m_window.setWindowTitle(title);
}

DisplayState QtToolkit::WindowDisplayState() const
{
    if (m_window.isMinimized())
        return DisplayState::Minimised;
    if (m_window.isMaximized())
        return DisplayState::Maximised;
    return DisplayState::Normal;
}

QWidget *QtToolkit::dialogParent() const
{
    // A window not yet visible is no parent, so a dialog shown before the window goes on screen on
    // its own.
    return m_window.isVisible() ? &m_window : nullptr;
}

void QtToolkit::ShowMessage(const QString &text)
{
    ++m_openDialogs;
    // exec runs a nested event loop in which another dialog may open, so the count can go above
    // one; the guard lowers it when exec returns or unwinds.
    const auto closed = qScopeGuard([this] { --m_openDialogs; });
    QMessageBox box(QMessageBox::NoIcon, dialogTitle, text, QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtToolkit::AskText(const QString &prompt)
{
    ++m_openDialogs;
    const auto closed = qScopeGuard([this] { --m_openDialogs; });
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(dialogTitle);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling or closing returns an empty QString, which an accepted empty answer also gives.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtToolkit::ProgramFolder() const
{
    return QCoreApplication::applicationDirPath();
}

void QtToolkit::TerminateProgram()
{
    m_endProcess(EXIT_SUCCESS);
}

void QtToolkit::ReportFailure(const Failure &failure)
{
    ++m_openDialogs;
    const auto closed = qScopeGuard([this] { --m_openDialogs; });
    // Written to stderr before the box opens, so the message is kept even if the box is never
    // closed.
    std::fprintf(stderr, "tavola: %s\n", qPrintable(failure.message()));
    QMessageBox box(QMessageBox::Critical, dialogTitle,
                    QStringLiteral("Si è verificato un errore e il gioco deve chiudersi.\n\n") + failure.message(),
                    QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Reached only after the player closes the box, since exec blocks until then.
    m_endProcess(EXIT_FAILURE);
}

void QtToolkit::endProcessNow(int status)
{
    // The windows leave the screen first: a file call still out on a server
    // that does not answer can keep the process itself a while longer.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        window->hide();
    // std::_Exit runs no destructors or exit handlers and may not flush stdio, so buffered output
    // is flushed here first.
    std::fflush(nullptr);
    std::_Exit(status);
}
