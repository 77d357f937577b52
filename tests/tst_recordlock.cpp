/*
 * Tests RecordLock, the lock that guards a score file, using LabComputer as the FileSystem it
 * calls. Files are real, in a temporary folder, but their change times come from a FileServer
 * clock, processes come from a map, and the steady clock moves only when pause is called. Several
 * LabComputers on one FileServer play computers that share the folder. Hooks on replace and pause,
 * and injected errors on create and read, let a test run another computer's step at an exact point
 * inside acquire, tryNow or confirm. Failures arrive as Failure exceptions, and failureOf turns
 * them into message text for comparison.
 */
#include "contracts/Failure.h"
#include "storage/RecordLock.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>

using namespace std::chrono_literals;

// The record lock's rules, for holders on this computer and on others that
// share the folder, with the clocks and the processes played by a fake.
class TestRecordLock : public QObject
{
    Q_OBJECT

private slots:
    void liveHolderKeepsItsLock_data();
    void liveHolderKeepsItsLock();
    void goneHolderIsTakenOver_data();
    void goneHolderIsTakenOver();
    void oneOfTwoTakersGetsAStaleLock_data();
    void oneOfTwoTakersGetsAStaleLock();
    void holderWhoseLockWasTakenNeverCommits();
    void holderLookingAgainKeepsItsLock();
    void lockWrittenInPlaceIsReadBack_data();
    void lockWrittenInPlaceIsReadBack();
    void eachLockFailureHasItsOwnReason_data();
    void eachLockFailureHasItsOwnReason();
};

namespace {

// The computer that keeps the shared folder: its clock, and the time each of
// its files last changed.
struct FileServer
{
    // Separate from each computer's localClock; both move together only in pause, so a test can
    // move the server alone.
    qint64 clock = 1'800'000'000'000; // far from any computer's own clock
    // Maps a path to the server time of its last change; it is set by create, write, replace, link
    // and leaveLock.
    std::map<QString, qint64> changed;
};

// One computer's view of the shared folder: the real files, with the
// server's times, this computer's processes and its own steady clock.
class LabComputer : public FileSystem
{
public:
    // Each computer starts with its own process running, with start "100", the start that lockOf
    // rows use for a live holder.
    LabComputer(FileServer &server, QString space, qint64 pid) : m_server(server), m_space(std::move(space)), m_pid(pid)
    {
        running[pid] = QStringLiteral("100");
    }

    // Maps a process id to its start text; an id missing here reads as a process that is not
    // running.
    std::map<qint64, QString> running;
    // Starts at 5000, so a test measures the time spent waiting as localClock - 5000.
    qint64 localClock = 5000;
    // Runs once, just before or just after the next move of the path.
    QString movedPath;
    std::function<void()> beforeMove;
    std::function<void()> afterMove;
    // Fails the next exclusive create with this error.
    int createError = 0;
    // A network client without links, whose exclusive create may make anew a
    // file another computer has just made.
    bool withoutLinks = false;
    // Fails this many next opens for reading with ENOENT, as a client that
    // briefly finds no file where one is.
    int missingReads = 0;
    // Runs once, while this computer pauses: another computer's step.
    std::function<void()> duringPause;

