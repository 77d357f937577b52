#include "storage/RecordStore.h"

#include "storage/RecordLock.h"
#include "numtext/NumText.h"

using namespace std::chrono_literals;

namespace {

const QString scoreFileName = QStringLiteral("quarzel.txt");
const QString nameFileName = QStringLiteral("nquarzel.txt");
const QString journalName = QStringLiteral("quarzel.txt.tavola-journal");
// How long a game that ends waits for another one that is saving its record.
constexpr auto lockWait = 10s;

} // namespace

RecordStore::RecordStore(FileLayer &files, FileSystem &system) : m_files(files), m_system(system) { }

void RecordStore::setFolder(const QString &folder)
{
    m_folder = folder;
}

QString RecordStore::scoreFile() const
{
    return m_folder + scoreFileName;
}

QString RecordStore::nameFile() const
{
    return m_folder + nameFileName;
}

QString RecordStore::journal() const
{
    return m_folder + journalName;
}

void RecordStore::tidyUp()
{
    // Without anything a save left behind, not even its lock, there is
    // nothing to lock for.
    const QStringList targets{scoreFileName, nameFileName};
    if (!m_files.hasLeftovers(journal(), targets)
        && m_system.kindAt(RecordLock::pathFor(scoreFile())) == FileSystem::Kind::Missing)
        return;
    RecordLock lock(m_system, scoreFile());
    if (lock.tryNow())
        m_files.finishReplacement(journal(), targets);
}

QString RecordStore::read(const QString &path)
{
    const int16_t number = m_files.freeFile();
    m_files.openForInput(number, path);
    const QString content = m_files.readStart(number);
    m_files.close(number);
    return content;
}

bool RecordStore::saveIfBetter(double score, const QString &scoreText, const QString &name)
{
    RecordLock lock(m_system, scoreFile());
    lock.acquire(lockWait);
    m_files.finishReplacement(journal(), {scoreFileName, nameFileName});
    const bool scoreFileThere = m_system.kindAt(scoreFile()) != FileSystem::Kind::Missing;
    if (!(numtext::LeadingNumber(scoreFileThere ? read(scoreFile()) : QString()) < score))
        return false;
    try {
        writeRecordFile(scoreFile(), scoreText);
        writeRecordFile(nameFile(), name);
    } catch (...) {
        m_files.discardWritten();
        throw;
    }
    m_files.replaceWritten(journal());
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
