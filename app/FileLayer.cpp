#include "app/FileLayer.h"

#include "app/NativeFile.h"
#include "contracts/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace {

// How long a game waits for another one that is saving its record.
constexpr int lockWaitMs = 10000;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The error that what lies on the way to the folder gives a file step in it,
// or 0 when the folder is there.
int errorOnTheWayTo(const QString &folder)
{
    bool missing = false;
    for (QFileInfo at(folder);; at = QFileInfo(at.absolutePath())) {
        if (at.exists())
            return !at.isDir() ? ENOTDIR : missing ? ENOENT : 0;
        missing = true;
        if (at.isRoot() || at.absolutePath() == at.absoluteFilePath())
            return ENOENT;
    }
}

// Why a file step on the path failed with the system's error number, in words
// a teacher can act on.
QString reasonFor(const QString &path, int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("il disco è pieno");
    case EISDIR:
        return QStringLiteral("al suo posto c'è una cartella");
    case ENOTDIR:
        return QStringLiteral("al posto della cartella c'è un file");
    case ENOENT:
        // Windows says a file is missing where Linux says a file is in the
        // folder's place.
        if (errorOnTheWayTo(folderOf(path)) == ENOTDIR)
            return reasonFor(path, ENOTDIR);
        return QFileInfo(folderOf(path)).isDir() ? QStringLiteral("il file non esiste")
                                                 : QStringLiteral("la cartella che dovrebbe contenerlo non esiste");
    case EACCES:
    case EPERM:
        // Windows denies the opening of a folder as a file.
        if (QFileInfo(path).isDir())
            return reasonFor(path, EISDIR);
        return QFileInfo(path).isFile() && !NativeFile::canWrite(path)
                   ? QStringLiteral("accesso negato: il file è di sola lettura")
                   : QStringLiteral("accesso negato: la cartella non permette di scrivere");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case EIO:
        return QStringLiteral("il disco non riesce a leggere o a scrivere");
    default:
        return QStringLiteral("errore imprevisto del sistema (%1)").arg(error);
    }
}

[[noreturn]] void failWith(const QString &path, int error)
{
    throw Failure::file(nativePath(path), reasonFor(path, error));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = NativeFile::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The bytes as UTF-8, or a null string when they are not valid UTF-8.
QString utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The bytes as Windows-1252, the encoding of records that older Windows
// programs wrote: Latin-1 but for the letters and signs at 0x80 to 0x9F.
QString windows1252Text(const QByteArray &bytes)
{
    static constexpr std::array<char16_t, 32> from0x80 = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? from0x80[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// The name of a temporary file that a save makes beside the file it replaces.
QRegularExpression leftoverName(const QString &path)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QFileInfo(path).fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
}

QStringList leftoversOf(const QString &path)
{
    const QDir folder(folderOf(path));
    const QRegularExpression pattern = leftoverName(path);
    QStringList found;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (pattern.match(name).hasMatch())
            found << folder.filePath(name);
    }
    return found;
}

std::unique_ptr<QLockFile> lockFor(const QString &path, int waitMs)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    if (lock->tryLock(waitMs))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        throw Failure::file(nativePath(path), QStringLiteral("un'altra partita sta salvando il record e non ha finito"));
    // With the folder in place, a lock file that could not be made or written
    // means a full disk.
    const int onTheWay = errorOnTheWayTo(folderOf(path));
    const int error = lock->error() == QLockFile::PermissionError ? EACCES : onTheWay != 0 ? onTheWay : ENOSPC;
    throw Failure::file(nativePath(path), reasonFor(lock->fileName(), error));
}

} // namespace

// A file open under a number. A file opened for output is written to a
// temporary file beside it, which takes its place only once safely on disk.
struct FileLayer::OpenFile
{
    int fd = -1;
    QString path;
    QString temporaryPath;

    ~OpenFile()
    {
        if (fd >= 0)
            NativeFile::close(fd);
        if (!temporaryPath.isEmpty())
            NativeFile::remove(temporaryPath);
    }

    // Gives up the new content, leaving the old file as it was, and fails.
    [[noreturn]] void fail(int error)
    {
        if (fd >= 0)
            NativeFile::close(fd);
        fd = -1;
        if (!temporaryPath.isEmpty())
            NativeFile::remove(temporaryPath);
        temporaryPath.clear();
        failWith(path, error);
    }
};

FileLayer::FileLayer() = default;
FileLayer::~FileLayer() = default;

