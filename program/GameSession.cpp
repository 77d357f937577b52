#include "program/GameSession.h"

#include "app/EventDelivery.h"
#include "program/AfterFirstDialog.h"
#include "game/AnswerRules.h"
#include "game/SoundCue.h"
#include "widgets/AnswerBox.h"
#include "ui/CloseAsExit.h"
#include "widgets/FeedbackLabel.h"
#include "widgets/FirstTextPaint.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Gives the system back the heap's free pages: the start-up and the
// warm-ups free far more than a game allocates after them, and the C
// library would keep all of it for later.
void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// How long one file step may take before the record folder counts as not
// answering: far above a slow disk's or network's step, and short enough
// that the end of a game, which may also wait for another game's save,
// stays within a quarter of a minute.
constexpr qint64 fileCallBound = 3000;

} // namespace

GameSession::GameSession(QtToolkit::EndProcess endProcess, Tavola::RecordFolder recordFolder)
    : m_window(TavolaWindow::Building::WhenNeeded),
      m_toolkit(m_window,
                [this, endProcess = std::move(endProcess)](int status) {
                    m_ended = true;
                    endProcess(status);
                }),
      m_files(FileSystem::native(), fileCallBound),
      m_tavola(m_toolkit, m_random, m_cues, std::move(recordFolder), m_files)
{
    connectEvents();
    QObject::connect(&m_window, &TavolaWindow::built, [this] { connectControls(); });
}

void GameSession::deliver(void (Tavola::*handler)())
{
    deliverEvent(m_toolkit, [this, handler] { (m_tavola.*handler)(); });
}

void GameSession::connectEvents()
{
    QObject::connect(&m_window, &TavolaWindow::firstActivated, [this] { deliver(&Tavola::Form_Activate); });
    QObject::connect(&m_window, &TavolaWindow::displayChanged, [this] { deliver(&Tavola::Form_Resize); });
    // Closing the window ends the game as the exit button does, so that a
    // record reached is stored; while a dialog is open, the window stays.
    new CloseAsExit(
        &m_window,
        [this] {
            if (!m_toolkit.isDialogOpen())
                deliver(&Tavola::cmdExit_Click);
        },
        [this] { return m_ended; });
    QObject::connect(m_window.timer(), &QTimer::timeout, [this] {
        // The clock waits while the player reads one of the game's dialogs.
        if (!m_toolkit.isDialogOpen())
            deliver(&Tavola::Timer1_Timer);
    });
}

void GameSession::connectControls()
{
    QObject::connect(m_window.button(Control::cmdNext), &QPushButton::clicked,
                     [this] { deliver(&Tavola::cmdNext_Click); });
    QObject::connect(m_window.button(Control::cmdExit), &QPushButton::clicked,
                     [this] { deliver(&Tavola::cmdExit_Click); });
    m_window.answerBox()->setKeyFilter([this](int16_t &keyCode) {
        deliverEvent(m_toolkit, [this, &keyCode] { m_tavola.txtAnswer_KeyPress(keyCode); });
    });
    new FirstTextPaint(m_window.label(Control::lblNum2), [this] {
        QTimer::singleShot(0, &m_window, [this] { loadCues(); });
        QTimer::singleShot(0, &m_window, [this] { warmFeedbackLine(); });
        QTimer::singleShot(0, &m_window, [this] { warmAnswerControls(); });
        QTimer::singleShot(0, &m_window, returnFreedMemory);
    });
}

void GameSession::start()
{
    // A steady caret: the big answer box is easy to find without blinking,
    // and the window stays still while the pupil thinks.
    QApplication::setCursorFlashTime(0);
    // The name box comes first; the window's controls, pictures and faces
    // are made while the pupil types.
    auto *afterNameBox = new AfterFirstDialog([this] { m_window.build(); }, &m_window);
    // Made sooner, when a dialog was answered before it was painted.
    QObject::connect(&m_window, &TavolaWindow::built, afterNameBox, &QObject::deleteLater);
    deliver(&Tavola::Form_Load);
    m_window.show();
    m_window.activateWindow();
}

void GameSession::loadCues()
{
    const QString folder = m_toolkit.ProgramFolder();
    m_sound.load({soundCuePath(folder, SoundCue::Right), soundCuePath(folder, SoundCue::Wrong)});
}

void GameSession::warmFeedbackLine()
{
    // Every digit and the comma, for the products of the problems to come.
    constexpr double everyDigit = 1234567890.5;
    auto *line = qobject_cast<FeedbackLabel *>(m_window.label(Control::lblMessage));
    if (!line)
        return;
    // The line keeps the outlines of the last two: the answers to the
    // problem on screen.
    line->warmUp({wrongAnswerMessage(everyDigit), rightAnswerMessage(m_tavola.PlayerName()),
                  wrongAnswerMessage(m_tavola.ExpectedAnswer())});
}

void GameSession::warmAnswerControls()
{
    // The answer box gives the keyboard to the new-problem button with each
    // judged answer.
    m_window.answerBox()->warmUp();
    if (const auto *button = qobject_cast<PictureButton *>(m_window.button(Control::cmdNext)))
        button->warmUp();
}
