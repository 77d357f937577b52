/*
 * Checks that the game's record pair, a score file and a name file in the record folder, is shown
 * whole at start and replaced only when a score beats it. Each test seeds the files, drives the
 * Tavola form through its handlers (Form_Load, Form_Activate, answers, cmdExit_Click or the
 * timer), then reads the fake toolkit's messages, failure text and labels and the bytes left on
 * disk. Several tests swap in a FileSystem subclass that injects disk-full faults, busy or
 * unshared files, a failing move or a silent server, so that each step of a save can fail.
 * GameFixture::shownAtStart then tells what the next start would show, completing any save left
 * pending.
 */
#include "Draws.h"
#include "FaultyFileSystem.h"
#include "GameFixture.h"
#include "StallingFileSystem.h"
#include "app/EventDelivery.h"
#include "contracts/Failure.h"
#include "storage/BoundedFileSystem.h"
#include "storage/FileLayer.h"
#include "storage/FileReasons.h"
#include "storage/FolderCreation.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// The stored record: shown at start, replaced whole when beaten.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data partner runs once per row that the partner adds; QTest pairs them by
    // the _data suffix.
    void firstStartCreatesEmptyFiles();
    void startShowsFilesWholeAndKeepsTheirBytes_data();
    void startShowsFilesWholeAndKeepsTheirBytes();
    void endOfGame_data();
    void endOfGame();
    void unwrittenRecordLeavesTheOldFileWhole();
    void failedNameFileKeepsTheOldPair();
    void diskFullAtAnyStepOfASaveLeavesAWholePair();
    void busyFileIsWaitedForThenNamed_data();
    void busyFileIsWaitedForThenNamed();
    void fileHeldWithoutSharingIsWaitedForThenNamed_data();
    void fileHeldWithoutSharingIsWaitedForThenNamed();
    void eachErrorHasItsOwnWords_data();
    void eachErrorHasItsOwnWords();
    void missingDriveOrShareIsNamedAtOnce_data();
    void missingDriveOrShareIsNamedAtOnce();
    void temporaryFileNamesItsTarget_data();
    void temporaryFileNamesItsTarget();
    void committedSaveIsNeverWrittenOver();
    void silentServerCostsTheRecordNotTheGame_data();
    void silentServerCostsTheRecordNotTheGame();
    void linkInASharedFolderIsNeitherReadNorReplaced_data();
    void linkInASharedFolderIsNeitherReadNorReplaced();
};

namespace {

// How playAndEnd closes a game: Exit clicks the exit button, TimeUp ticks the timer. endOfGame
// rows carry it as an int, since that column is int-typed.
enum class Ending { Exit, TimeUp };

// Starts Luca's game over Anna's record of 5 and gives six right answers,
// a score that beats it; the game is not ended.
void beatAnnasFiveAsLuca(GameFixture &game)
{
    // Written before start so that the start reads a record of 5; the six right answers below then
    // reach 6, one above it.
    GameFixture::write(game.scoreFile(), "5\r\n");
    GameFixture::write(game.nameFile(), "Anna\r\n");
    // The fixed problem's right answer is 268, which is what every answer loop here types.
    game.start(QStringLiteral("Luca"), problem268.factor, problem268.kind); // 10 x 26,8
    for (int i = 0; i < 6; ++i)
        game.answer(QStringLiteral("268"));
}

// Plays rightAnswers right answers, then ends the game.
void playAndEnd(GameFixture &game, int rightAnswers, Ending ending)
{
    // The name comes from toolkit.nameToType, set per row by endOfGame, so rows can try empty,
    // accented or multi-line names.
    game.start(game.toolkit.nameToType, problem268.factor, problem268.kind); // 10 x 26,8
    for (int i = 0; i < rightAnswers; ++i)
        game.answer(QStringLiteral("268"));
    // Messages from the play itself are dropped, so endOfGame compares only those of the ending.
    game.toolkit.messages.clear();
    if (ending == Ending::Exit) {
        // Exit ends at once; the return skips the timer loop.
        game.tavola.cmdExit_Click();
        return;
    }
    // At most 301 ticks, stopping as soon as the toolkit reports termination; a game still running
    // after that leaves terminated false, and endOfGame's check fails instead of the test hanging.
    for (int tick = 0; tick < 301 && !game.toolkit.terminated; ++tick)
        game.tavola.Timer1_Timer();
}

// Compared whole against toolkit.messages, so the trailing space is part of the expected text.
const QString farewell = QStringLiteral("Ciao, alla prossima sfida. ");
// Besides endOfGame, the fault tests use this message as the sign that the game claimed a saved
// record.
const QString recordMade = QStringLiteral("Ok! Ho registrato il tuo record, C A M P I O N E");

} // namespace

