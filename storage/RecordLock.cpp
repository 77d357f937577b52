#include "storage/RecordLock.h"

#include "contracts/Failure.h"
#include "storage/FileLayer.h"
#include "storage/FileReasons.h"

#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>

using filereasons::nativePath;

namespace {

const QByteArray lockHeader = QByteArrayLiteral("tavola lock 2");
// How much of a lock file is ever read: it names one holder.
constexpr qint64 lockBound = 4096;
// How often a waiting game looks at the lock again.
constexpr qint64 pollInterval = 250;
// How long a lock file written in place is left before its holder reads it
// back: longer than a racing create on another computer takes to land.
constexpr qint64 settleTime = 1000;

// Who holds a lock, as its lock file names them.
struct Holder
{
    QByteArray token;
    QString host;
    QString space;
    qint64 pid = 0;
    QString start;

    static Holder parse(const QByteArray &content)
    {
        Holder holder;
        const QList<QByteArray> lines = content.split('\n');
        if (lines.size() < 6 || lines.at(0) != lockHeader)
            return holder;
        holder.token = lines.at(1);
        holder.host = QString::fromUtf8(lines.at(2));
        holder.space = QString::fromUtf8(lines.at(3));
        holder.pid = lines.at(4).toLongLong();
        holder.start = QString::fromUtf8(lines.at(5));
        return holder;
    }

    bool named() const { return !token.isEmpty(); }
};

QByteArray newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

} // namespace

RecordLock::RecordLock(FileSystem &system, const QString &scoreFile)
    : m_system(system), m_scoreFile(scoreFile), m_path(pathFor(scoreFile))
{
    const qint64 pid = system.processId();
    m_content = lockHeader + '\n' + newToken() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
                + system.processSpace().toUtf8() + '\n' + QByteArray::number(pid) + '\n'
                + system.processStart(pid).toUtf8() + '\n';
}

RecordLock::~RecordLock()
{
    release();
}

QString RecordLock::pathFor(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".lock");
}

bool RecordLock::tryNow()
{
    return tryFor(std::chrono::milliseconds::zero());
}

void RecordLock::acquire(std::chrono::milliseconds wait)
{
    if (!tryFor(wait))
        fail();
}

bool RecordLock::tryFor(std::chrono::milliseconds wait)
{
    const qint64 deadline = m_system.steadyNow() + wait.count();
    for (;;) {
        const Attempt result = attempt();
        if (result != Attempt::Held)
            return result == Attempt::Taken;
        if (m_system.steadyNow() >= deadline)
            return false;
        m_system.pause(pollInterval);
    }
}

RecordLock::Attempt RecordLock::attempt()
{
    m_error = 0;
    const Attempt created = create();
    if (created != Attempt::Held)
        return created;
    // Something that is no lock file never goes away by itself.
    if (m_system.isLink(m_path)) {
        m_error = ELOOP;
        return Attempt::Failed;
    }
    if (!filereasons::forKind(m_system.kindAt(m_path)).isEmpty())
        return Attempt::Failed;
    m_holder = readAt(m_path);
    if (m_holder.isNull() || !holderGone(m_holder))
        return Attempt::Held;
    return takeOver(m_holder) ? create() : Attempt::Held;
}

RecordLock::Attempt RecordLock::create()
{
    // Written whole under a name of its own, the lock file takes its name
    // with its holder already in it: a game killed on the way leaves no
    // lock that names nobody.
    const QString written = FileLayer::temporaryFor(m_path);
    if (!writeNew(written))
        return Attempt::Failed;
    const bool linked = m_system.linkNew(written, m_path);
    const int error = errno;
    m_system.remove(written);
    if (linked) {
        m_held = true;
        return Attempt::Taken;
    }
    if (error == EEXIST || !writeNew(m_path)) {
        m_error = error == EEXIST ? error : m_error;
        return m_error == EEXIST ? Attempt::Held : Attempt::Failed;
    }
    // A file system without links: the lock file is made and written in
    // place. Some network clients make a file that another computer has just
    // made anew, their exclusive create notwithstanding, and both games think
    // they made it; the one whose holder the file still names after a while
    // holds the lock.
    m_system.pause(settleTime);
    if (!readAt(m_path).startsWith(m_content)) {
        m_error = EEXIST;
        return Attempt::Held;
    }
    m_held = true;
    return Attempt::Taken;
}

bool RecordLock::writeNew(const QString &path)
{
    const int fd = m_system.createNew(path);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    qint64 written = 0;
    while (written < m_content.size()) {
        const qint64 step = m_system.write(fd, m_content.constData() + written, m_content.size() - written);
        if (step <= 0)
            break;
        written += step;
    }
    const int error = written < m_content.size() ? errno : 0;
    const bool closed = m_system.close(fd);
    if (error == 0 && closed)
        return true;
    m_error = error != 0 ? error : errno;
    m_system.remove(path);
    return false;
}

