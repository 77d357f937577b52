/*
 * Runs one game in a window. Form_Load asks the player's name, starts a five-minute clock and
 * shows the record read from the record folder. cmdNext_Click poses a problem, and each key in the
 * answer box is passed, discarded or has the answer judged, which updates the counts. Timer1_Timer
 * counts down on each call and ends the game once the clock label shows the time-up text. Ending
 * or exiting saves the score when it beats the shown record. A Failure of kind Unreachable costs
 * only the record; every other kind propagates.
 */
#include "app/Tavola.h"

#include "clock/Countdown.h"
#include "game/AnswerRules.h"
#include "game/Problem.h"
#include "game/SoundCue.h"
#include "game/SoundPlayer.h"
#include "numtext/NumText.h"
#include "numtext/RandomSource.h"
#include "storage/FileReasons.h"
#include "storage/FolderCreation.h"
#include "contracts/Failure.h"
#include "contracts/ToolkitServices.h"

using numtext::checkedAdd;
using numtext::FormatByPattern;

namespace {

// The name as one line: line breaks and other control characters, which a
// pasted name may hold, become blanks.
QString oneLine(QString name)
{
    // Each character is changed in place, so the length stays the same: "Anna\nRossi" becomes
    // "Anna Rossi".
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return name;
}

// What the record line shows when the record folder did not answer.
const QString unreadableRecordHolder = QStringLiteral("? (la cartella del record non risponde)");
const QString unreadableRecordScore = QStringLiteral("?");

} // namespace

// Members are built in their declaration order, where m_files comes before m_records, so m_records
// takes a reference to an object already built.
Tavola::Tavola(ToolkitServices &toolkit, RandomSource &random, SoundPlayer &sound, RecordFolder recordFolder,
               FileSystem &fileSystem)
    : m_toolkit(toolkit),
      m_random(random),
      m_sound(sound),
      m_recordFolder(std::move(recordFolder)),
      m_fileSystem(fileSystem),
      m_files(fileSystem),
      m_records(m_files, fileSystem)
{
}

void Tavola::Form_Load()
{
    rightCount = 0;
    wrongCount = 0;
    m_toolkit.EnableControl(Control::Timer1, false);
    playerName = oneLine(m_toolkit.AskText(QStringLiteral("Come ti chiami?")));
    m_toolkit.ShowMessage(QStringLiteral(" ") + playerName + QStringLiteral(" vediamo se sei un vero campione  "));
    m_toolkit.SetLabelText(Control::lblnome1, playerName);
    StartClock();
    try {
        showStoredRecord();
    } catch (const Failure &failure) {
        // A record folder on a drive or a server that does not answer costs
        // the pupil the record, never the game.
        if (failure.kind() != Failure::Kind::Unreachable)
            throw;
        m_toolkit.SetLabelText(Control::lblnome, unreadableRecordHolder);
        m_toolkit.SetLabelText(Control::lblpunti, unreadableRecordScore);
    }
    // This is set after the record, so the clock shows its start whether or not the folder
    // answered.
    m_toolkit.SetLabelText(Control::lblconto, countdown::clockText(clockHours, clockMinutes, clockSeconds));
}

void Tavola::openRecordFolder()
{
    // windowsDir is set only once GetSystemDir returns, so while the folder cannot be made it
    // stays empty and saveRecord looks for it again.
    windowsDir = GetSystemDir();
    m_records.setFolder(windowsDir, m_recordFolder().shared);
}

void Tavola::showStoredRecord()
{
    openRecordFolder();
    m_records.tidyUp();
    // The files are made before they are read, so a first game finds two empty files rather than
    // failing on missing ones.
    createRecordFiles();
    m_toolkit.SetLabelText(Control::lblpunti, Leggifiletxt(m_records.scoreFile()));
    m_toolkit.SetLabelText(Control::lblnome, Leggifiletxt(m_records.nameFile()));
}

void Tavola::Form_Activate()
{
    cmdNext_Click();
}

void Tavola::Form_Resize()
{
    if (m_toolkit.WindowDisplayState() == DisplayState::Minimised)
        m_toolkit.SetWindowTitle(QStringLiteral("Giocare con la tavola pitagorica"));
}

void Tavola::cmdNext_Click()
{
    m_toolkit.SetBoxText(Control::txtAnswer, QString());
    m_toolkit.SetLabelText(Control::lblMessage, QString());
    m_random.Reseed();
    // drawnFactor = r × 50 + 1 and draw = floor(r × 60), each from its own r: an r of 0.5 gives 26
    // and 30.
    const double drawnFactor = static_cast<double>(m_random.NextRandom()) * 50 + 1;
    const int16_t draw = numtext::FloorToInt16(static_cast<double>(m_random.NextRandom()) * 60);

    const Problem problem = Problem::pose(draw, drawnFactor);
    caseDraw = problem.caseDraw;
    multiplier = problem.multiplier;
    operand = problem.operand;
    expectedAnswer = problem.expectedAnswer;
    m_toolkit.SetLabelText(Control::lblNum1, problem.multiplierText);
    m_toolkit.SetLabelText(Control::lblNum2, problem.operandText);

    // Next stays off until judgeAnswer turns it on again, so each problem is answered before the
    // next one is drawn.
    m_toolkit.EnableControl(Control::cmdNext, false);
    m_toolkit.FocusControl(Control::txtAnswer);
}

