/*
 * Checks that the stored record, a score file and a name file in one folder, stays whole under the
 * conditions a school machine brings: a full disk, two games at once, a save killed at any step,
 * huge or odd files, and folders nobody can write. Most tests run the game in a child process
 * through ChildGame. Each child gets a Play holding the folder, the player, the score to reach,
 * how the game ends, and a preparation function that runs in the child before the game; that
 * function sets resource limits, seccomp filters, mount namespaces or a plain user. A ChildGame is
 * driven in the order waitUntilReady, letGo, outcome. The tests then read the Outcome's messages,
 * failure text, signal and exit status, and the files left on disk. A few tests drive GameFixture
 * in-process instead, calling Form_Load or cmdExit_Click directly.
 */
#include "ChildGame.h"
#include "Draws.h"
#include "FaultyFileSystem.h"
#include "GameFixture.h"
#include "app/EventDelivery.h"
#include "storage/FileLayer.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <initializer_list>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using Ending = ChildGame::Ending;

// The record survives what a school machine does to it: a full disk, two
// games at once, a save killed midway, huge files, folders nobody can write.
class TestRecordSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fullDiskKeepsTheOldRecord_data();
    void fullDiskKeepsTheOldRecord();
    void twoGamesKeepTheBetterRecord_data();
    void twoGamesKeepTheBetterRecord();
    void saveKilledAtAnyStepLeavesAWholePair();
    void leftoverOfAKilledSaveIsRemovedAtStart();
    void onlyTheGamesOwnFilesAreRemoved();
    void lockOfAKilledGameIsTakenOverWithoutFileLocks();
    void lockInUseLeavesTheStartAlone_data();
    void lockInUseLeavesTheStartAlone();
    void lockThatIsADirectoryIsNamedAtTheEnd();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void longFilesAreReadOnlyToTheBound_data();
    void longFilesAreReadOnlyToTheBound();
    void hugeScoreFileCountsItsLeadingNumber_data();
    void hugeScoreFileCountsItsLeadingNumber();
    void eachCauseHasItsOwnReason_data();
    void firstStartSaysTheTrueReason_data();
    void firstStartSaysTheTrueReason();
    void eachCauseHasItsOwnReason();
};

