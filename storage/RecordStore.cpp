#include "storage/RecordStore.h"

#include "storage/RecordLock.h"
#include "storage/ReplacementJournal.h"
#include "contracts/Failure.h"
#include "numtext/NumText.h"
#include "storage/FileReasons.h"

using namespace std::chrono_literals;

namespace {

const QString scoreFileName = QStringLiteral("quarzel.txt");
const QString nameFileName = QStringLiteral("nquarzel.txt");
const QString journalName = QStringLiteral("quarzel.txt.tavola-journal");
// How long a game that ends waits for another one that is saving its record.
constexpr auto lockWait = 10s;

} // namespace

RecordStore::RecordStore(FileLayer &files, FileSystem &system) : m_files(files), m_system(system) { }

void RecordStore::setFolder(const QString &folder, bool shared)
{
    m_folder = folder;
    m_shared = shared;
}

QString RecordStore::scoreFile() const
{
    return m_folder + scoreFileName;
}

QString RecordStore::nameFile() const
{
    return m_folder + nameFileName;
}

ReplacementJournal RecordStore::journal() const
{
    return ReplacementJournal(m_system, m_folder + journalName);
}

QStringList RecordStore::ownFiles()
{
    return {scoreFileName, nameFileName, scoreFileName + QStringLiteral(".lock")};
}

void RecordStore::tidyUp()
{
    // Without anything a save left behind, not even its lock, there is
    // nothing to lock for.
    if (!journal().hasLeftovers(ownFiles())
        && m_system.kindAt(RecordLock::pathFor(scoreFile())) == FileSystem::Kind::Missing)
        return;
    RecordLock lock(m_system, scoreFile());
    if (lock.tryNow())
        journal().finish(m_files, ownFiles());
}

QString RecordStore::read(const QString &path)
{
    refuseLink(path);
    const int16_t number = m_files.freeFile();
    m_files.openForInput(number, path, !m_shared);
    const QString content = m_files.readStart(number);
    m_files.close(number);
    return content;
}

void RecordStore::refuseLink(const QString &path)
{
    // In a folder that every pupil writes to, a link could lead the game to
    // read or replace a file of someone else's.
    if (m_shared && m_system.isLink(path))
        throw Failure::file(filereasons::nativePath(path),
                            QStringLiteral("è un collegamento simbolico, che nella cartella condivisa il gioco non "
                                           "legge e non sostituisce"));
}

bool RecordStore::saveIfBetter(double score, const QString &scoreText, const QString &name)
{
    RecordLock lock(m_system, scoreFile());
    lock.acquire(lockWait);
    // A save committed and not finished holds a record already announced:
    // it is finished first, or nothing is saved over it.
    if (!journal().finish(m_files, ownFiles()))
        throw Failure::file(filereasons::nativePath(scoreFile()), ReplacementJournal::unfinishedReplacement());
    refuseLink(scoreFile());
    refuseLink(nameFile());
    const bool scoreFileThere = m_system.kindAt(scoreFile()) != FileSystem::Kind::Missing;
    if (!(numtext::LeadingNumber(scoreFileThere ? read(scoreFile()) : QString()) < score))
        return false;
    try {
        writeRecordFile(scoreFile(), scoreText);
        writeRecordFile(nameFile(), name);
        lock.confirm();
    } catch (...) {
        m_files.discardWritten();
        throw;
    }
    journal().replaceWritten(m_files);
    return true;
}

void RecordStore::writeRecordFile(const QString &path, const QString &line)
{
    fileNumber = m_files.freeFile();
    m_files.openForOutput(fileNumber, path);
    recordLine = line;
    m_files.writeLine(fileNumber, recordLine);
    m_files.close(fileNumber);
}
