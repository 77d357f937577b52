#include "storage/FileLayer.h"

#include "contracts/Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace {

// What a temporary file's name adds to the name of the file it replaces:
// no copy that a person makes is named so.
const QString temporaryMark = QStringLiteral(".tavola-tmp.");
const QByteArray journalHeader = QByteArrayLiteral("tavola journal 1");
constexpr qint64 journalBound = 4096;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The error that what lies on the way to the directory gives a file step in
// it, or 0 when the directory is there.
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
QString reasonFor(FileSystem &system, const QString &path, int error)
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
        // directory's place.
        if (errorOnTheWayTo(folderOf(path)) == ENOTDIR)
            return reasonFor(system, path, ENOTDIR);
        return QFileInfo(folderOf(path)).isDir() ? QStringLiteral("il file non esiste")
                                                 : QStringLiteral("la cartella che dovrebbe contenerlo non esiste");
    case EACCES:
    case EPERM:
        // Windows denies the opening of a directory as a file.
        if (QFileInfo(path).isDir())
            return reasonFor(system, path, EISDIR);
        if (system.whyNotWritable(folderOf(path)) == EROFS)
            return reasonFor(system, path, EROFS);
        return QFileInfo(path).isFile() && system.whyNotWritable(path) != 0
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

} // namespace

QString FileLayer::reasonForError(FileSystem &system, const QString &path, int error)
{
    return reasonFor(system, path, error);
}

QString FileLayer::reasonForKind(FileSystem::Kind kind)
{
    switch (kind) {
    case FileSystem::Kind::Missing:
    case FileSystem::Kind::Regular:
        return {};
    case FileSystem::Kind::Folder:
        return QStringLiteral("al suo posto c'è una cartella");
    case FileSystem::Kind::DanglingLink:
        return QStringLiteral("è un collegamento a un file che non esiste");
    case FileSystem::Kind::Fifo:
        return QStringLiteral("non è un file normale ma una pipe (FIFO)");
    case FileSystem::Kind::Device:
        return QStringLiteral("non è un file normale ma un dispositivo");
    case FileSystem::Kind::Socket:
        return QStringLiteral("non è un file normale ma un socket");
    case FileSystem::Kind::Other:
        break;
    }
    return QStringLiteral("non è un file normale");
}

namespace {

// Fails unless the path holds a regular file or nothing.
void requireRegularOrMissing(FileSystem &system, const QString &path)
{
    const QString reason = FileLayer::reasonForKind(system.kindAt(path));
    if (!reason.isEmpty())
        throw Failure::file(nativePath(path), reason);
}

bool writeAll(FileSystem &system, int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = system.write(fd, data, size);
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

const QRegularExpression &temporaryName()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(.+)") + QRegularExpression::escape(temporaryMark) + QStringLiteral("[A-Za-z0-9]{6}")));
    return pattern;
}

// The file that a temporary file of the game's is to replace, or nothing.
QString targetOfTemporary(const QString &fileName)
{
    const QRegularExpressionMatch match = temporaryName().match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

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
        throw Failure::file(nativePath(path), reasonFor(system, path, error));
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
    while (m_files.contains(number))
        ++number;
    return number;
}

void FileLayer::openForAppend(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    requireRegularOrMissing(m_system, path);
    if (m_system.kindAt(path) == FileSystem::Kind::Missing) {
        file->fd = m_system.createNew(path);
        // Another game may have created it meanwhile.
        if (file->fd < 0 && !(errno == EEXIST && m_system.kindAt(path) == FileSystem::Kind::Regular)) {
            requireRegularOrMissing(m_system, path);
            file->fail(errno);
        }
    }
    m_files[number] = std::move(file);
}

void FileLayer::openForInput(int16_t number, const QString &path)
{
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    requireRegularOrMissing(m_system, path);
    file->fd = m_system.openForReading(path);
    if (file->fd < 0)
        file->fail(errno);
    const QString reason = FileLayer::reasonForKind(m_system.kindOf(file->fd));
    if (!reason.isEmpty())
        throw Failure::file(nativePath(path), reason);
    m_files[number] = std::move(file);
}

void FileLayer::openForOutput(int16_t number, const QString &path)
{
    requireRegularOrMissing(m_system, path);
    // A record made read-only is kept as it is.
    if (m_system.kindAt(path) == FileSystem::Kind::Regular && m_system.whyNotWritable(path) != 0)
        throw Failure::file(nativePath(path), reasonFor(m_system, path, EACCES));
    m_files[number] = createTemporary(path);
}

std::unique_ptr<FileLayer::OpenFile> FileLayer::createTemporary(const QString &path)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    auto file = std::make_unique<OpenFile>(OpenFile{m_system, -1, path, {}});
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + temporaryMark;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        file->fd = m_system.createNew(name);
        if (file->fd >= 0) {
            file->temporaryPath = name;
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

QByteArray FileLayer::readBytes(int16_t number, qint64 count)
{
    OpenFile &file = openFile(number);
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
        const qsizetype length = (first & 0xE0) == 0xC0   ? 2
                                 : (first & 0xF0) == 0xE0 ? 3
                                 : (first & 0xF8) == 0xF0 ? 4
                                                          : 1;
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
    if (!writeAll(m_system, file.fd, line.constData(), line.size()))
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
        if (file->fd >= 0)
            m_system.close(std::exchange(file->fd, -1));
        return;
    }
    if (!m_system.sync(file->fd))
        file->fail(errno);
    if (!m_system.close(std::exchange(file->fd, -1)))
        file->fail(errno);
    m_written.append({std::exchange(file->temporaryPath, QString()), file->path});
}

void FileLayer::discardWritten()
{
    for (const Written &written : std::as_const(m_written))
        m_system.remove(written.temporaryPath);
    m_written.clear();
}

void FileLayer::replaceWritten(const QString &journal)
{
    if (m_written.isEmpty())
        return;
    writeJournal(journal);
    replaceEach(journal);
    // The journal has done its work; a journal left here, naming files
    // already in place, is removed at the next start.
    if (m_system.remove(journal))
        m_system.syncFolder(folderOf(journal));
}

void FileLayer::writeJournal(const QString &journal)
{
    QByteArray content = journalHeader + '\n';
    for (const Written &written : std::as_const(m_written))
        content += QFileInfo(written.temporaryPath).fileName().toUtf8() + '\n';
    const int16_t number = freeFile();
    try {
        openForOutput(number, journal);
        OpenFile &file = openFile(number);
        if (!writeAll(m_system, file.fd, content.constData(), content.size()))
            file.fail(errno);
        close(number);
    } catch (const Failure &) {
        m_files.erase(number);
        m_written.removeIf([&journal](const Written &written) { return written.path == journal; });
        discardWritten();
        throw;
    }
    // From the moment the journal has its name on the disk, the replacement
    // counts as done: a start that finds it completes it.
    const Written written = m_written.takeLast();
    if (!m_system.replace(written.temporaryPath, journal) || !m_system.syncFolder(folderOf(journal))) {
        const int error = errno;
        m_system.remove(written.temporaryPath);
        m_system.remove(journal);
        discardWritten();
        throw Failure::file(nativePath(journal), reasonFor(m_system, journal, error));
    }
}

void FileLayer::replaceEach(const QString &journal)
{
    const QList<Written> written = std::exchange(m_written, {});
    for (const Written &file : written) {
        if (!m_system.replace(file.temporaryPath, file.path)) {
            const int error = errno;
            throw Failure::file(nativePath(file.path),
                                reasonFor(m_system, file.path, error)
                                    + QStringLiteral("; il nuovo record è al sicuro e sarà completato alla prossima "
                                                     "partenza"));
        }
    }
    if (!m_system.syncFolder(folderOf(journal))) {
        const int error = errno;
        throw Failure::file(nativePath(folderOf(journal)), reasonFor(m_system, journal, error));
    }
}

bool FileLayer::hasLeftovers(const QString &journal, const QStringList &targets) const
{
    if (m_system.kindAt(journal) != FileSystem::Kind::Missing)
        return true;
    const QString journalName = QFileInfo(journal).fileName();
    const QStringList names = QDir(folderOf(journal)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
        const QString target = targetOfTemporary(name);
        return targets.contains(target) || target == journalName;
    });
}