namespace {

// The message a successful save shows; tests look for it in the messages to tell whether a save
// took place.
const QString recordMade = QStringLiteral("Ok! Ho registrato il tuo record, C A M P I O N E");
// Expected only when a game that scored less than the record ends by running out of time.
const QString farewell = QStringLiteral("Ciao, alla prossima sfida. ");

// A record folder that games in child processes share.
struct SharedFolder
{
    // Only base is created up front; the "tavola" subfolder under it exists only once holdRecord
    // or a test makes it, so a test can leave it missing or put a file in its place.
    QTemporaryDir base;
    QString path() const { return base.filePath(QStringLiteral("tavola")); }
    QString scoreFile() const { return path() + QStringLiteral("/quarzel.txt"); }
    QString nameFile() const { return path() + QStringLiteral("/nquarzel.txt"); }
    // Lists hidden files too, but no directories, sorted by name; tests compare it with exactly
    // the two record files to show that no temporary, journal or lock file is left behind.
    QStringList entries() const { return QDir(path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Makes the folder first, then writes the score and the name, each in the given bytes.
    void holdRecord(const QByteArray &score, const QByteArray &name) const
    {
        QDir().mkpath(path());
        GameFixture::write(scoreFile(), score);
        GameFixture::write(nameFile(), name);
    }
};

// Files in the child may grow to this many bytes; a write beyond fails as on
// a full disk, or, with killOnFull, ends the process as the system does.
std::function<void()> fileSizeLimit(rlim_t bytes, bool killOnFull = false)
{
    // The returned function is a Play's preparation step, so it runs in the child. Core dumps are
    // turned off there, so that a child the system kills for writing past the limit leaves no core
    // file in the record folder.
    return [bytes, killOnFull] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process; this is how a full disk is mimicked without a kill.
        if (!killOnFull)
            std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are equal, so the child cannot raise its own limit; with 0, no byte
        // at all can be written to any file.
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// What goes wrong with the record folder.
enum Cause {
    // The numbering doubles as the int stored in the test data rows, and the switch statements
    // cast it back.
    FolderNotWritable,
    ReadOnlyFile,
    ReadOnlyDisk,
    FolderCannotBeMade,
    FullDisk,
    MissingFolder,
    FolderInFilePlace,
    FileInFolderPlace
};

// Rows of the given causes, each with the reason a pupil's teacher reads.
void addReasonRows(std::initializer_list<Cause> causes)
{
    // Columns are added once per call, so each _data function calls this helper a single time.
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("reason");
    // A row is added only for a cause in the list, and rows come in the order of the calls below,
    // not the order of the list; for example {FolderNotWritable, ReadOnlyDisk, FullDisk} gives
    // three rows in that order.
    const auto row = [&causes](Cause cause, const char *name, const QString &reason) {
        if (std::find(causes.begin(), causes.end(), cause) != causes.end())
            QTest::newRow(name) << int(cause) << reason;
    };
    row(FolderNotWritable, "folder does not allow writing",
        QStringLiteral("accesso negato: la cartella non permette di scrivere"));
    row(ReadOnlyFile, "read-only file", QStringLiteral("accesso negato: il file è di sola lettura"));
    row(ReadOnlyDisk, "read-only disk", QStringLiteral("il disco è di sola lettura"));
    row(FolderCannotBeMade, "folder cannot be made", QStringLiteral("accesso negato: non si può creare la cartella"));
    row(FullDisk, "full disk", QStringLiteral("il disco è pieno"));
    row(MissingFolder, "missing folder", QStringLiteral("la cartella che dovrebbe contenerlo non esiste"));
    row(FolderInFilePlace, "a folder in the file's place", QStringLiteral("al suo posto c'è una cartella"));
    row(FileInFolderPlace, "a file in the folder's place", QStringLiteral("al posto della cartella c'è un file"));
}

// Permissions do not hold back the system's administrator: such a test
// plays as a user without privileges.
void asPlainUser()
{
    // Acts only when the child runs as root. The group is dropped before the user, because once
    // the user is dropped the process may no longer change its group. If either call fails the
    // child exits with status 4 and the game never runs.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(4);
}

// The file system's own locks fail, as on a network share without a lock
// service: every flock() gives ENOLCK.
void withoutFileLocks()
{
    // The filter loads the system call number. If it equals flock, the jump falls through to the
    // instruction that returns ENOLCK; otherwise it skips one instruction and allows the call.
    // Every other call goes through unchanged.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The program length is the count of filter instructions, here four.
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // PR_SET_NO_NEW_PRIVS must be set before a process without privileges may install a filter; if
    // either step fails the child exits with status 6.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        ::_exit(6);
}

// The record folder, seen from a mount namespace of the child's own, lies
// on a read-only file system.
std::function<void()> readOnlyMount(const QString &folder)
{
    // The folder's encoded path is captured by value, because the function runs later in the
    // child, after the test's own strings may be gone.
    return [path = QFile::encodeName(folder)] {
        // Order matters. The new namespace is made first. All mounts are marked private, so that
        // nothing below reaches the parent's view. The folder is bind-mounted onto itself. That
        // bind is then remounted read-only, which needs a second call. Any failure exits with
        // status 5, which the tests read as a system that allows no such mount and skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(5);
        // Privileges are needed to mount, so they are dropped only after the mount is in place.
        asPlainUser();
    };
}

// A disk with no room for one more file: a file system of its own on the
// folder, whose every inode is taken.
std::function<void()> fullMount(const QString &folder)
{
    return [path = QFile::encodeName(folder)] {
        // The tmpfs covers the folder and hides what it held. With one inode, which the root of
        // the new file system takes, no file can be created in it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tavola-full", path.constData(), "tmpfs", 0, "nr_inodes=1,size=64k") != 0)
            ::_exit(5);
    };
}

// How many steps that change the disk a save takes.
int stepsOfASave()
{
    // Plays a whole game in-process to count the disk-changing steps of one save; the count sets
    // how many kill points the next test tries.
    FaultyFileSystem files;
    GameFixture game(files);
    // A stored score of 5 makes the six right answers below a record, so the exit saves.
    GameFixture::write(game.scoreFile(), "5\r\n");
    game.start(QStringLiteral("Luca"), problem268.factor, problem268.kind); // 10 x 26,8
    for (int i = 0; i < 6; ++i)
        game.answer(QStringLiteral("268"));
    // The fault is armed at step 0 here, and the steps the save takes are read back from
    // files.steps() after the exit.
    files.arm(0, FaultyFileSystem::Fault::Kill);
    game.tavola.cmdExit_Click();
    // If no save happened the result is -1, which fails the check that at least 18 steps were
    // counted.
    return game.toolkit.messages.contains(recordMade) ? files.steps() : -1;
}

// Plays one game in a child to its end.
ChildGame::Outcome playInChild(const ChildGame::Play &play)
{
    // The calls must come in this order: the child is ready first, then let go, and only then is
    // its outcome read.
    ChildGame child(play);
    child.waitUntilReady();
    child.letGo();
    return child.outcome();
}

} // namespace

// Without this, writing to a child that has already exited would raise SIGPIPE and end the whole
// test run.
void TestRecordSafety::initTestCase()
{
    // A child that ends at start-up no longer reads what the parent sends it.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestRecordSafety::fullDiskKeepsTheOldRecord_data()
{
    // bytesThatFit is the child's file-size limit, and failedFile is the file the failure message
    // must name.
    QTest::addColumn<int>("bytesThatFit");
    QTest::addColumn<QString>("player");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QByteArray>("scoreAfter");
    QTest::addColumn<QString>("failedFile");

    const QString luca = QStringLiteral("Luca");
    const QByteArray old("1\r\n");
    // With 0 bytes no write succeeds, so the first file written fails, and that file is the score
    // file.
    QTest::newRow("nothing fits, exit") << 0 << luca << int(Ending::Exit) << old << "quarzel.txt";
    QTest::newRow("nothing fits, time up") << 0 << luca << int(Ending::TimeUp) << old << "quarzel.txt";
    // One byte lets the lock file start but not finish; the failure still names the score file.
    QTest::newRow("part of the lock fits") << 1 << luca << int(Ending::Exit) << old << "quarzel.txt";
    // The pair is replaced together: a name that does not fit keeps the old score too.
    QTest::newRow("the name does not fit")
        << 256 << QStringLiteral("Giulia").repeated(60) << int(Ending::Exit) << QByteArray("1\r\n") << "nquarzel.txt";
}

void TestRecordSafety::fullDiskKeepsTheOldRecord()
{
    QFETCH(int, bytesThatFit);
    QFETCH(QString, player);
    QFETCH(int, ending);
    QFETCH(QByteArray, scoreAfter);
    QFETCH(QString, failedFile);

    // The stored record is 1, and the child's game reaches 2, so every row tries a save.
    SharedFolder folder;
    folder.holdRecord("1\r\n", "Old\r\n");
    const ChildGame::Outcome outcome = playInChild(
        {folder.path(), player, 2, Ending(ending), fileSizeLimit(rlim_t(bytesThatFit))});

    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), scoreAfter);
    QCOMPARE(GameFixture::bytesOf(folder.nameFile()), QByteArray("Old\r\n"));
    QVERIFY2(outcome.failure.contains(QStringLiteral("il disco è pieno")), qPrintable(outcome.failure));
    // Checks the name that ends the failure message, together with the closing mark that follows
    // it, so that a path that merely contains the name does not pass.
    QVERIFY2(outcome.failure.contains(QLatin1Char('/') + failedFile + QStringLiteral("»")),
             qPrintable(outcome.failure));
    QVERIFY(!outcome.messages.contains(recordMade));
    QCOMPARE(outcome.exitStatus, EXIT_FAILURE);
    // No temporary or lock file may remain after the failed save.
    QCOMPARE(folder.entries(), (QStringList{QStringLiteral("nquarzel.txt"), QStringLiteral("quarzel.txt")}));
}

void TestRecordSafety::twoGamesKeepTheBetterRecord_data()
{
    // The row name says how lastScore compares with the 2 of the game that ends first;
    // lastMessages is what the game that ends last must show.
    QTest::addColumn<int>("lastScore");
    QTest::addColumn<int>("lastEnding");
    QTest::addColumn<QByteArray>("scoreAfter");
    QTest::addColumn<QByteArray>("nameAfter");
    QTest::addColumn<QStringList>("lastMessages");

    const QByteArray two("2\r\n");
    const QByteArray secondo("Secondo\r\n");
    QTest::newRow("lower score ends last, exit") << 1 << int(Ending::Exit) << two << secondo << QStringList{};
    QTest::newRow("lower score ends last, time up")
        << 1 << int(Ending::TimeUp) << two << secondo << QStringList{farewell};
    QTest::newRow("equal score ends last") << 2 << int(Ending::Exit) << two << secondo << QStringList{};
    QTest::newRow("higher score ends last")
        << 3 << int(Ending::Exit) << QByteArray("3\r\n") << QByteArray("Primo\r\n") << QStringList{recordMade};
}

void TestRecordSafety::twoGamesKeepTheBetterRecord()
{
    QFETCH(int, lastScore);
    QFETCH(int, lastEnding);
    QFETCH(QByteArray, scoreAfter);
    QFETCH(QByteArray, nameAfter);
    QFETCH(QStringList, lastMessages);

    // Both games start on empty files; the one that scored 2 ends first.
    SharedFolder folder;
    // This game is started first but let go second, so both have read the empty files before
    // either saves.
    ChildGame last({folder.path(), QStringLiteral("Primo"), lastScore, Ending(lastEnding), {}});
    last.waitUntilReady();
    ChildGame first({folder.path(), QStringLiteral("Secondo"), 2, Ending::Exit, {}});
    first.waitUntilReady();
    // The first game is let go and waited for in full before the other one is let go, which fixes
    // the order in which they end.
    first.letGo();
    const ChildGame::Outcome firstOutcome = first.outcome();
    last.letGo();
    const ChildGame::Outcome lastOutcome = last.outcome();

    // The files were empty, so the first game to end always records its 2.
    QCOMPARE(firstOutcome.messages, QStringList{recordMade});
    QCOMPARE(lastOutcome.messages, lastMessages);
    QCOMPARE(lastOutcome.failure, QString());
    QCOMPARE(lastOutcome.exitStatus, EXIT_SUCCESS);
    // Only the higher score replaces the pair; an equal score leaves the earlier holder.
    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), scoreAfter);
    QCOMPARE(GameFixture::bytesOf(folder.nameFile()), nameAfter);
}