    // std::exchange clears the injected error, so only the next create fails; a successful create
    // records the descriptor's path so that later writes stamp the right file.
    int createNew(const QString &path) override
    {
        if (createError != 0) {
            errno = std::exchange(createError, 0);
            return -1;
        }
        const int fd = FileSystem::createNew(path);
        if (fd >= 0) {
            m_server.changed[path] = m_server.clock;
            m_paths[fd] = path;
        }
        return fd;
    }
    int openForReading(const QString &path, bool followLinks) override
    {
        if (missingReads > 0) {
            --missingReads;
            errno = ENOENT;
            return -1;
        }
        return FileSystem::openForReading(path, followLinks);
    }
    int openForAppending(const QString &path) override
    {
        const int fd = FileSystem::openForAppending(path);
        if (fd >= 0)
            m_paths[fd] = path;
        return fd;
    }
    // Stamps the file with the server's time before writing, looked up through the path saved when
    // the descriptor was opened.
    qint64 write(int fd, const char *data, qint64 count) override
    {
        m_server.changed[m_paths[fd]] = m_server.clock;
        return FileSystem::write(fd, data, count);
    }
    // Each hook is taken out with std::exchange before it is called, so it runs only once, even if
    // it calls back into this computer; the change time moves to the new name.
    bool replace(const QString &from, const QString &to) override
    {
        const bool watched = from == movedPath;
        if (watched && beforeMove)
            std::exchange(beforeMove, {})();
        const bool moved = FileSystem::replace(from, to);
        if (moved)
            m_server.changed[to] = m_server.changed[from];
        if (watched && afterMove)
            std::exchange(afterMove, {})();
        return moved;
    }
    // EPERM stands for a client that cannot make links, so RecordLock must write its lock in
    // place.
    bool linkNew(const QString &from, const QString &to) override
    {
        if (withoutLinks) {
            errno = EPERM;
            return false;
        }
        const bool linked = FileSystem::linkNew(from, to);
        if (linked)
            m_server.changed[to] = m_server.changed[from];
        return linked;
    }
    // Returns -1 for a missing file and for a file the server never stamped.
    qint64 modifiedAt(const QString &path) override
    {
        return QFile::exists(path) && m_server.changed.contains(path) ? m_server.changed[path] : -1;
    }
    QString processSpace() override { return m_space; }
    qint64 processId() override { return m_pid; }
    QString processStart(qint64 pid) override { return running.contains(pid) ? running[pid] : QString(); }
    qint64 steadyNow() override { return localClock; }
    // Both clocks move first, so duringPause runs as if another computer acted in the middle of
    // the wait.
    void pause(qint64 milliseconds) override
    {
        localClock += milliseconds;
        m_server.clock += milliseconds;
        if (duringPause)
            std::exchange(duringPause, {})();
    }

private:
    FileServer &m_server;
    QString m_space;
    qint64 m_pid;
    std::map<int, QString> m_paths;
};

// Process spaces are compared as plain strings; the two differ, as for two separate computers.
const QString thisSpace = QStringLiteral("boot-a/pid:[4026531836]");
const QString otherSpace = QStringLiteral("boot-b/pid:[4026532001]");

// A shared folder, a score file's lock in it, and the server.
struct LabFolder
{
    QTemporaryDir dir;
    FileServer server;

    QString scoreFile() const { return dir.filePath(QStringLiteral("quarzel.txt")); }
    QString lockFile() const { return RecordLock::pathFor(scoreFile()); }
    // Hidden files are listed too, so any leftover temporary file beside the lock makes the
    // comparison fail.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Leaves a lock file as its holder wrote it, the given time ago.
    void leaveLock(const QByteArray &content, qint64 age)
    {
        QFile file(lockFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The age is counted back from the server clock, not from the computer's local one.
        server.changed[lockFile()] = server.clock - age;
    }
    QByteArray lockContent() const
    {
        QFile file(lockFile());
        // Gives "<missing>" when the file can't be opened, so a missing lock fails any content
        // comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

QByteArray lockOf(const QString &host, const QString &space, qint64 pid, const QString &start)
{
    // The lock's lines are a fixed header, a fixed second line, then host, process space, process
    // id and process start, each ending in a newline.
    return "tavola lock 2\n0123456789abcdef0123456789abcdef\n" + host.toUtf8() + '\n' + space.toUtf8() + '\n'
           + QByteArray::number(pid) + '\n' + start.toUtf8() + '\n';
}

// Returns an empty string when the step throws nothing; any exception other than Failure passes
// through.
QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Failure &failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

} // namespace

void TestRecordLock::liveHolderKeepsItsLock_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("space");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("reason");

    const QString host = QSysInfo::machineHostName();
    QTest::newRow("a game running on this computer")
        << host << thisSpace << qint64(4242)
        << QStringLiteral("un'altra partita (processo 4242 su questo computer) sta salvando il record");
    QTest::newRow("another computer") << QStringLiteral("aula-2") << otherSpace << qint64(4242)
                                      << QStringLiteral("un'altra partita, sul computer aula-2, sta salvando");
    // Cloned from one image: the same host name, and a process id that here
    // is this very game's, or nobody's.
    QTest::newRow("a clone, with this game's own id")
        << host << otherSpace << qint64(77) << QStringLiteral("un'altra partita, sul computer %1").arg(host);
    QTest::newRow("a clone, with an id unused here")
        << host << otherSpace << qint64(999) << QStringLiteral("un'altra partita, sul computer %1").arg(host);
}

void TestRecordLock::liveHolderKeepsItsLock()
{
    QFETCH(QString, host);
    QFETCH(QString, space);
    QFETCH(qint64, pid);
    QFETCH(QString, reason);

    LabFolder folder;
    LabComputer computer(folder.server, thisSpace, 77);
    // Process 4242 is running here with start "100", so the first row's holder is alive.
    computer.running[4242] = QStringLiteral("100");
    const QByteArray held = lockOf(host, space, pid, QStringLiteral("100"));
    folder.leaveLock(held, 0);
    RecordLock lock(computer, folder.scoreFile());

    // The holder stays alive, so acquire waits out the whole bound: exactly 10000 ms of local
    // clock, with the lock file left untouched.
    const QString failure = failureOf([&] { lock.acquire(10s); });

    QVERIFY2(failure.contains(reason), qPrintable(failure));
    QCOMPARE(computer.localClock, 5000 + 10000);
    QCOMPARE(folder.lockContent(), held);
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("quarzel.txt.lock")});
}