bool RecordLock::holderGone(const QByteArray &content)
{
    const Holder holder = Holder::parse(content);
    const QString space = m_system.processSpace();
    if (holder.named() && !space.isEmpty() && holder.space == space) {
        const QString start = m_system.processStart(holder.pid);
        return start.isEmpty() || (start != QLatin1String("*") && start != holder.start);
    }
    // Another computer's holder, or a lock being written: only the folder's
    // own clock tells how long the lock has stayed as it is.
    const qint64 changed = m_system.modifiedAt(m_path);
    const qint64 now = folderNow();
    return changed >= 0 && now >= 0 && now - changed >= staleAfter.count();
}

bool RecordLock::takeOver(const QByteArray &content)
{
    const QString aside = FileLayer::temporaryFor(m_path);
    // Of several games that found the lock gone, one moves it; the others
    // find nothing at its name.
    if (!m_system.replace(m_path, aside))
        return false;
    const QByteArray moved = readAt(aside);
    if (moved == content) {
        m_system.remove(aside);
        return true;
    }
    // Another game took the lock between the look and the move: what moved
    // is its live lock, and it goes back. Should a third game have made a
    // lock meanwhile, one of the two finds another token when it confirms,
    // and never commits.
    if (m_system.kindAt(m_path) != FileSystem::Kind::Missing || !m_system.replace(aside, m_path))
        m_system.remove(aside);
    return false;
}

QByteArray RecordLock::readAt(const QString &path)
{
    const int fd = m_system.openForReading(path, false);
    if (fd < 0)
        return {};
    QByteArray content(lockBound, Qt::Uninitialized);
    qint64 done = 0;
    while (done < lockBound) {
        const qint64 step = m_system.read(fd, content.data() + done, lockBound - done);
        if (step <= 0)
            break;
        done += step;
    }
    m_system.close(fd);
    content.truncate(done);
    return content.isNull() ? QByteArray("") : content;
}

qint64 RecordLock::folderNow()
{
    const QString probe = FileLayer::temporaryFor(m_path);
    const int fd = m_system.createNew(probe);
    if (fd < 0)
        return -1;
    m_system.close(fd);
    const qint64 now = m_system.modifiedAt(probe);
    m_system.remove(probe);
    return now;
}

void RecordLock::confirm()
{
    if (!stillNamesThisGame()) {
        m_held = false;
        throw Failure::file(nativePath(m_scoreFile),
                            QStringLiteral("il salvataggio è rimasto fermo più di %1 secondi e un'altra partita "
                                           "lo ha dato per interrotto: il record non è stato registrato")
                                .arg(staleAfter.count() / 1000));
    }
    // Adding to the file has the folder's computer give it a new time.
    const int fd = m_system.openForAppending(m_path);
    const bool changed = fd >= 0 && m_system.write(fd, "+\n", 2) == 2;
    const int error = errno;
    if (fd < 0 || !m_system.close(fd) || !changed)
        throw filereasons::failure(m_system, m_scoreFile, m_path, changed ? errno : error);
}

bool RecordLock::stillNamesThisGame()
{
    // Read on a descriptor of its own: some network file systems read an
    // appending descriptor from its end. A network client may for a moment
    // find no file where one is: the lock counts as another game's only when
    // a second look, a while later, finds it so too.
    if (readAt(m_path).startsWith(m_content))
        return true;
    m_system.pause(settleTime);
    return readAt(m_path).startsWith(m_content);
}

void RecordLock::release()
{
    if (!std::exchange(m_held, false))
        return;
    if (readAt(m_path).startsWith(m_content))
        m_system.remove(m_path);
}

void RecordLock::fail()
{
    const QString notALockFile = m_system.isLink(m_path)
                                     ? QStringLiteral("è un collegamento simbolico, non un file di blocco")
                                     : filereasons::forKind(m_system.kindAt(m_path));
    if (!notALockFile.isEmpty())
        throw Failure::file(nativePath(m_path), notALockFile);
    if (m_error == EEXIST) {
        const Holder holder = Holder::parse(m_holder);
        if (!holder.named())
            throw Failure::file(nativePath(m_scoreFile),
                                QStringLiteral("un'altra partita sta salvando il record e non ha finito"));
        if (holder.space == m_system.processSpace())
            throw Failure::file(nativePath(m_scoreFile),
                                QStringLiteral("un'altra partita (processo %1 su questo computer) sta salvando il "
                                               "record e non ha finito")
                                    .arg(holder.pid));
        throw Failure::file(nativePath(m_scoreFile),
                            QStringLiteral("un'altra partita, sul computer %1, sta salvando il record e non ha "
                                           "finito; se quel computer è stato spento, il blocco si libera da solo "
                                           "dopo %2 secondi")
                                .arg(holder.host)
                                .arg(staleAfter.count() / 1000));
    }
    throw filereasons::failure(m_system, m_scoreFile, m_path, m_error);
}