void TestRecordSafety::saveKilledAtAnyStepLeavesAWholePair()
{

    const QStringList oldPair{QStringLiteral("5\r\n"), QStringLiteral("Anna\r\n")};
    const QStringList newPair{QStringLiteral("6\r\n"), QStringLiteral("Luca\r\n")};
    // Each step from 1 to steps is tried once, every time in a fresh folder holding a record of 5
    // that a 6 beats.
    const int steps = stepsOfASave();
    // Three files written, synced and closed, three renames, the journal removed.
    QVERIFY2(steps >= 18, qPrintable(QString::number(steps)));
    for (int step = 1; step <= steps; ++step) {
        const QString at = QStringLiteral("step %1 of %2: ").arg(step).arg(steps);
        SharedFolder folder;
        folder.holdRecord("5\r\n", "Anna\r\n");
        FaultyFileSystem files;
        ChildGame::Play play{folder.path(), QStringLiteral("Luca"), 6, Ending::Exit, {}};
        play.fileSystem = &files;
        // The kill is armed in beforeEnd, so the game plays normally and dies only at the chosen
        // step of its save.
        play.beforeEnd = [&files, step] { files.arm(step, FaultyFileSystem::Fault::Kill); };
        const ChildGame::Outcome outcome = playInChild(play);
        QVERIFY2(outcome.signal == SIGKILL, qPrintable(at + outcome.failure));

        // shownAtStart runs a new start on the folder, so the checks that follow see what the next
        // pupil would see after that start has cleaned up.
        const QStringList shown = GameFixture::shownAtStart(folder.path());
        // A whole old pair or a whole new pair passes; a new score next to an old name, or the
        // reverse, fails.
        QVERIFY2(shown == oldPair || shown == newPair, qPrintable(at + shown.join(QLatin1Char('|'))));
        QVERIFY2(folder.entries() == (QStringList{QStringLiteral("nquarzel.txt"), QStringLiteral("quarzel.txt")}),
                 qPrintable(at + folder.entries().join(QLatin1Char(' '))));
    }
}