// A fresh fixture writes no record files before Form_Load; afterwards both files must read back
// with zero bytes and both labels must be empty.
void TestRecords::firstStartCreatesEmptyFiles()
{
    GameFixture game;
    game.tavola.Form_Load();

    QCOMPARE(GameFixture::bytesOf(game.scoreFile()), QByteArray());
    QCOMPARE(GameFixture::bytesOf(game.nameFile()), QByteArray());
    QCOMPARE(game.toolkit.GetLabelText(Control::lblpunti), QString());
    QCOMPARE(game.toolkit.GetLabelText(Control::lblnome), QString());
}

// Each row gives the raw bytes of both files and the exact text expected in the name label, line
// end included.
void TestRecords::startShowsFilesWholeAndKeepsTheirBytes_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shownName");

    QTest::newRow("record of 12 by Anna") << QByteArray("12\r\n") << QByteArray("Anna\r\n") << "Anna\r\n";
    // Extra lines and line ends stay in the labels: the files are shown whole, not just their
    // first line.
    QTest::newRow("edited by hand") << QByteArray("abc\r\n7 righe\r\n") << QByteArray("Niccolò\r\n") << "Niccolò\r\n";
    // Not UTF-8: read as an older Windows program wrote it.
    QTest::newRow("written in Windows-1252")
        << QByteArray("12\r\n") << QByteArray("Niccol\xF2 \x80\x99\r\n") << "Niccolò €™\r\n";
}

// The score label is compared with the score bytes read as UTF-8, while the name label has its own
// expected text because the name bytes need not be UTF-8. The last two checks prove Form_Load only
// reads the files and leaves their bytes as they were.
void TestRecords::startShowsFilesWholeAndKeepsTheirBytes()
{
    QFETCH(QByteArray, score);
    QFETCH(QByteArray, name);
    QFETCH(QString, shownName);

    GameFixture game;
    GameFixture::write(game.scoreFile(), score);
    GameFixture::write(game.nameFile(), name);
    game.tavola.Form_Load();

    QCOMPARE(game.toolkit.GetLabelText(Control::lblpunti), QString::fromUtf8(score));
    QCOMPARE(game.toolkit.GetLabelText(Control::lblnome), shownName);
    QCOMPARE(GameFixture::bytesOf(game.scoreFile()), score);
    QCOMPARE(GameFixture::bytesOf(game.nameFile()), name);
}

// Rows cover an equal score, a beaten one with each ending, a first start with no stored score,
// and names that must end up on a single line.
void TestRecords::endOfGame_data()
{
    QTest::addColumn<QByteArray>("storedScore");
    QTest::addColumn<QString>("player");
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QByteArray>("scoreAfter");
    QTest::addColumn<QByteArray>("nameAfter");
    QTest::addColumn<QStringList>("messages");

    const QByteArray old12("12\r\n");
    const QByteArray oldName("Anna\r\n");
    const int exit = int(Ending::Exit);
    const int timeUp = int(Ending::TimeUp);

    // Equality does not beat the record: 12 right answers against a stored 12 leave both files as
    // they were. An exit then shows nothing and a time-up only the farewell.
    QTest::newRow("equal score, exit") << old12 << "Luca" << 12 << exit << old12 << oldName << QStringList{};
    QTest::newRow("equal score, time up")
        << old12 << "Luca" << 12 << timeUp << old12 << oldName << QStringList{farewell};
    QTest::newRow("beaten, exit") << old12 << "Luca" << 13 << exit << QByteArray("13\r\n") << QByteArray("Luca\r\n")
                                  << QStringList{recordMade};
    // On time-up the farewell comes first, then the record message.
    QTest::newRow("beaten, time up") << old12 << "Luca" << 13 << timeUp << QByteArray("13\r\n")
                                     << QByteArray("Luca\r\n") << QStringList{farewell, recordMade};
    // With no stored score, zero right answers write nothing and both files stay empty, while a
    // single right answer already makes a record.
    QTest::newRow("first start, no right answer")
        << QByteArray() << "Luca" << 0 << exit << QByteArray() << QByteArray() << QStringList{};
    QTest::newRow("first start, one right answer") << QByteArray() << "Luca" << 1 << exit << QByteArray("1\r\n")
                                                   << QByteArray("Luca\r\n") << QStringList{recordMade};
    QTest::newRow("beaten by a name with accents") << old12 << "Niccolò" << 13 << exit << QByteArray("13\r\n")
                                                   << QByteArray("Niccol\xC3\xB2\r\n") << QStringList{recordMade};
    // The CR and LF of the typed name each become a space, so the name file keeps one line.
    QTest::newRow("a pasted name on one line") << old12 << "Anna\r\nRossi" << 13 << exit << QByteArray("13\r\n")
                                               << QByteArray("Anna  Rossi\r\n") << QStringList{recordMade};
    // An empty name is still stored, as a lone line end, once the score is a record.
    QTest::newRow("empty name") << QByteArray() << "" << 1 << exit << QByteArray("1\r\n") << QByteArray("\r\n")
                                << QStringList{recordMade};
    // A stored score that is not a number counts as 0, so one right answer beats it.
    QTest::newRow("score edited to letters counts as 0")
        << QByteArray("abc") << "Luca" << 1 << exit << QByteArray("1\r\n") << QByteArray("Luca\r\n")
        << QStringList{recordMade};
}

