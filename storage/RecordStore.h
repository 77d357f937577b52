#pragma once

#include "storage/FileLayer.h"
#include "storage/ReplacementJournal.h"

#include <QString>
#include <cstdint>

// The stored record: the score file and the name file, in one directory,
// always replaced together. Another game may save in the same directory at
// any time; a lock keeps the saves apart.
class RecordStore
{
public:
    explicit RecordStore(FileLayer &files, FileSystem &system = FileSystem::native());

    // The directory of the record files, with one separator at its end;
    // shared when every user of a computer, or of a lab, writes to it.
    void setFolder(const QString &folder, bool shared = false);
    QString scoreFile() const;
    QString nameFile() const;

    // Completes or clears what a save stopped midway left behind, when no
    // other game holds the lock at this moment; never waits for it.
    void tidyUp();
    // Stores the score's text and the name as the new record, both or none,
    // if the score still beats the score file as it is now: another game
    // may have stored a better one meanwhile. Whether it stored them.
    bool saveIfBetter(double score, const QString &scoreText, const QString &name);
    // The start of a record file as text (see FileLayer::readStart).
    QString read(const QString &path);

private:
    // The names of the files a save makes or replaces in the folder.
    static QStringList ownFiles();
    void refuseLink(const QString &path);
    void writeRecordFile(const QString &path, const QString &line);
    ReplacementJournal journal() const;

    FileLayer &m_files;
    FileSystem &m_system;
    QString m_folder;
    bool m_shared = false;
    // The number under which a record file is open for output.
    int16_t fileNumber = 0;
    // The text being written as the line of a record file.
    QString recordLine;
};