void TestRecordLock::goneHolderIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("lockFile");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<qint64>("waited");

    const QString host = QSysInfo::machineHostName();
    // Process 4243 is not in the running map, so its lock is taken at once.
    QTest::newRow("this computer, the game has ended")
        << lockOf(host, thisSpace, 4243, QStringLiteral("100")) << qint64(0) << qint64(0);
    // Process 4242 runs, but with start "100" rather than the locked "99", so its id now belongs
    // to another process and the lock is taken.
    QTest::newRow("this computer, its id now another process's")
        << lockOf(host, thisSpace, 4242, QStringLiteral("99")) << qint64(0) << qint64(0);
    // Locks from another computer are judged by their age on the server: a 40 s old lock and a 30
    // s old empty one are taken at once, while a 25 s old one is taken after 5000 ms of waiting,
    // when its age has reached 30 s.
    QTest::newRow("another computer, switched off 40 s ago")
        << lockOf(QStringLiteral("aula-2"), otherSpace, 5, QStringLiteral("100")) << qint64(40000) << qint64(0);
    QTest::newRow("another computer, switched off 25 s ago")
        << lockOf(QStringLiteral("aula-2"), otherSpace, 5, QStringLiteral("100")) << qint64(25000) << qint64(5000);
    QTest::newRow("a game killed while it wrote its lock") << QByteArray() << qint64(30000) << qint64(0);
}

void TestRecordLock::goneHolderIsTakenOver()
{
    QFETCH(QByteArray, lockFile);
    QFETCH(qint64, age);
    QFETCH(qint64, waited);

    LabFolder folder;
    LabComputer computer(folder.server, thisSpace, 77);
    computer.running[4242] = QStringLiteral("100");
    folder.leaveLock(lockFile, age);
    RecordLock lock(computer, folder.scoreFile());

    QCOMPARE(failureOf([&] { lock.acquire(10s); }), QString());

    QCOMPARE(computer.localClock - 5000, waited);
    // The lock now names pid 77 with start "100", this computer's own process.
    QVERIFY(folder.lockContent().contains("\n77\n100\n"));
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("quarzel.txt.lock")});
    // A lock that was just taken is confirmed without failure.
    QCOMPARE(failureOf([&] { lock.confirm(); }), QString());
}

void TestRecordLock::oneOfTwoTakersGetsAStaleLock_data()
{
    QTest::addColumn<bool>("secondBeforeTheMove");

    QTest::newRow("the second takes it before the first moves it") << true;
    QTest::newRow("the second comes just after the first moved it") << false;
}

void TestRecordLock::oneOfTwoTakersGetsAStaleLock()
{
    QFETCH(bool, secondBeforeTheMove);

    LabFolder folder;
    // A lock left 40 s ago by a third computer, so both takers find it stale; both takers have pid
    // 77 but different process spaces.
    folder.leaveLock(lockOf(QStringLiteral("aula-2"), otherSpace, 5, QStringLiteral("100")), 40000);
    LabComputer first(folder.server, thisSpace, 77);
    LabComputer second(folder.server, QStringLiteral("boot-c/pid:[4026532002]"), 77);
    RecordLock firstLock(first, folder.scoreFile());
    RecordLock secondLock(second, folder.scoreFile());
    bool secondTook = false;
    first.movedPath = folder.lockFile();
    (secondBeforeTheMove ? first.beforeMove : first.afterMove) = [&] { secondTook = secondLock.tryNow(); };

    const bool firstTook = firstLock.tryNow();

    // In both timings only the second computer holds the lock, and the folder ends with the lock
    // file alone.
    QVERIFY(secondTook);
    QVERIFY(!firstTook);
    QCOMPARE(failureOf([&] { secondLock.confirm(); }), QString());
    QVERIFY(folder.lockContent().contains("boot-c"));
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("quarzel.txt.lock")});
}