void TestRecords::endOfGame()
{
    QFETCH(QByteArray, storedScore);
    QFETCH(QString, player);
    QFETCH(int, rightAnswers);
    QFETCH(int, ending);
    QFETCH(QByteArray, scoreAfter);
    QFETCH(QByteArray, nameAfter);
    QFETCH(QStringList, messages);

    GameFixture game;
    // Both files are written only for rows with a stored score, so the first-start rows begin with
    // neither file present.
    if (!storedScore.isEmpty()) {
        GameFixture::write(game.scoreFile(), storedScore);
        GameFixture::write(game.nameFile(), "Anna\r\n");
    }
    game.toolkit.nameToType = player;
    playAndEnd(game, rightAnswers, Ending(ending));

    // Every ending, record or not, must close the program, with TerminateProgram as the toolkit's
    // last call.
    QVERIFY(game.toolkit.terminated);
    QCOMPARE(game.toolkit.calls.last(), QStringLiteral("TerminateProgram"));
    QCOMPARE(game.toolkit.messages, messages);
    QCOMPARE(GameFixture::bytesOf(game.scoreFile()), scoreAfter);
    QCOMPARE(GameFixture::bytesOf(game.nameFile()), nameAfter);
}

// The record is opened for output and a line written, then the FileLayer is destroyed without
// closing, as when the program dies mid-save. The old bytes must hold both while the file is open
// and afterwards, and no other file may be left in the folder.
void TestRecords::unwrittenRecordLeavesTheOldFileWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quarzel.txt"));
    GameFixture::write(path, "12\r\n");
    {
        // The program dies between opening the record and closing it.
        FileLayer files;
        // Channel 1 is the number through which writeLine reaches this open file.
        files.openForOutput(1, path);
        files.writeLine(1, QStringLiteral("13"));
        QCOMPARE(GameFixture::bytesOf(path), QByteArray("12\r\n"));
    }
    QCOMPARE(GameFixture::bytesOf(path), QByteArray("12\r\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("quarzel.txt")});
}

// A folder put where the name file was makes writing the name fail after the game has started. The
// score file must stay as Form_Load left it, the failure must name the name file, and no record
// message may be shown.
void TestRecords::failedNameFileKeepsTheOldPair()
{
    GameFixture game;
    game.toolkit.nameToType = QStringLiteral("Luca");
    game.tavola.Form_Load();
    // Something takes the name file's place while the game runs.
    QFile::remove(game.nameFile());
    // Removing the file and making a folder of the same name blocks any file from being written at
    // that path.
    QVERIFY(QDir(game.folder.path()).mkdir(QStringLiteral("nquarzel.txt")));
    // The random source gets the factor and kind so that Form_Activate poses the problem whose
    // answer is 268.
    game.random.values = {problem268.factor, problem268.kind};
    game.tavola.Form_Activate();
    game.answer(QStringLiteral("268"));

    // The failure raised by the exit is expected to end up in toolkit.failure rather than escape
    // the test.
    deliverEvent(game.toolkit, [&] { game.tavola.cmdExit_Click(); });

    QCOMPARE(GameFixture::bytesOf(game.scoreFile()), QByteArray());
    QVERIFY2(game.toolkit.failure.contains(QStringLiteral("nquarzel.txt")), qPrintable(game.toolkit.failure));
    QVERIFY(game.toolkit.messages.filter(QStringLiteral("C A M P I O N E")).isEmpty());
    // Only the score file remains a file: the name path is still a folder, and no temporary or
    // journal file is left.
    QCOMPARE(QDir(game.folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("quarzel.txt")});
}

// The save is replayed with a disk-full fault armed at step 1, 2, 3 and so on, each time in a
// fresh fixture, until one pass finishes without meeting its fault. After each pass the next start
// must show the old pair or the new one, never a mix, and the new one whenever the record message
// was shown.
void TestRecords::diskFullAtAnyStepOfASaveLeavesAWholePair()
{
    const QStringList oldPair{QStringLiteral("5\r\n"), QStringLiteral("Anna\r\n")};
    const QStringList newPair{QStringLiteral("6\r\n"), QStringLiteral("Luca\r\n")};
    int step = 1;
    // faultMet starts true so the loop runs at least once; step is bumped after each pass.
    for (bool faultMet = true; faultMet; ++step) {
        FaultyFileSystem files;
        GameFixture game(files);
        beatAnnasFiveAsLuca(game);
        files.arm(step, FaultyFileSystem::Fault::DiskFull);
        deliverEvent(game.toolkit, [&] { game.tavola.cmdExit_Click(); });
        // steps() counts the file calls made; fewer than step means the save ran through without
        // meeting the fault, so this pass is the last.
        faultMet = files.steps() >= step;

        const QString at = QStringLiteral("step %1: ").arg(step);
        const QStringList shown = GameFixture::shownAtStart(game.folder.path());
        if (game.toolkit.messages.contains(recordMade))
            QVERIFY2(shown == newPair, qPrintable(at + shown.join(QLatin1Char('|'))));
        else
            QVERIFY2(shown == oldPair || shown == newPair, qPrintable(at + shown.join(QLatin1Char('|'))));
        // Any failure shown must give the disk-full reason, not some other one.
        if (!game.toolkit.failure.isEmpty())
            QVERIFY2(game.toolkit.failure.contains(QStringLiteral("il disco è pieno")),
                     qPrintable(at + game.toolkit.failure));
        QVERIFY2(game.toolkit.terminated, qPrintable(at));
        QStringList left = QDir(game.folder.path()).entryList(QDir::Files | QDir::Hidden);
        // The last step lets go of the lock; where even that fails, the lock
        // names this process, and the next game takes it once it has ended.
        if (files.steps() == step)
            left.removeOne(QStringLiteral("quarzel.txt.lock"));
        // Hidden files are listed too, so a leftover temporary, journal or lock file fails the
        // check.
        QVERIFY2(left == (QStringList{QStringLiteral("nquarzel.txt"), QStringLiteral("quarzel.txt")}),
                 qPrintable(at + left.join(QLatin1Char(' '))));
    }
    // Three files written, synced and closed, three renames, the journal removed.
    QVERIFY2(step > 18, qPrintable(QString::number(step)));
}

// tries is how many calls on the held file report busy before it is let go, with 1000 standing for
// held for good; pauses is how many waits the game makes.
void TestRecords::busyFileIsWaitedForThenNamed_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<QStringList>("shownNext");

    const QStringList oldPair{QStringLiteral("5\r\n"), QStringLiteral("Anna\r\n")};
    const QStringList newPair{QStringLiteral("6\r\n"), QStringLiteral("Luca\r\n")};
    const QString inUse = QStringLiteral("il file è in uso da un altro programma");
    QTest::newRow("score file held a moment") << "quarzel.txt" << 3 << true << QString() << 3 << newPair;
    // Forty busy tries are still waited out, with 40 pauses; held for good, the pauses also stop
    // at 40, so 40 is the most the game waits.
    QTest::newRow("name file held a moment") << "nquarzel.txt" << 40 << true << QString() << 40 << newPair;
    // The score file is read before a save: held, it is named at once.
    QTest::newRow("score file held for good") << "quarzel.txt" << 1000 << false << inUse << 40 << oldPair;
    // The journal is in place: the next start completes the save.
    QTest::newRow("name file held for good")
        << "nquarzel.txt" << 1000 << false
        << inUse + QStringLiteral("; il nuovo record è al sicuro e sarà completato alla prossima partenza") << 40
        << newPair;
    // Unlike the name file, a journal held for good leaves the old pair and gives no promise that
    // the save will be completed.
    QTest::newRow("journal held for good") << "quarzel.txt.tavola-journal" << 1000 << false << inUse << 40 << oldPair;
}

