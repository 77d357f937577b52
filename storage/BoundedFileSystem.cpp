#include "storage/BoundedFileSystem.h"

#include <QByteArray>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

// The thread that makes the calls, one at a time. It outlives its owner
// while a call is out, and ends once that call returns.
class BoundedFileSystem::Worker
{
public:
    static std::shared_ptr<Worker> start()
    {
        auto worker = std::make_shared<Worker>();
        // A thread of Qt's own: Qt keeps data of its own for every thread
        // that uses it, and sets it up and takes it down with a QThread.
        worker->m_thread = QThread::create([worker] { worker->serve(); });
        worker->m_thread->start();
        return worker;
    }

    // Hands the call to the thread and waits for it at most the bound;
    // gives the call's errno, or nothing when it is not back in time or an
    // earlier call is still out. A call given up on is undone, once it
    // returns, as undo says.
    std::optional<int> call(std::function<void()> work, qint64 boundMilliseconds, std::function<void()> undo)
    {
        std::unique_lock lock(m_mutex);
        if (m_pending)
            return std::nullopt;
        auto pending = std::make_shared<Pending>();
        pending->work = std::move(work);
        pending->undo = std::move(undo);
        m_pending = pending;
        m_wake.notify_one();
        if (!m_returned.wait_for(lock, std::chrono::milliseconds(boundMilliseconds),
                                 [&pending] { return pending->done; })) {
            pending->givenUp = true;
            return std::nullopt;
        }
        return pending->error;
    }

    // Ends the thread: now when it is idle, after its call otherwise.
    void stop()
    {
        bool idle = false;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            idle = !m_pending;
            m_wake.notify_one();
        }
        if (idle) {
            m_thread->wait();
            delete m_thread;
        } else {
            QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        }
    }

private:
    // A call and what came of it, shared by the caller and the thread.
    struct Pending
    {
        std::function<void()> work;
        std::function<void()> undo;
        bool done = false;
        bool givenUp = false;
        int error = 0;
    };

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || m_pending; });
            if (!m_pending)
                return;
            const std::shared_ptr<Pending> pending = m_pending;
            lock.unlock();
            pending->work();
            const int error = errno;
            lock.lock();
            pending->error = error;
            pending->done = true;
            m_returned.notify_all();
            if (pending->givenUp && pending->undo) {
                lock.unlock();
                pending->undo();
                lock.lock();
            }
            m_pending.reset();
        }
    }

    QThread *m_thread = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_returned;
    // The call being made; set until it returns.
    std::shared_ptr<Pending> m_pending;
    bool m_stopping = false;
};

BoundedFileSystem::BoundedFileSystem(FileSystem &inner, qint64 boundMilliseconds)
    : m_inner(inner), m_bound(boundMilliseconds), m_worker(Worker::start())
{
}

BoundedFileSystem::~BoundedFileSystem()
{
    m_worker->stop();
}

bool BoundedFileSystem::run(std::function<void()> call, std::function<void()> undo)
{
    const std::optional<int> error = m_worker->call(std::move(call), m_bound, std::move(undo));
    errno = error.value_or(ETIMEDOUT);
    return error.has_value();
}

template <typename Result>
Result BoundedFileSystem::bounded(Result failed, std::function<Result()> call, std::function<void(const Result &)> undo)
{
    // The thread may still write the result after the caller gave up on it.
    auto result = std::make_shared<Result>(failed);
    std::function<void()> undoResult;
    if (undo)
        undoResult = [result, undo = std::move(undo)] { undo(*result); };
    if (!run([result, call = std::move(call)] { *result = call(); }, std::move(undoResult)))
        return failed;
    return *result;
}

std::function<void(const int &)> BoundedFileSystem::closing()
{
    return [&inner = m_inner](const int &fd) {
        if (fd >= 0)
            inner.close(fd);
    };
}

FileSystem::Kind BoundedFileSystem::kindAt(const QString &path)
{
    return bounded<Kind>(Kind::Missing, [&inner = m_inner, path] { return inner.kindAt(path); });
}

FileSystem::Kind BoundedFileSystem::kindOf(int fd)
{
    return bounded<Kind>(Kind::Missing, [&inner = m_inner, fd] { return inner.kindOf(fd); });
}

