#pragma once

#include "app/Tavola.h"
#include "numtext/TimeSeededRandom.h"
#include "sound/QtSoundPlayer.h"
#include "sound/SoundAfterRepaint.h"
#include "storage/BoundedFileSystem.h"
#include "ui/QtToolkit.h"
#include "ui/TavolaWindow.h"

// One run of the game on the real window: the window, its services and the
// game logic, wired together.
class GameSession
{
public:
    GameSession(QtToolkit::EndProcess endProcess, Tavola::RecordFolder recordFolder);

    // Asks the name, greets the player and shows the window.
    void start();

    // The window, with its controls made.
    TavolaWindow &window()
    {
        m_window.build();
        return m_window;
    }
    Tavola &tavola() { return m_tavola; }

private:
    void connectEvents();
    // Ties the controls to their handlers, once the window has made them.
    void connectControls();
    void deliver(void (Tavola::*handler)());
    // Loads both cues once the first problem is up, so that no answer waits
    // for the sound system.
    void loadCues();
    // Draws the feedback line's texts for the problem on screen once off
    // screen, so that the first answer waits for no font either.
    void warmFeedbackLine();
    void warmAnswerControls();

    TavolaWindow m_window;
    QtToolkit m_toolkit;
    QtSoundPlayer m_sound;
    // The game's cues, each played once the window has shown what it answers.
    SoundAfterRepaint m_cues{m_sound};
    TimeSeededRandom m_random;
    // The record's file steps, none of which holds the window longer than
    // a moment, whatever the drive or the file server does.
    BoundedFileSystem m_files;
    Tavola m_tavola;
    // Whether the game has ended the program.
    bool m_ended = false;
};