// A record file that an antivirus or another computer holds open for a
// moment is waited for, about two seconds; held longer, it is named.
void TestRecords::busyFileIsWaitedForThenNamed()
{
    QFETCH(QString, held);
    QFETCH(int, tries);
    QFETCH(bool, made);
    QFETCH(QString, reason);
    QFETCH(int, pauses);
    QFETCH(QStringList, shownNext);

    FaultyFileSystem files;
    GameFixture game(files);
    beatAnnasFiveAsLuca(game);
    // Calls on the named file report busy for the given number of tries.
    files.holdBusy(held, tries);
    deliverEvent(game.toolkit, [&] { game.tavola.cmdExit_Click(); });

    QCOMPARE(game.toolkit.messages.contains(recordMade), made);
    // The failure must end with a colon, the reason and a full stop.
    if (!made)
        QVERIFY2(game.toolkit.failure.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')),
                 qPrintable(game.toolkit.failure));
    // pauses() counts the waits the game asked the file system for, showing how long it held on.
    QCOMPARE(files.pauses(), pauses);
    QCOMPARE(GameFixture::shownAtStart(game.folder.path()), shownNext);
}

#ifdef Q_OS_WIN
namespace {

// The system's file calls, while another program holds a record file open
// without sharing it, as an antivirus does for a moment; the file is let go
// at the given pause of the game's, or never.
class HeldWithoutSharing : public FileSystem
{
public:
    // Destruction closes any handle still open, so the held file is released with the object.
    ~HeldWithoutSharing() override { letGo(); }

