#pragma once

#include "storage/FileSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

// Text files opened under small numbers, as the record store uses them.
// Every failure throws a Failure that names the file and the reason.
//
// A file opened for output is written to a temporary file beside it. Closing
// it has the new content on the disk; replaceWritten() then puts every file
// written since in its place, all of them or none, even when the program is
// killed or the power fails midway: a journal records the replacement before
// any file is touched, and finishReplacement() completes it at the next start.
class FileLayer
{
public:
    // How much of a file is ever read: a record is a few lines, and whatever
    // else a file holds is not worth the time and memory of a start-up.
    static constexpr qint64 readBound = 4096;

    explicit FileLayer(FileSystem &system = FileSystem::native());
    // Gives up the files written but not yet replaced.
    ~FileLayer();
    FileLayer(const FileLayer &) = delete;
    FileLayer &operator=(const FileLayer &) = delete;

    // A number that no open file uses.
    int16_t freeFile() const;
    // Opens for adding at the end: creates the file empty when nothing is at
    // the path, and leaves a regular file as it is, even a read-only one.
    void openForAppend(int16_t number, const QString &path);
    // Opens an existing regular file for reading from its start.
    void openForInput(int16_t number, const QString &path);
    // Opens for writing anew, into a temporary file beside the path.
    void openForOutput(int16_t number, const QString &path);
    // Size of the open file in bytes.
    qint64 length(int16_t number) const;
    // The start of the open input file as text: all of it up to readBound
    // bytes; a longer file is cut there, back to its last whole character.
    QString readStart(int16_t number);
    // Writes the text in UTF-8, then carriage return and line feed.
    void writeLine(int16_t number, const QString &text);
    // Closes the file; a file opened for output is then on the disk, waiting
    // for replaceWritten().
    void close(int16_t number);

    // Puts every file written and closed since the last call in its place, as
    // one step; the journal file records the step until it is done.
    void replaceWritten(const QString &journal);
    // Whether a replacement left its journal or temporary files beside the
    // targets (see finishReplacement).
    bool hasLeftovers(const QString &journal, const QStringList &targets) const;
    // Gives up the files written and closed since the last replaceWritten().
    void discardWritten();
    // Completes a replacement that the journal records as begun, then
    // removes the temporary files and journals of replacements that never
    // began. Only the game's own files are touched. Hold the lock meanwhile.
    void finishReplacement(const QString &journal, const QStringList &targets);

    // Creates the directory and the directories above it that are missing.
    void makeFolder(const QString &path);

    // The text of a file's first bytes; when the file goes on, a character
    // split at the end is left out.
    static QString textOfStart(const QByteArray &start, bool fileGoesOn);
    // A record file's bytes as text: UTF-8, as every record is written, or
    // Windows-1252 when they are not valid UTF-8.
    static QString textOf(const QByteArray &bytes);
    // Why a file step on the path failed with the C library's error number,
    // in words a teacher can act on.
    static QString reasonForError(FileSystem &system, const QString &path, int error);
    // Why what lies at a path is no file to read or replace, in words a
    // teacher can act on; nothing for a regular file or for nothing there.
    static QString reasonForKind(FileSystem::Kind kind);

private:
    struct OpenFile;
    // A file written and closed, waiting to take its place.
    struct Written
    {
        QString temporaryPath;
        QString path;
    };

    OpenFile &openFile(int16_t number) const;
    QByteArray readBytes(int16_t number, qint64 count);
    std::unique_ptr<OpenFile> createTemporary(const QString &path);
    void writeJournal(const QString &journal);
    void replaceEach(const QString &journal);

    FileSystem &m_system;
    std::map<int16_t, std::unique_ptr<OpenFile>> m_files;
    QList<Written> m_written;
};