void TestRecordSafety::leftoverOfAKilledSaveIsRemovedAtStart()
{
    SharedFolder folder;
    folder.holdRecord("1\r\n", "Old\r\n");
    // The lock file and the new score fit, the long name does not: the system
    // kills the game while it writes the name.
    const ChildGame::Outcome killed = playInChild(
        {folder.path(), QStringLiteral("Giulia").repeated(60), 2, Ending::Exit, fileSizeLimit(256, true)});
    QCOMPARE(killed.signal, SIGXFSZ);
    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), QByteArray("1\r\n"));
    // The regular expression matches a temporary file for each record file, with a six-character
    // suffix; both must be there before the next start.
    QCOMPARE(folder.entries()
                 .filter(QRegularExpression(QStringLiteral("^n?quarzel\\.txt\\.tavola-tmp\\.[A-Za-z0-9]{6}$")))
                 .size(),
             2);

    // A score of 0 never makes a record, so this game only starts and exits, which is enough to
    // see its start clean up.
    const ChildGame::Outcome next = playInChild({folder.path(), QStringLiteral("Luca"), 0, Ending::Exit, {}});

    QCOMPARE(next.exitStatus, EXIT_SUCCESS);
    QCOMPARE(folder.entries(), (QStringList{QStringLiteral("nquarzel.txt"), QStringLiteral("quarzel.txt")}));
    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), QByteArray("1\r\n"));
    QCOMPARE(GameFixture::bytesOf(folder.nameFile()), QByteArray("Old\r\n"));
}