    // std::exchange clears m_handle before closing, so a second call, from the scope guard and
    // then the destructor, does nothing.
    void letGo()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
    }

    // Opens the file for reading with share mode 0, so other opens of it fail with a sharing
    // violation while the handle is held; OPEN_EXISTING makes this fail for a file not yet there,
    // which the return reports.
    bool hold(const QString &path, int letGoAtPause)
    {
        m_letGoAtPause = letGoAtPause;
        // The path gets backslashes and is passed as UTF-16 to the wide-character call.
        m_handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return m_handle != INVALID_HANDLE_VALUE;
    }
    int pauses() const { return m_pauses; }

    // Each wait is counted, and at the letGoAtPause-th one the handle is closed before waiting, so
    // the next try finds the file free. With letGoAtPause 0 the count, already 1 after the first
    // pause, never equals it, and the file stays held.
    void pause(qint64 milliseconds) override
    {
        if (++m_pauses == m_letGoAtPause)
            letGo();
        FileSystem::pause(milliseconds);
    }

private:
    // INVALID_HANDLE_VALUE marks that nothing is held.
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    int m_letGoAtPause = 0;
    int m_pauses = 0;
};

} // namespace
#endif

void TestRecords::fileHeldWithoutSharingIsWaitedForThenNamed_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("letGoAtPause");
    QTest::addColumn<QString>("reason");

#ifndef Q_OS_WIN
    // QSKIP in a data function skips every row of the test, before any row is added.
    QSKIP("Only Windows lets a program open a file without sharing it.");
#endif
    const QString inUse = QStringLiteral("il file è in uso da un altro programma");
    // letGoAtPause 3 frees the file at the game's third wait; 0 never frees it.
    QTest::newRow("score file held a moment") << "quarzel.txt" << 3 << QString();
    QTest::newRow("name file held a moment") << "nquarzel.txt" << 3 << QString();
    QTest::newRow("score file held for good") << "quarzel.txt" << 0 << inUse;
    QTest::newRow("name file held for good")
        << "nquarzel.txt" << 0
        << inUse + QStringLiteral("; il nuovo record è al sicuro e sarà completato alla prossima partenza");
}

// The same wait with the system's own sharing violation: a record file that
// another program opened without sharing it is waited for, then named.
void TestRecords::fileHeldWithoutSharingIsWaitedForThenNamed()
{
#ifdef Q_OS_WIN
    QFETCH(QString, held);
    QFETCH(int, letGoAtPause);
    QFETCH(QString, reason);

    HeldWithoutSharing files;
    GameFixture game(files);
    // Let go before the test's folder is removed.
    const auto letGo = qScopeGuard([&files] { files.letGo(); });
    beatAnnasFiveAsLuca(game);
    // The hold is taken only after beatAnnasFiveAsLuca has written the files, since OPEN_EXISTING
    // needs them there.
    QVERIFY(files.hold(game.folder.filePath(held), letGoAtPause));
    deliverEvent(game.toolkit, [&] { game.tavola.cmdExit_Click(); });

    if (reason.isEmpty()) {
        QCOMPARE(game.toolkit.failure, QString());
        QVERIFY(game.toolkit.messages.contains(recordMade));
        // The file went free only at that pause, so at least that many waits were made.
        QVERIFY(files.pauses() >= letGoAtPause);
    } else {
        QVERIFY2(game.toolkit.failure.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')),
                 qPrintable(game.toolkit.failure));
        // Held for good, the game gives up after 40 waits, the same bound as for the busy fault.
        QCOMPARE(files.pauses(), 40);
    }
#endif
}

// Each errno value, or a Windows code above FileSystem::systemErrorBase, maps to its own wording;
// ENOTCONN and ETIMEDOUT share the unreachable-share wording with ENETUNREACH. Unknown codes show
// their number: systemErrorBase + 1234 is shown as 1234, the code less the base.
void TestRecords::eachErrorHasItsOwnWords_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    QTest::newRow("in use") << int(EBUSY) << QStringLiteral("il file è in uso da un altro programma");
    QTest::newRow("no drive") << int(ENODEV) << QStringLiteral("l'unità disco non c'è o non è pronta");
    QTest::newRow("share unreachable") << int(ENETUNREACH) << QStringLiteral("la cartella di rete non è raggiungibile");
    QTest::newRow("network file system gone")
        << int(ENOTCONN) << QStringLiteral("la cartella di rete non è raggiungibile");
    QTest::newRow("server silent") << int(ETIMEDOUT) << QStringLiteral("la cartella di rete non è raggiungibile");
    QTest::newRow("unknown Windows error")
        << FileSystem::systemErrorBase + 1234 << QStringLiteral("errore imprevisto di Windows (1234)");
    QTest::newRow("unknown C library error") << int(EINVAL) << QStringLiteral("errore imprevisto del sistema (22)");
}