int16_t FileLayer::freeFile() const
{
    int16_t number = 1;
    while (m_files.contains(number))
        ++number;
    return number;
}

void FileLayer::openForAppend(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>();
    file->path = path;
    file->fd = NativeFile::openForAppending(path);
    if (file->fd < 0)
        file->fail(errno);
    m_files[number] = std::move(file);
}

void FileLayer::openForInput(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>();
    file->path = path;
    file->fd = NativeFile::openForReading(path);
    if (file->fd < 0)
        file->fail(errno);
    if (NativeFile::isFolder(file->fd))
        file->fail(EISDIR);
    m_files[number] = std::move(file);
}

void FileLayer::openForOutput(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>();
    file->path = path;
    file->fd = NativeFile::createTemporary(path, file->temporaryPath);
    if (file->fd < 0)
        file->fail(errno);
    NativeFile::copyPermissions(file->fd, path);
    m_files[number] = std::move(file);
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
    const qint64 size = NativeFile::size(file.fd);
    if (size < 0)
        file.fail(errno);
    return size;
}

QString FileLayer::readChars(int16_t number, qint64 count)
{
    return textOf(readBytes(number, count));
}

QByteArray FileLayer::readBytes(int16_t number, qint64 count)
{
    OpenFile &file = openFile(number);
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const qint64 read = NativeFile::read(file.fd, bytes.data() + done, count - done);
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
    return textOfStart(readBytes(number, std::min(size, readBound)), size > readBound);
}

QString FileLayer::textOfStart(const QByteArray &start, bool fileGoesOn)
{
    qsizetype end = start.size();
    if (fileGoesOn && end > 0) {
        const auto byteAt = [&start](qsizetype i) { return static_cast<unsigned char>(start[i]); };
        qsizetype lead = end - 1;
        while (lead > 0 && lead > end - 4 && (byteAt(lead) & 0xC0) == 0x80)
            --lead;
        const unsigned char first = byteAt(lead);
        const qsizetype length = (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 1;
        if (end - lead < length)
            end = lead;
    }
    const QString text = utf8Text(start.first(end));
    return !text.isNull() ? text : windows1252Text(start);
}

QString FileLayer::textOf(const QByteArray &bytes)
{
    const QString text = utf8Text(bytes);
    return !text.isNull() ? text : windows1252Text(bytes);
}

void FileLayer::writeLine(int16_t number, const QString &text)
{
    OpenFile &file = openFile(number);
    const QByteArray line = text.toUtf8() + "\r\n";
    if (!writeAll(file.fd, line.constData(), line.size()))
        file.fail(errno);
}

void FileLayer::close(int16_t number)
{
    const auto found = m_files.find(number);
    if (found == m_files.end())
        return;
    std::unique_ptr<OpenFile> file = std::move(found->second);
    m_files.erase(found);
    if (file->temporaryPath.isEmpty()) {
        NativeFile::close(std::exchange(file->fd, -1));
        return;
    }
    // Every byte on the disk first; only then does the new file replace the old.
    if (!NativeFile::sync(file->fd))
        file->fail(errno);
    if (!NativeFile::close(std::exchange(file->fd, -1)))
        file->fail(errno);
    if (!NativeFile::replace(file->temporaryPath, file->path))
        file->fail(errno);
    file->temporaryPath.clear();
    // The folder itself records the new name only once it is synced.
    NativeFile::syncFolder(folderOf(file->path));
}

bool FileLayer::exists(const QString &path)
{
    return QFileInfo::exists(path);
}

void FileLayer::makeFolder(const QString &path)
{
    if (QDir().mkpath(path))
        return;
    const int onTheWay = errorOnTheWayTo(path);
    throw Failure::file(nativePath(path), reasonFor(path + QStringLiteral("/."), onTheWay != 0 ? onTheWay : EACCES));
}

std::unique_ptr<QLockFile> FileLayer::lock(const QString &path)
{
    return lockFor(path, lockWaitMs);
}

std::unique_ptr<QLockFile> FileLayer::tryLock(const QString &path)
{
    try {
        return lockFor(path, lockWaitMs);
    } catch (const Failure &) {
        return nullptr;
    }
}

bool FileLayer::hasLeftovers(const QString &path)
{
    return !leftoversOf(path).isEmpty() || QFileInfo::exists(path + QStringLiteral(".lock"));
}

void FileLayer::removeLeftovers(const QString &path)
{
    for (const QString &leftover : leftoversOf(path))
        QFile::remove(leftover);
}