void TestRecordSafety::onlyTheGamesOwnFilesAreRemoved()
{
    GameFixture game;
    GameFixture::write(game.scoreFile(), "5\r\n");
    GameFixture::write(game.nameFile(), "Anna\r\n");
    // These suffixes have six letters or digits, like the ones a save leaves, so the start removes
    // them.
    GameFixture::write(game.scoreFile() + QStringLiteral(".tavola-tmp.Ab3dE9"), "6\r\n");
    GameFixture::write(game.nameFile() + QStringLiteral(".tavola-tmp.x1Y2z3"), "Lu");
    // A leftover journal is removed too.
    GameFixture::write(game.scoreFile() + QStringLiteral(".tavola-journal.tavola-tmp.q1W2e3"), "tavola");
    // A teacher's copies, whatever their names.
    const QStringList copies{QStringLiteral("nquarzel.txt.backup"), QStringLiteral("quarzel.txt.backup"),
                             QStringLiteral("quarzel.txt.copia"), QStringLiteral("quarzel.txt.tavola-tmp.vecchia")};
    for (const QString &copy : copies)
        GameFixture::write(game.folder.filePath(copy), "4\r\n");

    game.tavola.Form_Load();

    // Sorted by name, the survivors are nquarzel.txt, nquarzel.txt.backup, quarzel.txt, and then
    // the three other copies; the two mid() calls build that order.
    QCOMPARE(QDir(game.folder.path()).entryList(QDir::Files, QDir::Name),
             QStringList{QStringLiteral("nquarzel.txt")} + copies.mid(0, 1) + QStringList{QStringLiteral("quarzel.txt")}
                 + copies.mid(1));
    QCOMPARE(GameFixture::bytesOf(game.scoreFile()), QByteArray("5\r\n"));
    QCOMPARE(GameFixture::bytesOf(game.nameFile()), QByteArray("Anna\r\n"));
}

void TestRecordSafety::lockOfAKilledGameIsTakenOverWithoutFileLocks()
{
    SharedFolder folder;
    folder.holdRecord("5\r\n", "Anna\r\n");
    FaultyFileSystem files;
    // Every flock in the child fails, so the lock cannot lean on file-system locks.
    ChildGame::Play killed{folder.path(), QStringLiteral("Luca"), 6, Ending::Exit, withoutFileLocks};
    killed.fileSystem = &files;
    // Killed at the first step after the lock is made: create, write, close, link, unlink.
    killed.beforeEnd = [&files] { files.arm(6, FaultyFileSystem::Fault::Kill); };
    QCOMPARE(playInChild(killed).signal, SIGKILL);
    // The killed game leaves its lock file behind.
    QVERIFY(QFileInfo::exists(folder.scoreFile() + QStringLiteral(".lock")));

    // A second game, also without flock, must take over the dead game's lock and save its 7 over
    // the 5.
    const ChildGame::Outcome next = playInChild(
        {folder.path(), QStringLiteral("Marta"), 7, Ending::Exit, withoutFileLocks});

    QCOMPARE(next.failure, QString());
    QCOMPARE(next.messages, QStringList{recordMade});
    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), QByteArray("7\r\n"));
    QCOMPARE(GameFixture::bytesOf(folder.nameFile()), QByteArray("Marta\r\n"));
    // Taking over also leaves no file of the killed save behind.
    QCOMPARE(folder.entries(), (QStringList{QStringLiteral("nquarzel.txt"), QStringLiteral("quarzel.txt")}));
}