// Each failure of a file step is told in its own words.
void TestRecords::eachErrorHasItsOwnWords()
{
    QFETCH(int, error);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QCOMPARE(filereasons::forError(FileSystem::native(), folder.filePath(QStringLiteral("quarzel.txt")), error),
             reason);
}

void TestRecords::missingDriveOrShareIsNamedAtOnce_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");

#ifndef Q_OS_WIN
    // QSKIP in the data function skips both rows on other systems.
    QSKIP("Only Windows paths start with a drive or a share.");
#endif
    // Q: is taken to be a drive the test machine does not have, and the server a name that does
    // not resolve.
    QTest::newRow("drive letter with no drive")
        << QStringLiteral("Q:/Utenti/anna/AppData/tavola") << QStringLiteral("l'unità disco non c'è o non è pronta");
    QTest::newRow("share of a server that is not there") << QStringLiteral("//tavola-server-assente/record/tavola")
                                                         << QStringLiteral("la cartella di rete non è raggiungibile");
}

// A record folder on a drive or a share that is not there is named as such,
// at once, instead of walking its parents for ever.
void TestRecords::missingDriveOrShareIsNamedAtOnce()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    QString failure;
    try {
        // makeFolderWithParents reports failure by throwing Failure, whose message is kept for the
        // check below.
        makeFolderWithParents(FileSystem::native(), folder);
    } catch (const Failure &caught) {
        failure = caught.message();
    }
    // Had nothing been thrown, the empty failure text would fail this check as well.
    QVERIFY2(failure.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(failure));
}

namespace {

// The system's file calls, where moving one named file fails as on a disk
// that stopped answering.
class StuckFile : public FileSystem
{
public:
    // Ending of the source names whose move fails; the test sets it to a temporary file's six
    // trailing letters.
    QString stuck;

    // Any move from a name ending in stuck fails as the system call would, returning false with
    // errno set to EIO; every other move goes to the system.
    bool replace(const QString &from, const QString &to) override
    {
        if (from.endsWith(stuck)) {
            errno = EIO;
            return false;
        }
        return FileSystem::replace(from, to);
    }
};

} // namespace

// A temporary name is its target, then .tavola-tmp., then exactly six letters or digits such as
// AbC123. Five or seven of them, a letter like è, nothing before the marker or no marker at all
// give an empty target.
void TestRecords::temporaryFileNamesItsTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");

    QTest::newRow("score file's") << "quarzel.txt.tavola-tmp.AbC123"
                                  << "quarzel.txt";
    // The target may be any name, here the journal's own.
    QTest::newRow("journal's") << "quarzel.txt.tavola-journal.tavola-tmp.vuxDrZ"
                               << "quarzel.txt.tavola-journal";
    QTest::newRow("no target") << ".tavola-tmp.AbC123" << QString();
    QTest::newRow("five letters") << "quarzel.txt.tavola-tmp.AbC12" << QString();
    QTest::newRow("seven letters") << "quarzel.txt.tavola-tmp.AbC1234" << QString();
    QTest::newRow("a letter of another alphabet") << "quarzel.txt.tavola-tmp.AbC12è" << QString();
    QTest::newRow("a record file") << "nquarzel.txt" << QString();
}

// Only the game's own temporary files, and the file each one stands for,
// are taken for what a save left behind.
void TestRecords::temporaryFileNamesItsTarget()
{
    QFETCH(QString, name);
    QFETCH(QString, target);

    QCOMPARE(FileLayer::targetOfTemporary(name), target);
}