void FileLayer::finishReplacement(const QString &journal, const QStringList &targets)
{
    const QDir folder(folderOf(journal));
    const QString journalName = QFileInfo(journal).fileName();
    QStringList begun;
    if (m_system.kindAt(journal) == FileSystem::Kind::Regular) {
        const int16_t number = freeFile();
        openForInput(number, journal);
        const QByteArray content = readBytes(number, std::min(length(number), journalBound));
        close(number);
        QList<QByteArray> lines = content.split('\n');
        // A journal is written whole before it takes its name: anything else
        // is not one of the game's.
        if (lines.size() >= 2 && lines.takeFirst() == journalHeader && lines.takeLast().isEmpty()) {
            for (const QByteArray &line : std::as_const(lines)) {
                const QString name = QString::fromUtf8(line);
                if (!targets.contains(targetOfTemporary(name)))
                    return;
                begun << name;
            }
        }
        for (const QString &name : std::as_const(begun)) {
            const QString from = folder.filePath(name);
            if (m_system.kindAt(from) == FileSystem::Kind::Regular
                && !m_system.replace(from, folder.filePath(targetOfTemporary(name))))
                return;
        }
        if (!m_system.syncFolder(folder.path()) || !m_system.remove(journal))
            return;
    }
    // What is left of replacements that never began.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = targetOfTemporary(name);
        if (targets.contains(target) || target == journalName)
            m_system.remove(folder.filePath(name));
    }
}

void FileLayer::makeFolder(const QString &path)
{
    QStringList missing;
    for (QFileInfo at(QDir::cleanPath(QDir(path).absolutePath())); !at.exists() && !at.isRoot();
         at = QFileInfo(at.absolutePath())) {
        if (at.isSymLink())
            break;
        missing.prepend(at.absoluteFilePath());
    }
    for (const QString &folder : std::as_const(missing)) {
        if (m_system.makeFolder(folder) || (errno == EEXIST && QFileInfo(folder).isDir()))
            continue;
        const int error = errno;
        if (error == EACCES || error == EPERM)
            throw Failure::file(nativePath(path), QStringLiteral("accesso negato: non si può creare la cartella"));
        const int onTheWay = errorOnTheWayTo(path);
        throw Failure::file(nativePath(path),
                            reasonFor(m_system, path + QStringLiteral("/."), onTheWay == ENOTDIR ? onTheWay : error));
    }
    if (QFileInfo(path).isDir())
        return;
    const int onTheWay = errorOnTheWayTo(path);
    throw Failure::file(nativePath(path),
                        reasonFor(m_system, path + QStringLiteral("/."), onTheWay != 0 ? onTheWay : ENOTDIR));
}