void TestRecordLock::holderWhoseLockWasTakenNeverCommits()
{
    LabFolder folder;
    LabComputer stalled(folder.server, thisSpace, 77);
    LabComputer other(folder.server, otherSpace, 77);
    RecordLock stalledLock(stalled, folder.scoreFile());
    QVERIFY(stalledLock.tryNow());
    // The first save stops longer than the bound, say on a frozen disk.
    folder.server.clock += RecordLock::staleAfter.count();
    RecordLock otherLock(other, folder.scoreFile());
    QVERIFY(otherLock.tryNow());

    // The stalled holder finds at confirm that its lock has been taken, so it fails with this
    // reason.
    const QString failure = failureOf([&] { stalledLock.confirm(); });

    QVERIFY2(failure.contains(QStringLiteral("un'altra partita lo ha dato per interrotto")), qPrintable(failure));
    QCOMPARE(failureOf([&] { otherLock.confirm(); }), QString());
    QVERIFY(folder.lockContent().contains(otherSpace.toUtf8()));
}

void TestRecordLock::holderLookingAgainKeepsItsLock()
{
    LabFolder folder;
    LabComputer computer(folder.server, thisSpace, 77);
    RecordLock lock(computer, folder.scoreFile());
    QVERIFY(lock.tryNow());
    // The next read reports ENOENT, so confirm must look again instead of taking the lock as lost.
    computer.missingReads = 1;

    QCOMPARE(failureOf([&] { lock.confirm(); }), QString());
    // After confirm, the lock ends with a "+" line following the process start.
    QVERIFY(folder.lockContent().contains("\n77\n100\n+\n"));
}

void TestRecordLock::lockWrittenInPlaceIsReadBack_data()
{
    QTest::addColumn<bool>("otherMadeItMeanwhile");

    QTest::newRow("nobody else") << false;
    QTest::newRow("another computer made it anew meanwhile") << true;
}

void TestRecordLock::lockWrittenInPlaceIsReadBack()
{
    QFETCH(bool, otherMadeItMeanwhile);

    LabFolder folder;
    LabComputer computer(folder.server, thisSpace, 77);
    // Without links the lock is written in place; then, after a pause, it is read back to see who
    // holds it.
    computer.withoutLinks = true;
    const QByteArray other = lockOf(QStringLiteral("aula-2"), otherSpace, 5, QStringLiteral("100"));
    // The other computer's lock is left during that pause, so the read-back finds another holder
    // and tryNow reports failure.
    if (otherMadeItMeanwhile)
        computer.duringPause = [&] { folder.leaveLock(other, 0); };
    RecordLock lock(computer, folder.scoreFile());

    const bool took = lock.tryNow();

    QCOMPARE(took, !otherMadeItMeanwhile);
    if (otherMadeItMeanwhile)
        QCOMPARE(folder.lockContent(), other);
    else
        QVERIFY(folder.lockContent().contains("\n77\n100\n"));
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("quarzel.txt.lock")});
}

void TestRecordLock::eachLockFailureHasItsOwnReason_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    // Each errno maps to its own reason; an error with no reason of its own, such as EMFILE, is
    // reported as an unexpected error with its number.
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("il disco è pieno");
    QTest::newRow("disk fault") << EIO << QStringLiteral("il disco non riesce a leggere o a scrivere");
    QTest::newRow("no more open files") << EMFILE << QStringLiteral("errore imprevisto del sistema (%1)").arg(EMFILE);
#ifndef Q_OS_WIN
    QTest::newRow("a link in the lock's place") << ELOOP << QStringLiteral("è un collegamento simbolico");
#endif
}

void TestRecordLock::eachLockFailureHasItsOwnReason()
{
    QFETCH(int, error);
    QFETCH(QString, reason);

    LabFolder folder;
    LabComputer computer(folder.server, thisSpace, 77);
    // ELOOP is made real by a symbolic link to a missing path at the lock's place; the other
    // errors are injected into the next create.
    if (error == ELOOP)
        QVERIFY(QFile::link(folder.dir.filePath(QStringLiteral("altrove")), folder.lockFile()));
    else
        computer.createError = error;
    RecordLock lock(computer, folder.scoreFile());

    const QString failure = failureOf([&] { lock.acquire(10s); });

    // The reason must follow ": " in the message, after whatever text comes before it.
    QVERIFY2(failure.contains(QStringLiteral(": ") + reason), qPrintable(failure));
}

QTEST_GUILESS_MAIN(TestRecordLock)
#include "tst_recordlock.moc"
