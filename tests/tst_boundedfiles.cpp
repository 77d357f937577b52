#include "StallingFileSystem.h"
#include "storage/BoundedFileSystem.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

class TestBoundedFiles : public QObject
{
    Q_OBJECT

private slots:
    void answersAndErrorsPassThrough();
    void callOutlastingTheBoundFailsAndHoldsBackTheNext();
    void fileMadeTooLateIsTakenAway();
    void ownerMayGoWhileACallIsOut();
};

namespace {

// A bound that no call on a local disk reaches, however loaded the machine.
constexpr qint64 generousBound = 60'000;
// A bound for calls that cannot be answered in time.
constexpr qint64 shortBound = 20;

// Writes the bytes into a new file at the path through the file system.
void writeNew(FileSystem &files, const QString &path, const QByteArray &bytes)
{
    const int fd = files.createNew(path);
    QVERIFY(fd >= 0);
    QCOMPARE(files.write(fd, bytes.constData(), bytes.size()), bytes.size());
    QVERIFY(files.close(fd));
}

// A record folder on a file server that may stop answering, reached through
// the bounded calls.
struct SilentServer
{
    // The server answers again, and its last call is back, before anything
    // that call uses is gone.
    ~SilentServer()
    {
        server.thaw();
        server.waitUntilAnswered();
        answersAgain();
    }
    // Waits until the bounded calls reach the server again.
    void answersAgain()
    {
        while (files.kindAt(folder.path()) != FileSystem::Kind::Folder)
            QTest::qWait(1);
    }

    QTemporaryDir folder;
    StallingFileSystem server;
    BoundedFileSystem files{server, shortBound};
};

} // namespace

// On a file server that answers, every call gives what the system's own
// call gives, its error included.
void TestBoundedFiles::answersAndErrorsPassThrough()
{
    QTemporaryDir folder;
    BoundedFileSystem files(FileSystem::native(), generousBound);
    const QString path = folder.filePath(QStringLiteral("quarzel.txt"));

    writeNew(files, path, "12\r\n");
    QCOMPARE(files.kindAt(path), FileSystem::Kind::Regular);
    QCOMPARE(files.fileNames(folder.path()), QStringList{QStringLiteral("quarzel.txt")});
    QCOMPARE(files.createNew(path), -1);
    QCOMPARE(errno, EEXIST);
    QCOMPARE(files.kindAt(folder.filePath(QStringLiteral("nessuno"))), FileSystem::Kind::Missing);
    QCOMPARE(errno, ENOENT);

    const int fd = files.openForReading(path);
    QVERIFY(fd >= 0);
    char bytes[8] = {};
    QCOMPARE(files.read(fd, bytes, sizeof bytes), 4);
    QCOMPARE(QByteArray(bytes, 4), QByteArray("12\r\n"));
    QVERIFY(files.close(fd));
}

// A call that the server does not answer fails after the bound with
// ETIMEDOUT; until it returns, the next call fails at once, sending nothing
// to the server; a late answer writes nothing into the caller's memory.
void TestBoundedFiles::callOutlastingTheBoundFailsAndHoldsBackTheNext()
{
    SilentServer lab;
    const QString path = lab.folder.filePath(QStringLiteral("quarzel.txt"));
    writeNew(FileSystem::native(), path, "12\r\n");
    const int fd = FileSystem::native().openForReading(path);
    QVERIFY(fd >= 0);

    lab.server.stall();
    std::optional<QByteArray> bytes(QByteArray(8, '-'));
    QCOMPARE(lab.files.read(fd, bytes->data(), bytes->size()), -1);
    QCOMPARE(errno, ETIMEDOUT);
    QCOMPARE(lab.files.kindAt(path), FileSystem::Kind::Missing);
    QCOMPARE(errno, ETIMEDOUT);
    QCOMPARE(lab.files.createNew(path + QStringLiteral(".lock")), -1);
    QCOMPARE(errno, ETIMEDOUT);
    QCOMPARE(lab.server.stalledCalls(), 1);

    // The caller's buffer is gone before the server answers.
    bytes.reset();
    lab.server.thaw();
    lab.answersAgain();
    QCOMPARE(lab.server.stalledCalls(), 1);
    QCOMPARE(FileSystem::native().kindAt(path + QStringLiteral(".lock")), FileSystem::Kind::Missing);
    FileSystem::native().close(fd);
}

// A file that the server makes after the caller gave up on it, as a lock
// file of a save already reported as failed, does not stay.
void TestBoundedFiles::fileMadeTooLateIsTakenAway()
{
    SilentServer lab;
    const QString lock = lab.folder.filePath(QStringLiteral("quarzel.txt.lock"));

    lab.server.stall();
    QCOMPARE(lab.files.createNew(lock), -1);
    QCOMPARE(errno, ETIMEDOUT);
    lab.server.thaw();
    lab.answersAgain();
    QCOMPARE(FileSystem::native().kindAt(lock), FileSystem::Kind::Missing);
}

// The file system may be destroyed, as at the end of the game, while a call
// is still out; the call ends later on its own.
void TestBoundedFiles::ownerMayGoWhileACallIsOut()
{
    QTemporaryDir folder;
    StallingFileSystem server;
    {
        BoundedFileSystem files(server, shortBound);
        server.stall();
        QCOMPARE(files.makeFolder(folder.filePath(QStringLiteral("tavola"))), false);
        QCOMPARE(errno, ETIMEDOUT);
    }
    server.thaw();
    server.waitUntilAnswered();
    QCOMPARE(FileSystem::native().kindAt(folder.filePath(QStringLiteral("tavola"))), FileSystem::Kind::Folder);
}

QTEST_GUILESS_MAIN(TestBoundedFiles)
#include "tst_boundedfiles.moc"
