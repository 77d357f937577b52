#pragma once

#include "storage/FileLayer.h"
#include "storage/RecordStore.h"

#include <QString>
#include <cstdint>
#include <functional>

class RandomSource;
class SoundPlayer;
class ToolkitServices;

// The game's one window: it holds the whole state of one game of one player
// and answers the window's events.
class Tavola
{
public:
    // Where the record files lie: a folder without a trailing separator, and
    // whether every user writes to it, as to a folder a technician set.
    struct RecordPlace
    {
        RecordPlace(QString folder, bool shared = false) : folder(std::move(folder)), shared(shared) { }
        QString folder;
        bool shared;
    };
    using RecordFolder = std::function<RecordPlace()>;

    Tavola(ToolkitServices &toolkit, RandomSource &random, SoundPlayer &sound, RecordFolder recordFolder,
           FileSystem &fileSystem = FileSystem::native());

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void cmdNext_Click();
    void cmdExit_Click();
    void txtAnswer_KeyPress(int16_t &keyAscii);
    void Timer1_Timer();

    // The record folder, with one separator at its end.
    QString GetSystemDir();
    // The content of a file up to FileLayer::readBound bytes, line endings
    // included: all of any real record.
    QString Leggifiletxt(const QString &nomefile);

    // The game state, for those who watch the game.
    int16_t RightCount() const { return rightCount; }
    int16_t WrongCount() const { return wrongCount; }
    int16_t Multiplier() const { return multiplier; }
    int16_t CaseDraw() const { return caseDraw; }
    double ExpectedAnswer() const { return expectedAnswer; }
    QString PlayerName() const { return playerName; }
    QString WindowsDir() const { return windowsDir; }
    int16_t ClockHours() const { return clockHours; }
    int16_t ClockMinutes() const { return clockMinutes; }
    float ClockSeconds() const { return clockSeconds; }

private:
    void StartClock();
    void EndGame();
    void PlayWav(const QString &path);

    // Finds the record folder, making it where it is missing.
    void openRecordFolder();
    // Finds the record folder, tidies it and shows the record it holds.
    void showStoredRecord();
    void createRecordFiles();
    // Stores the score if it beats the record as it is on the disk now;
    // whether it did.
    bool saveRecord(double score);
    void judgeAnswer();
    void saveRecordAndEnd();

    ToolkitServices &m_toolkit;
    RandomSource &m_random;
    SoundPlayer &m_sound;
    RecordFolder m_recordFolder;
    FileSystem &m_fileSystem;
    FileLayer m_files;
    RecordStore m_records;

    int16_t rightCount = 0;
    int16_t wrongCount = 0;
    int16_t multiplier = 0;
    double operand = 0;
    int16_t fileNumber = 0;
    int16_t clockHours = 0;
    int16_t clockMinutes = 0;
    float clockSeconds = 0;
    QString windowsDir;
    QString playerName;
    QString answerText;
    double expectedAnswer = 0;
    int16_t caseDraw = 0;
};