// A committed save from an earlier run lies in the folder: two temporaries and a journal naming
// them. The stuck move of the score temporary keeps that save from completing, so the game must
// not save over it: 7 right answers beat the stored 5, yet no record message comes, only a failure
// saying an earlier save was not completed. Once moves work again, the next start completes the
// earlier save and shows 9.
void TestRecords::committedSaveIsNeverWrittenOver()
{
    StuckFile files;
    GameFixture game(files);
    GameFixture::write(game.scoreFile(), "5\r\n");
    GameFixture::write(game.nameFile(), "Anna\r\n");
    // A save of 9 by Bea, committed: its journal names both new files.
    GameFixture::write(game.scoreFile() + QStringLiteral(".tavola-tmp.AAAAAA"), "9\r\n");
    GameFixture::write(game.nameFile() + QStringLiteral(".tavola-tmp.BBBBBB"), "Bea\r\n");
    // A header line, then one line per temporary file the save moves into place.
    GameFixture::write(game.scoreFile() + QStringLiteral(".tavola-journal"),
                       "tavola journal 1\nquarzel.txt.tavola-tmp.AAAAAA\nnquarzel.txt.tavola-tmp.BBBBBB\n");
    files.stuck = QStringLiteral("AAAAAA");
    game.toolkit.nameToType = QStringLiteral("Luca");
    deliverEvent(game.toolkit, [&] { playAndEnd(game, 7, Ending::Exit); });

    QVERIFY(!game.toolkit.messages.contains(recordMade));
    QVERIFY2(game.toolkit.failure.contains(QStringLiteral("un salvataggio precedente non è stato completato")),
             qPrintable(game.toolkit.failure));
    // An ending that matches no file name lets every move through, so shownAtStart can complete
    // the earlier save.
    files.stuck = QStringLiteral("<nothing>");
    QCOMPARE(GameFixture::shownAtStart(game.folder.path()),
             (QStringList{QStringLiteral("9\r\n"), QStringLiteral("Bea\r\n")}));
}

void TestRecords::silentServerCostsTheRecordNotTheGame_data()
{
    QTest::addColumn<bool>("silentAtStart");
    QTest::addColumn<bool>("silentAtEnd");
    QTest::addColumn<QStringList>("shownNext");

    const QStringList oldPair{QStringLiteral("5\r\n"), QStringLiteral("Anna\r\n")};
    // Whenever the server is silent at the end the old pair stays; where it answers again at the
    // end, 6 is stored even though the start could not read the record.
    QTest::newRow("from the start to the end") << true << true << oldPair;
    QTest::newRow("at the end") << false << true << oldPair;
    QTest::newRow("at the start, answering again at the end")
        << true << false << QStringList{QStringLiteral("6\r\n"), QStringLiteral("Luca\r\n")};
}

// A record folder whose server stops answering holds the game back by one
// bounded wait at most: the pupil plays with the record shown as unread, and
// the end says that the score was not stored, or stores it once the server
// answers again.
void TestRecords::silentServerCostsTheRecordNotTheGame()
{
    QFETCH(bool, silentAtStart);
    QFETCH(bool, silentAtEnd);
    QFETCH(QStringList, shownNext);

    StallingFileSystem server;
    // Long enough for any call of a loaded machine's disk; a silent server's
    // call outlasts any bound.
    BoundedFileSystem files(server, 2000);
    // The server answers again before anything that waits on it is gone,
    // and the call given up on is undone on it (a file made late is taken
    // away): the bounded calls take a new one only once that is done.
    const auto thawed = qScopeGuard([&server, &files] {
        server.thaw();
        QVERIFY(QTest::qWaitFor([&files] { return files.kindAt(QDir::tempPath()) == FileSystem::Kind::Folder; }));
    });
    GameFixture game(files);
    GameFixture::write(game.scoreFile(), "5\r\n");
    GameFixture::write(game.nameFile(), "Anna\r\n");
    // Stalling before the start makes the reading of the record the single call given up on, as
    // checked below.
    if (silentAtStart)
        server.stall();
    deliverEvent(game.toolkit, [&] { game.start(QStringLiteral("Luca"), problem268.factor, problem268.kind); });
    // A silent folder at start is no failure: the game goes on with question marks in the labels.
    QCOMPARE(game.toolkit.failure, QString());
    if (silentAtStart) {
        QCOMPARE(game.toolkit.GetLabelText(Control::lblnome),
                 QStringLiteral("? (la cartella del record non risponde)"));
        QCOMPARE(game.toolkit.GetLabelText(Control::lblpunti), QStringLiteral("?"));
        QCOMPARE(server.stalledCalls(), 1);
    } else {
        QCOMPARE(game.toolkit.GetLabelText(Control::lblpunti), QStringLiteral("5\r\n"));
    }
    for (int i = 0; i < 6; ++i)
        game.answer(QStringLiteral("268"));
    // The six right answers are scored even though the record was never read.
    QCOMPARE(game.toolkit.GetLabelText(Control::lblScore), QStringLiteral("6"));

    // Where the server answers at the end, the test waits until the bounded layer sees the folder
    // again; where it goes silent only at the end, it is stalled now.
    if (!silentAtEnd) {
        server.thaw();
        server.waitUntilAnswered();
        QTRY_COMPARE(files.kindAt(game.folder.path()), FileSystem::Kind::Folder);
    } else if (!silentAtStart) {
        server.stall();
    }
    deliverEvent(game.toolkit, [&] { game.tavola.cmdExit_Click(); });
    QVERIFY(game.toolkit.terminated);
    if (silentAtEnd) {
        QVERIFY(!game.toolkit.messages.contains(recordMade));
        // The failure names the folder with native separators and ends with the unreachable-share
        // wording.
        QVERIFY2(
            game.toolkit.failure.startsWith(
                QStringLiteral("Il tuo punteggio non è stato registrato: la cartella del record «%1» non risponde.\n")
                    .arg(QDir::toNativeSeparators(game.folder.path())))
                && game.toolkit.failure.endsWith(QStringLiteral(": la cartella di rete non è raggiungibile.")),
            qPrintable(game.toolkit.failure));
        // At the end the test still asks for a single given-up call, as at the start.
        QCOMPARE(server.stalledCalls(), 1);
    } else {
        QCOMPARE(game.toolkit.failure, QString());
        QVERIFY(game.toolkit.messages.contains(recordMade));
    }
    // The server is thawed before asking what the next start shows, so shownAtStart reads the real
    // files.
    server.thaw();
    server.waitUntilAnswered();
    QCOMPARE(GameFixture::shownAtStart(game.folder.path()), shownNext);
}