void TestRecordSafety::lockInUseLeavesTheStartAlone_data()
{
    QTest::addColumn<QByteArray>("lockFile");

    // Empty: the lock file of a game that has only just made it.
    QTest::newRow("held by a running game") << QByteArray();
    QTest::newRow("an empty file") << QByteArray("");
    QTest::newRow("a directory") << QByteArray("<directory>");
    // The contents name another host, so the start has no way to see whether that lock's owner
    // still runs.
    QTest::newRow("another computer's") << QByteArray("4242\ntavola\naltro-computer\n\n\n");
}

void TestRecordSafety::lockInUseLeavesTheStartAlone()
{
    QFETCH(QByteArray, lockFile);

    SharedFolder folder;
    folder.holdRecord("5\r\n", "Anna\r\n");
    const QString leftover = folder.scoreFile() + QStringLiteral(".tavola-tmp.Ab3dE9");
    GameFixture::write(leftover, "6\r\n");
    const QString lockPath = folder.scoreFile() + QStringLiteral(".lock");
    // The lock is taken only for the null row, and it stays held until the test ends, so the child
    // sees it in use throughout.
    QLockFile held(lockPath);
    if (lockFile.isNull())
        QVERIFY(held.tryLock(0));
    else if (lockFile == "<directory>")
        QVERIFY(QDir().mkdir(lockPath));
    else
        GameFixture::write(lockPath, lockFile);

    ChildGame child({folder.path(), QStringLiteral("Luca"), 1, Ending::Exit, {}});
    child.waitUntilReady();
    // The start is over while the lock is in use; its leftovers wait.
    QVERIFY(QFileInfo::exists(leftover));
    child.letGo();
    const ChildGame::Outcome outcome = child.outcome();

    QCOMPARE(outcome.failure, QString());
    // The start still shows the stored record.
    QCOMPARE(outcome.shownScore, QStringLiteral("5\r\n"));
    QCOMPARE(outcome.shownName, QStringLiteral("Anna\r\n"));
}

void TestRecordSafety::lockThatIsADirectoryIsNamedAtTheEnd()
{
    SharedFolder folder;
    folder.holdRecord("5\r\n", "Anna\r\n");
    const QString lockPath = folder.scoreFile() + QStringLiteral(".lock");
    // A directory takes the lock file's place, so the lock cannot be made when the game tries to
    // save.
    QVERIFY(QDir().mkdir(lockPath));

    const ChildGame::Outcome outcome = playInChild({folder.path(), QStringLiteral("Luca"), 6, Ending::Exit, {}});

    // The failure names the lock's full path, and the save leaves the record as it was.
    QCOMPARE(outcome.failure, QStringLiteral("Errore sul file «%1»: al suo posto c'è una cartella.").arg(lockPath));
    QCOMPARE(outcome.exitStatus, EXIT_FAILURE);
    QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), QByteArray("5\r\n"));
    QCOMPARE(GameFixture::bytesOf(folder.nameFile()), QByteArray("Anna\r\n"));
}

void TestRecordSafety::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");

    const QString score = QStringLiteral("quarzel.txt");
    const QString name = QStringLiteral("nquarzel.txt");
    // what chooses what is put in the record file's place; reason is the text that must end the
    // error message.
    QTest::newRow("a FIFO") << score << "fifo"
                            << "non è un file normale ma una pipe (FIFO)";
    QTest::newRow("a device") << name << "device"
                              << "non è un file normale ma un dispositivo";
    QTest::newRow("a dangling link") << score << "dangling"
                                     << "è un collegamento a un file che non esiste";
}

