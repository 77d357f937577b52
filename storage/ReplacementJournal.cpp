#include "storage/ReplacementJournal.h"

#include "contracts/Failure.h"
#include "storage/BusyRetry.h"
#include "storage/FileLayer.h"
#include "storage/FileReasons.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

using namespace filereasons;

namespace {

const QByteArray journalHeader = QByteArrayLiteral("tavola journal 1");
// How much of a journal is ever read: it names a few files.
constexpr qint64 journalBound = 4096;

} // namespace

ReplacementJournal::ReplacementJournal(FileSystem &system, const QString &path) : m_system(system), m_path(path) { }

void ReplacementJournal::replaceWritten(FileLayer &files)
{
    if (files.written().isEmpty())
        return;
    write(files);
    replaceEach(files);
    // The journal has done its work; a journal left here, naming files
    // already in place, is removed at the next start.
    if (retryWhileBusy(m_system, [this] { return m_system.remove(m_path); }))
        m_system.syncFolder(folderOf(m_path));
}

void ReplacementJournal::write(FileLayer &files)
{
    QByteArray content = journalHeader + '\n';
    for (const FileLayer::Written &written : files.written())
        content += QFileInfo(written.temporaryPath).fileName().toUtf8() + '\n';
    const int16_t number = files.freeFile();
    try {
        files.openForOutput(number, m_path);
        files.writeBytes(number, content);
        files.close(number);
    } catch (const Failure &) {
        files.close(number);
        files.discardWritten();
        throw;
    }
    // From the moment the journal has its name on the disk, the replacement
    // counts as done: a start that finds it completes it. The files it names
    // reach the disk's directory first, so that it never names lost files;
    // and a journal already there is never replaced, since it may name a
    // replacement that is committed and not yet finished.
    const QString temporaryPath = files.takeLastWritten().temporaryPath;
    if (m_system.kindAt(m_path) != FileSystem::Kind::Missing || m_system.isLink(m_path)) {
        m_system.remove(temporaryPath);
        files.discardWritten();
        throw Failure::file(nativePath(m_path), unfinishedReplacement());
    }
    if (!m_system.syncFolder(folderOf(m_path)) || !replace(temporaryPath, m_path)
        || !m_system.syncFolder(folderOf(m_path))) {
        const int error = errno;
        m_system.remove(temporaryPath);
        m_system.remove(m_path);
        files.discardWritten();
        throw failure(m_system, m_path, m_path, error);
    }
}

void ReplacementJournal::replaceEach(FileLayer &files)
{
    const QList<FileLayer::Written> written = files.takeWritten();
    for (const FileLayer::Written &file : std::as_const(written)) {
        if (!replace(file.temporaryPath, file.path)) {
            const int error = errno;
            throw Failure::file(nativePath(file.path),
                                forError(m_system, file.path, error)
                                    + QStringLiteral("; il nuovo record è al sicuro e sarà completato alla prossima "
                                                     "partenza"));
        }
    }
    if (!m_system.syncFolder(folderOf(m_path))) {
        const int error = errno;
        throw failure(m_system, folderOf(m_path), m_path, error);
    }
}

bool ReplacementJournal::replace(const QString &from, const QString &to)
{
    return retryWhileBusy(m_system, [&] { return m_system.replace(from, to); });
}

bool ReplacementJournal::hasLeftovers(const QStringList &targets) const
{
    if (m_system.kindAt(m_path) != FileSystem::Kind::Missing)
        return true;
    const QString journalName = QFileInfo(m_path).fileName();
    const QStringList names = m_system.fileNames(folderOf(m_path));
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
        const QString target = FileLayer::targetOfTemporary(name);
        return targets.contains(target) || target == journalName;
    });
}

QString ReplacementJournal::unfinishedReplacement()
{
    return QStringLiteral("un salvataggio precedente non è stato completato e il suo record va conservato: il "
                          "nuovo record non è stato registrato");
}

bool ReplacementJournal::finish(FileLayer &files, const QStringList &targets)
{
    const QDir folder(folderOf(m_path));
    const QString journalName = QFileInfo(m_path).fileName();
    QStringList begun;
    if (m_system.kindAt(m_path) == FileSystem::Kind::Regular) {
        const int16_t number = files.freeFile();
        files.openForInput(number, m_path);
        const QByteArray content = files.read(number, std::min(files.length(number), journalBound));
        files.close(number);
        QList<QByteArray> lines = content.split('\n');
        // A journal is written whole before it takes its name: anything else
        // is not one of the game's.
        if (lines.size() >= 2 && lines.takeFirst() == journalHeader && lines.takeLast().isEmpty()) {
            for (const QByteArray &line : std::as_const(lines)) {
                const QString name = QString::fromUtf8(line);
                if (!targets.contains(FileLayer::targetOfTemporary(name)))
                    return false;
                begun << name;
            }
        }
        for (const QString &name : std::as_const(begun)) {
            const QString from = folder.filePath(name);
            if (m_system.kindAt(from) == FileSystem::Kind::Regular
                && !replace(from, folder.filePath(FileLayer::targetOfTemporary(name))))
                return false;
        }
        if (!m_system.syncFolder(folder.path())
            || !retryWhileBusy(m_system, [this] { return m_system.remove(m_path); }))
            return false;
    }
    // What is left of replacements that never began.
    for (const QString &name : m_system.fileNames(folder.path())) {
        const QString target = FileLayer::targetOfTemporary(name);
        if (targets.contains(target) || target == journalName)
            m_system.remove(folder.filePath(name));
    }
    return m_system.kindAt(m_path) == FileSystem::Kind::Missing;
}
