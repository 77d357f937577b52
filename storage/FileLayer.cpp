/*
 * Keeps the files the record store opens, each an OpenFile owned in a map under its small number,
 * with every call made through a FileSystem. Output goes to a temporary file beside the path.
 * Closing it syncs it and puts it on the written list, where it stays until a caller takes it or
 * discardWritten removes it; the destructor also runs discardWritten. Any failure closes the
 * descriptor and removes the temporary before throwing.
 */
#include "storage/FileLayer.h"

#include "contracts/Failure.h"
#include "storage/BusyRetry.h"
#include "storage/FileReasons.h"
#include "storage/RecordText.h"

#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <utility>

using namespace filereasons;

namespace {

// What a temporary file's name adds to the name of the file it replaces:
// no copy that a person makes is named so.
const QString temporaryMark = QStringLiteral(".tavola-tmp.");

// Fails unless the path holds a regular file or nothing.
void requireRegularOrMissing(FileSystem &system, const QString &path)
{
    // forKind gives no reason for a regular file or for nothing there, so only other kinds, such
    // as a folder or a pipe, throw.
    const QString reason = forKind(system.kindAt(path));
    if (!reason.isEmpty())
        throw Failure::file(nativePath(path), reason);
}

bool writeAll(FileSystem &system, int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // A write that moves no bytes counts as a failure, so the loop cannot spin; a short write
        // moves on by what it wrote.
        const qint64 written = system.write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// How many letters and digits end a temporary file's name.
constexpr qsizetype temporaryLetters = 6;

bool isLetterOrDigit(QChar c)
{
    // Only ASCII letters and digits, the set temporaryFor draws from, can end a name of this
    // layer's.
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

} // namespace

QString FileLayer::temporaryFor(const QString &path)
{
    // The system's source: processes forked from one another share the
    // state of any other, and would draw the same names.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = path + temporaryMark;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return name;
}

QString FileLayer::targetOfTemporary(const QString &fileName)
{
    // For "record.txt.tavola-tmp.Ab3xY9", 28 characters long, markAt is 28 - 6 - 12 = 10, giving
    // "record.txt"; below 1 there is no target name before the mark.
    const qsizetype markAt = fileName.size() - temporaryLetters - temporaryMark.size();
    if (markAt < 1 || QStringView(fileName).sliced(markAt, temporaryMark.size()) != temporaryMark)
        return {};
    const QStringView letters = QStringView(fileName).sliced(markAt + temporaryMark.size());
    if (!std::all_of(letters.begin(), letters.end(), isLetterOrDigit))
        return {};
    return fileName.left(markAt);
}

// A file open under a number. A file opened for output is written to a
// temporary file beside it.
struct FileLayer::OpenFile
{
    FileSystem &system;
    int fd = -1;
    QString path;
    QString temporaryPath;

    ~OpenFile()
    {
        // Dropping an OpenFile still in use, as when an open or a write throws, closes it and
        // removes its temporary, so the old file stays untouched.
        if (fd >= 0)
            system.close(fd);
        if (!temporaryPath.isEmpty())
            system.remove(temporaryPath);
    }

    // Gives up the new content, leaving the old file as it was, and fails.
    [[noreturn]] void fail(int error)
    {
        if (fd >= 0)
            system.close(std::exchange(fd, -1));
        if (!temporaryPath.isEmpty())
            system.remove(std::exchange(temporaryPath, QString()));
        throw failure(system, path, path, error);
    }
};

FileLayer::FileLayer(FileSystem &system) : m_system(system) { }

FileLayer::~FileLayer()
{
    discardWritten();
}

int16_t FileLayer::freeFile() const
{
    int16_t number = 1;
    // The lowest number not in use: with 1, 2 and 4 open, this gives 3.
    while (m_files.contains(number))
        ++number;
    return number;
}

void FileLayer::openForAppend(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    requireRegularOrMissing(m_system, path);
    if (m_system.kindAt(path) == FileSystem::Kind::Missing) {
        // Tried again for about two seconds while the creation fails with EBUSY.
        retryWhileBusy(m_system, [&] { return (file->fd = m_system.createNew(path)) >= 0; });
        // Another game may have created it meanwhile; a network file system
        // may still say for a moment that nothing is there. The checks of what
        // lies at the path change errno: the reason is the creation's.
        const int error = errno;
        const auto createdElsewhere = [&] {
            const FileSystem::Kind kind = m_system.kindAt(path);
            return kind == FileSystem::Kind::Regular || kind == FileSystem::Kind::Missing;
        };
        // EEXIST counts as the file being there when a regular file, or still nothing, is at the
        // path; any other failure throws.
        if (file->fd < 0 && !(error == EEXIST && createdElsewhere())) {
            // Something else that appeared meanwhile, such as a folder, is reported by its kind
            // rather than by the creation's error.
            requireRegularOrMissing(m_system, path);
            file->fail(error);
        }
    }
    m_files[number] = std::move(file);
}

void FileLayer::openForInput(int16_t number, const QString &path, bool followLinks)
{
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    requireRegularOrMissing(m_system, path);
    retryWhileBusy(m_system, [&] { return (file->fd = m_system.openForReading(path, followLinks)) >= 0; });
    if (file->fd < 0)
        file->fail(errno);
    // The opened descriptor is checked as well, because the path may have changed since the first
    // check; throwing here leaves the unique pointer to close it.
    const QString reason = forKind(m_system.kindOf(file->fd));
    if (!reason.isEmpty())
        throw Failure::file(nativePath(path), reason);
    m_files[number] = std::move(file);
}

void FileLayer::openForOutput(int16_t number, const QString &path)
{
    requireRegularOrMissing(m_system, path);
    // A record made read-only is kept as it is.
    if (m_system.kindAt(path) == FileSystem::Kind::Regular && m_system.whyNotWritable(path) != 0)
        throw Failure::file(nativePath(path), forError(m_system, path, EACCES));
    m_files[number] = createTemporary(path);
}

std::unique_ptr<FileLayer::OpenFile> FileLayer::createTemporary(const QString &path)
{
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    // Up to 100 names are tried while each one is already taken; any other error, or the last
    // EEXIST, fails with that errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = temporaryFor(path);
        file->fd = m_system.createNew(name);
        if (file->fd >= 0) {
            file->temporaryPath = name;
            // The new file takes the permissions of the file it is to replace.
            m_system.copyPermissions(file->fd, path);
            return file;
        }
        if (errno != EEXIST)
            break;
    }
    file->fail(errno);
}

FileLayer::OpenFile &FileLayer::openFile(int16_t number) const
{
    const auto found = m_files.find(number);
    Q_ASSERT(found != m_files.end());
    return *found->second;
}

qint64 FileLayer::length(int16_t number) const
{
    OpenFile &file = openFile(number);
    const qint64 size = m_system.size(file.fd);
    if (size < 0)
        file.fail(errno);
    return size;
}

QByteArray FileLayer::read(int16_t number, qint64 count)
{
    OpenFile &file = openFile(number);
    // The array is sized for count and then cut back to what was read; a read of 0 means the end
    // of the file.
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const qint64 read = m_system.read(file.fd, bytes.data() + done, count - done);
        if (read < 0)
            file.fail(errno);
        if (read == 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}

QString FileLayer::readStart(int16_t number)
{
    const qint64 size = length(number);
    // A 10000-byte file reads 4096 bytes and is marked as cut; a 300-byte file is read whole.
    return recordtext::textOfStart(read(number, std::min(size, readBound)), size > readBound);
}

void FileLayer::writeLine(int16_t number, const QString &text)
{
    writeBytes(number, text.toUtf8() + "\r\n");
}

void FileLayer::writeBytes(int16_t number, const QByteArray &bytes)
{
    OpenFile &file = openFile(number);
    if (!writeAll(m_system, file.fd, bytes.constData(), bytes.size()))
        file.fail(errno);
}

void FileLayer::close(int16_t number)
{
    const auto found = m_files.find(number);
    if (found == m_files.end())
        return;
    // The file is taken out of the map first, so its number is free again even when the sync or
    // close below throws.
    std::unique_ptr<OpenFile> file = std::move(found->second);
    m_files.erase(found);
    if (file->temporaryPath.isEmpty()) {
        if (file->fd >= 0)
            m_system.close(std::exchange(file->fd, -1));
        return;
    }
    // The file is synced before closing so that its content is on the disk before it joins the
    // written files; a failure removes the temporary.
    if (!m_system.sync(file->fd))
        file->fail(errno);
    if (!m_system.close(std::exchange(file->fd, -1)))
        file->fail(errno);
    // Emptying temporaryPath keeps the destructor from removing the file that is now on the
    // written list.
    m_written.append({std::exchange(file->temporaryPath, QString()), file->path});
}

void FileLayer::discardWritten()
{
    for (const Written &written : std::as_const(m_written))
        m_system.remove(written.temporaryPath);
    m_written.clear();
}

const QList<FileLayer::Written> &FileLayer::written() const
{
    return m_written;
}

FileLayer::Written FileLayer::takeLastWritten()
{
    // QList::takeLast needs at least one item, so the list must not be empty.
    return m_written.takeLast();
}

QList<FileLayer::Written> FileLayer::takeWritten()
{
    return std::exchange(m_written, {});
}