int BoundedFileSystem::openForReading(const QString &path, bool followLinks)
{
    return bounded<int>(
        -1, [&inner = m_inner, path, followLinks] { return inner.openForReading(path, followLinks); }, closing());
}

int BoundedFileSystem::openForAppending(const QString &path)
{
    return bounded<int>(
        -1, [&inner = m_inner, path] { return inner.openForAppending(path); }, closing());
}

bool BoundedFileSystem::isLink(const QString &path)
{
    return bounded<bool>(false, [&inner = m_inner, path] { return inner.isLink(path); });
}

qint64 BoundedFileSystem::modifiedAt(const QString &path)
{
    return bounded<qint64>(-1, [&inner = m_inner, path] { return inner.modifiedAt(path); });
}

int BoundedFileSystem::createNew(const QString &path)
{
    // A file made after the caller gave up on it is taken away again.
    return bounded<int>(
        -1, [&inner = m_inner, path] { return inner.createNew(path); },
        [&inner = m_inner, path](const int &fd) {
            if (fd >= 0 && inner.close(fd))
                inner.remove(path);
        });
}

void BoundedFileSystem::copyPermissions(int fd, const QString &path)
{
    run([&inner = m_inner, fd, path] { inner.copyPermissions(fd, path); });
}

qint64 BoundedFileSystem::size(int fd)
{
    return bounded<qint64>(-1, [&inner = m_inner, fd] { return inner.size(fd); });
}

qint64 BoundedFileSystem::read(int fd, char *data, qint64 count)
{
    // Read into a buffer of the call's own: the caller's may be gone by the
    // time a late call returns.
    auto buffer = std::make_shared<QByteArray>(count, Qt::Uninitialized);
    const qint64 got = bounded<qint64>(
        -1, [&inner = m_inner, fd, buffer] { return inner.read(fd, buffer->data(), buffer->size()); });
    if (got > 0)
        std::memcpy(data, buffer->constData(), got);
    return got;
}

qint64 BoundedFileSystem::write(int fd, const char *data, qint64 count)
{
    const QByteArray bytes(data, count);
    return bounded<qint64>(-1,
                           [&inner = m_inner, fd, bytes] { return inner.write(fd, bytes.constData(), bytes.size()); });
}

bool BoundedFileSystem::sync(int fd)
{
    return bounded<bool>(false, [&inner = m_inner, fd] { return inner.sync(fd); });
}

bool BoundedFileSystem::close(int fd)
{
    return bounded<bool>(false, [&inner = m_inner, fd] { return inner.close(fd); });
}

bool BoundedFileSystem::replace(const QString &from, const QString &to)
{
    return bounded<bool>(false, [&inner = m_inner, from, to] { return inner.replace(from, to); });
}

bool BoundedFileSystem::linkNew(const QString &from, const QString &to)
{
    return bounded<bool>(false, [&inner = m_inner, from, to] { return inner.linkNew(from, to); });
}

bool BoundedFileSystem::syncFolder(const QString &folder)
{
    return bounded<bool>(false, [&inner = m_inner, folder] { return inner.syncFolder(folder); });
}

bool BoundedFileSystem::remove(const QString &path)
{
    return bounded<bool>(false, [&inner = m_inner, path] { return inner.remove(path); });
}

bool BoundedFileSystem::makeFolder(const QString &path)
{
    return bounded<bool>(false, [&inner = m_inner, path] { return inner.makeFolder(path); });
}

QStringList BoundedFileSystem::fileNames(const QString &folder)
{
    return bounded<QStringList>({}, [&inner = m_inner, folder] { return inner.fileNames(folder); });
}

int BoundedFileSystem::whyNotWritable(const QString &path)
{
    return bounded<int>(0, [&inner = m_inner, path] { return inner.whyNotWritable(path); });
}

QString BoundedFileSystem::processSpace()
{
    return m_inner.processSpace();
}

qint64 BoundedFileSystem::processId()
{
    return m_inner.processId();
}

QString BoundedFileSystem::processStart(qint64 pid)
{
    return m_inner.processStart(pid);
}

qint64 BoundedFileSystem::steadyNow()
{
    return m_inner.steadyNow();
}

void BoundedFileSystem::pause(qint64 milliseconds)
{
    m_inner.pause(milliseconds);
}