void Tavola::txtAnswer_KeyPress(int16_t &keyAscii)
{
    switch (keyActionFor(keyAscii)) {
    case KeyAction::Pass:
        break;
    case KeyAction::Judge:
        judgeAnswer();
        break;
    case KeyAction::Discard:
        // The zero goes back to the caller through the reference.
        keyAscii = 0;
        break;
    }
}

void Tavola::judgeAnswer()
{
    answerText = m_toolkit.GetBoxText(Control::txtAnswer);
    if (isRightAnswer(answerText, expectedAnswer)) {
        rightCount = checkedAdd(rightCount, 1);
        m_toolkit.SetLabelText(Control::lblMessage, rightAnswerMessage(playerName));
        PlayWav(soundCuePath(m_toolkit.ProgramFolder(), SoundCue::Right));
    } else {
        wrongCount = checkedAdd(wrongCount, 1);
        m_toolkit.SetLabelText(Control::lblMessage, wrongAnswerMessage(expectedAnswer));
        PlayWav(soundCuePath(m_toolkit.ProgramFolder(), SoundCue::Wrong));
        m_toolkit.SetWindowBackground(Rgb{0, 0, 0});
        m_toolkit.SetLabelText(Control::lblScore1, FormatByPattern(wrongCount, QStringLiteral("###0")));
    }
    // lblScore and the total in lblScore2 change after every answer, lblScore1 only after a wrong
    // one: 7 right and 2 wrong give a total of 9.
    m_toolkit.SetLabelText(Control::lblScore, FormatByPattern(rightCount, QStringLiteral("####0")));
    m_toolkit.SetLabelText(Control::lblScore2,
                           FormatByPattern(checkedAdd(rightCount, wrongCount), QStringLiteral("####0")));
    m_toolkit.EnableControl(Control::cmdNext, true);
    m_toolkit.FocusControl(Control::cmdNext);
}

void Tavola::Timer1_Timer()
{
    // The label is compared, not the clock fields, so the tick after the one that shows the
    // time-up text ends the game instead of counting further.
    if (m_toolkit.GetLabelText(Control::lblconto) == countdown::timeUpText) {
        EndGame();
        return;
    }
    countdown::countDownOneSecond(clockHours, clockMinutes, clockSeconds);
    m_toolkit.SetLabelText(Control::lblconto, countdown::clockText(clockHours, clockMinutes, clockSeconds));
}

void Tavola::cmdExit_Click()
{
    saveRecordAndEnd();
}

void Tavola::EndGame()
{
    m_toolkit.ShowMessage(QStringLiteral("Ciao, alla prossima sfida. "));
    saveRecordAndEnd();
}

void Tavola::saveRecordAndEnd()
{
    // Both numbers come from labels. With 12 shown as the record and 15 scored, saveRecord runs;
    // with 15 against 15 it does not, since && skips it. The program ends whether or not the score
    // was saved.
    const double storedRecord = numtext::LeadingNumber(m_toolkit.GetLabelText(Control::lblpunti));
    const double score = numtext::TextToNumber(m_toolkit.GetLabelText(Control::lblScore));
    if (storedRecord < score && saveRecord(score))
        m_toolkit.ShowMessage(QStringLiteral("Ok! Ho registrato il tuo record, C A M P I O N E"));
    m_toolkit.TerminateProgram();
}

bool Tavola::saveRecord(double score)
{
    try {
        // The folder did not answer at the start: it is looked for again.
        if (windowsDir.isEmpty())
            openRecordFolder();
        return m_records.saveIfBetter(score, m_toolkit.GetLabelText(Control::lblScore),
                                      m_toolkit.GetLabelText(Control::lblnome1));
    } catch (const Failure &failure) {
        // Only Unreachable is wrapped again, with the folder in native form and the first message
        // below it; any other kind leaves here unchanged.
        if (failure.kind() != Failure::Kind::Unreachable)
            throw;
        throw Failure(Failure::Kind::Unreachable,
                      QStringLiteral("Il tuo punteggio non è stato registrato: la cartella del record «%1» non "
                                     "risponde.\n%2")
                          .arg(filereasons::nativePath(m_recordFolder().folder), failure.message()));
    }
}

void Tavola::StartClock()
{
    m_toolkit.EnableControl(Control::Timer1, true);
    clockHours = 0;
    // These five minutes are counted down by Timer1_Timer.
    clockMinutes = 5;
    clockSeconds = 0;
}

void Tavola::PlayWav(const QString &path)
{
    m_sound.play(path);
}

QString Tavola::GetSystemDir()
{
    const QString folder = m_recordFolder().folder;
    makeFolderWithParents(m_fileSystem, folder);
    // This keeps exactly one separator at the end: "recs" becomes "recs/", and "recs/" stays as it
    // is.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void Tavola::createRecordFiles()
{
    // One number serves both files, since each is closed before the next opens; opening to append
    // leaves what a file holds as it was.
    fileNumber = m_files.freeFile();
    m_files.openForAppend(fileNumber, m_records.scoreFile());
    m_files.close(fileNumber);
    m_files.openForAppend(fileNumber, m_records.nameFile());
    m_files.close(fileNumber);
}

QString Tavola::Leggifiletxt(const QString &nomefile)
{
    return m_records.read(nomefile);
}