void TestRecordSafety::onlyRegularFilesAreRead()
{
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    const QString path = folder.filePath(file);
    const QString target = folder.filePath(QStringLiteral("altrove.txt"));
    // A FIFO is made in place of the file. A start that opened it for reading would wait for a
    // writer, so this row also shows that the start does not open it.
    if (what == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    else
        QVERIFY(QFile::link(what == QLatin1String("device") ? QStringLiteral("/dev/null") : target, path));

    const QStringList shown = GameFixture::shownAtStart(folder.path());

    // The start shows one line, naming the path and the reason, instead of a record.
    QCOMPARE(shown, QStringList{QStringLiteral("Errore sul file «%1»: %2.").arg(path, reason)});
    // Reading did not create the dangling link's target.
    QVERIFY(!QFileInfo::exists(target));
}

void TestRecordSafety::longFilesAreReadOnlyToTheBound_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");

    const qsizetype bound = FileLayer::readBound;
    // fill is one byte shorter than the bound. For the rows below, write B for the bound.
    const QByteArray fill(bound - 1, 'a');
    QTest::newRow("exactly the bound") << QByteArray(bound, 'n') << QString(bound, u'n');
    QTest::newRow("cut after the bound") << QByteArray(bound, 'n') + "ome\r\n" << QString(bound, u'n');
    // fill is B-1 bytes, and "è" takes two bytes in UTF-8, so its first byte is the last one
    // inside the bound and its second byte lies beyond. The letter is dropped and only the B-1
    // letters show.
    QTest::newRow("a letter split by the bound is left out") << fill + "è\r\n" << QString::fromLatin1(fill);
    QTest::newRow("a letter that ends at the bound stays")
        << fill.first(bound - 2) + "è\r\n"
        << QString::fromLatin1(fill.first(bound - 2)) + QStringLiteral("è");
}

void TestRecordSafety::longFilesAreReadOnlyToTheBound()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);

    GameFixture game;
    GameFixture::write(game.nameFile(), name);
    game.tavola.Form_Load();

    QCOMPARE(game.toolkit.GetLabelText(Control::lblnome), shown);
    // Reading leaves the name file's bytes untouched.
    QCOMPARE(GameFixture::bytesOf(game.nameFile()), name);
}

void TestRecordSafety::hugeScoreFileCountsItsLeadingNumber_data()
{
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("equal is no record") << 7 << QStringList{};
    QTest::newRow("one more is a record") << 8 << QStringList{recordMade};
}

void TestRecordSafety::hugeScoreFileCountsItsLeadingNumber()
{
    QFETCH(int, rightAnswers);
    QFETCH(QStringList, messages);

    GameFixture game;
    const QByteArray line("7 risposte giuste\r\n");
    QByteArray huge;
    // Whole 19-byte lines are added until the size reaches 64 MiB: 3,532,046 lines, making
    // 67,108,874 bytes.
    while (huge.size() < 64 * 1024 * 1024)
        huge += line;
    GameFixture::write(game.scoreFile(), huge);

    game.start(QStringLiteral("Luca"), problem268.factor, problem268.kind); // 10 x 26,8
    // The score label shows the file's first readBound bytes as they are.
    QCOMPARE(game.toolkit.GetLabelText(Control::lblpunti), QString::fromLatin1(huge.first(FileLayer::readBound)));
    for (int i = 0; i < rightAnswers; ++i)
        game.answer(QStringLiteral("268"));
    // Messages shown during the game are cleared, so only those of the exit are compared.
    game.toolkit.messages.clear();
    game.tavola.cmdExit_Click();

    QCOMPARE(game.toolkit.messages, messages);
    // Without a record the huge file stays as it was; a record of 8 replaces it with the three
    // bytes of the 8 and its line ending.
    QCOMPARE(QFileInfo(game.scoreFile()).size(), messages.isEmpty() ? huge.size() : qint64(3));
}

void TestRecordSafety::eachCauseHasItsOwnReason_data()
{
    addReasonRows({FolderNotWritable, ReadOnlyFile, ReadOnlyDisk, FolderCannotBeMade, FullDisk, MissingFolder,
                   FolderInFilePlace, FileInFolderPlace});
}