// Links are made either before Form_Load or during the game, so both the read at start and the
// replace at the end meet one.
void TestRecords::linkInASharedFolderIsNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("linked");
    QTest::addColumn<bool>("linkedAtStart");

    QTest::newRow("score file, at start") << QStringLiteral("quarzel.txt") << true;
    QTest::newRow("name file, at start") << QStringLiteral("nquarzel.txt") << true;
    QTest::newRow("score file, made during the game") << QStringLiteral("quarzel.txt") << false;
    QTest::newRow("name file, made during the game") << QStringLiteral("nquarzel.txt") << false;
}

void TestRecords::linkInASharedFolderIsNeitherReadNorReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("Making a symbolic link on Windows needs a privilege that tests do not have.");
#endif
    QFETCH(QString, linked);
    QFETCH(bool, linkedAtStart);

    QTemporaryDir shared;
    QTemporaryDir elsewhere;
    // The link points to a file outside the shared folder; its text must never reach the labels
    // and its bytes must not change.
    const QString secret = elsewhere.filePath(QStringLiteral("segreto.txt"));
    GameFixture::write(secret, "segreto\r\n");
    GameFixture::write(shared.filePath(QStringLiteral("quarzel.txt")), "1\r\n");
    GameFixture::write(shared.filePath(QStringLiteral("nquarzel.txt")), "Anna\r\n");
    const QString link = shared.filePath(linked);
    // The real file is removed first, as QFile::link does not replace an existing file.
    auto makeLink = [&] { QVERIFY(QFile::remove(link) && QFile::link(secret, link)); };
    if (linkedAtStart)
        makeLink();
    FakeToolkit toolkit;
    ScriptedRandom random;
    RecordingSound sound;
    // Tavola is built without GameFixture so that its record place, given by the lambda, is the
    // folder made above.
    Tavola tavola(toolkit, random, sound, [&] { return Tavola::RecordPlace(shared.path(), true); });
    toolkit.nameToType = QStringLiteral("Luca");
    deliverEvent(toolkit, [&] { tavola.Form_Load(); });
    // For a link made during the game, Form_Load must succeed first; then three right answers beat
    // the stored 1 and the exit tries to replace the linked file.
    if (!linkedAtStart) {
        QCOMPARE(toolkit.failure, QString());
        makeLink();
        random.values = {problem268.factor, problem268.kind}; // 10 x 26,8
        deliverEvent(toolkit, [&] { tavola.Form_Activate(); });
        toolkit.typedAnswer = QStringLiteral("268");
        for (int i = 0; i < 3; ++i) {
            // KeyPress takes the key code by reference, so a named variable is passed; 13 is
            // carriage return.
            int16_t enter = 13;
            deliverEvent(toolkit, [&] { tavola.txtAnswer_KeyPress(enter); });
        }
        deliverEvent(toolkit, [&] { tavola.cmdExit_Click(); });
    }

    // Both cases end in the same failure, naming the link with native separators.
    QCOMPARE(toolkit.failure,
             QStringLiteral("Errore sul file «%1»: è un collegamento simbolico, che nella cartella condivisa il gioco "
                            "non legge e non sostituisce.")
                 .arg(QDir::toNativeSeparators(link)));
    QVERIFY(!toolkit.messages.contains(recordMade));
    QVERIFY(!toolkit.GetLabelText(Control::lblpunti).contains(QStringLiteral("segreto")));
    QVERIFY(!toolkit.GetLabelText(Control::lblnome).contains(QStringLiteral("segreto")));
    // The link is still a link afterwards, and the file it points to keeps its bytes.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(GameFixture::bytesOf(secret), QByteArray("segreto\r\n"));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include supplies the
// meta-object code for a QObject class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