void TestRecordSafety::eachCauseHasItsOwnReason()
{
    QFETCH(int, cause);
    QFETCH(QString, reason);

    SharedFolder folder;
    // The base folder stays writable only by its owner. The record folder and both files are then
    // opened to others, so that a child dropped to a plain user meets only the one obstacle its
    // row sets up.
    QFile::setPermissions(folder.base.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
    const auto everyoneInFolder = everyone | QFile::ExeOwner | QFile::ExeOther;
    folder.holdRecord("1\r\n", "Old\r\n");
    QFile::setPermissions(folder.scoreFile(), everyone);
    QFile::setPermissions(folder.nameFile(), everyone);
    QFile::setPermissions(folder.path(), everyoneInFolder);
    std::function<void()> prepare;
    switch (Cause(cause)) {
    case FolderNotWritable:
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        prepare = asPlainUser;
        break;
    case ReadOnlyFile:
        QFile::setPermissions(folder.scoreFile(), QFile::ReadOwner | QFile::ReadOther);
        prepare = asPlainUser;
        break;
    case ReadOnlyDisk:
        prepare = readOnlyMount(folder.path());
        break;
    case FolderCannotBeMade:
        // The folder is removed and its parent is made read-only, so the folder cannot be made
        // again.
        QDir(folder.path()).removeRecursively();
        QFile::setPermissions(folder.base.path(),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        prepare = asPlainUser;
        break;
    case FullDisk:
        // No write can succeed, while the folder and the files are there as usual.
        prepare = fileSizeLimit(0);
        break;
    case MissingFolder:
        // Nothing is prepared here; the folder is removed only once the child is ready.
        break;
    case FolderInFilePlace:
        QFile::remove(folder.nameFile());
        QDir(folder.path()).mkdir(QStringLiteral("nquarzel.txt"));
        break;
    case FileInFolderPlace:
        QDir(folder.path()).removeRecursively();
        GameFixture::write(folder.path(), "non sono una cartella");
        break;
    }

    ChildGame child({folder.path(), QStringLiteral("Nuovo"), 2, Ending::Exit, prepare});
    child.waitUntilReady();
    // The start has already read the record by now, so the folder goes missing only for the save.
    if (Cause(cause) == MissingFolder)
        QDir(folder.path()).removeRecursively();
    child.letGo();
    const ChildGame::Outcome outcome = child.outcome();
    // Write permission is given back, so QTemporaryDir can remove the tree.
    QFile::setPermissions(folder.path(), everyoneInFolder);
    QFile::setPermissions(folder.base.path(), everyoneInFolder);
    // Status 5 comes from readOnlyMount when the namespace or the mounts could not be made.
    if (Cause(cause) == ReadOnlyDisk && outcome.exitStatus == 5)
        QSKIP("This system lets no test mount a file system of its own.");

    // Only the reason at the end of the message is compared; the path before it varies with the
    // temporary folder.
    QVERIFY2(outcome.failure.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(outcome.failure));
    QVERIFY(!outcome.messages.contains(recordMade));
    QCOMPARE(outcome.exitStatus, EXIT_FAILURE);
    // A record that is there but cannot be replaced still lets the pupil play.
    if (Cause(cause) == ReadOnlyFile || Cause(cause) == ReadOnlyDisk || Cause(cause) == FolderNotWritable) {
        QCOMPARE(outcome.shownScore, QStringLiteral("1\r\n"));
        QCOMPARE(outcome.shownName, QStringLiteral("Old\r\n"));
        QCOMPARE(GameFixture::bytesOf(folder.scoreFile()), QByteArray("1\r\n"));
        QCOMPARE(GameFixture::bytesOf(folder.nameFile()), QByteArray("Old\r\n"));
    }
}

void TestRecordSafety::firstStartSaysTheTrueReason_data()
{
    addReasonRows({FolderNotWritable, ReadOnlyDisk, FullDisk});
}

// The first start on a machine creates the record files: when it cannot, it
// says why, not that the files are missing.
void TestRecordSafety::firstStartSaysTheTrueReason()
{
    QFETCH(int, cause);
    QFETCH(QString, reason);

    SharedFolder folder;
    // The folder exists but holds no file, which is the state of a first start.
    QDir().mkpath(folder.path());
    QFile::setPermissions(folder.base.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    std::function<void()> prepare;
    switch (Cause(cause)) {
    case FolderNotWritable:
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        prepare = asPlainUser;
        break;
    case ReadOnlyDisk:
        prepare = readOnlyMount(folder.path());
        break;
    // A file-size limit does not stop an empty file from being created, so the full-disk row uses
    // a file system with no free inode.
    default:
        prepare = fullMount(folder.path());
        break;
    }

    const ChildGame::Outcome outcome = playInChild({folder.path(), QStringLiteral("Nuovo"), 0, Ending::Exit, prepare});
    // The owner gets full access back, so the temporary folder can be removed.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Status 5 comes from readOnlyMount and from fullMount alike, so both mount rows may skip.
    if (outcome.exitStatus == 5)
        QSKIP("This system lets no test mount a file system of its own.");

    QVERIFY2(outcome.failure.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(outcome.failure));
    QCOMPARE(outcome.exitStatus, EXIT_FAILURE);
}

QTEST_GUILESS_MAIN(TestRecordSafety)
#include "tst_recordsafety.moc"
