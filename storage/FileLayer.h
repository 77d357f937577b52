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
// it has the new content on the disk, waiting among the written files until a
// ReplacementJournal puts them in place or discardWritten() gives them up.
class FileLayer
{
public:
    // A file written and closed, waiting to take its place.
    struct Written
    {
        QString temporaryPath;
        QString path;
    };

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
    // Opens an existing regular file for reading from its start; without
    // followLinks a symbolic link fails to open.
    void openForInput(int16_t number, const QString &path, bool followLinks = true);
    // Opens for writing anew, into a temporary file beside the path.
    void openForOutput(int16_t number, const QString &path);
    // Size of the open file in bytes.
    qint64 length(int16_t number) const;
    // The start of the open input file as text: all of it up to readBound
    // bytes; a longer file is cut there, back to its last whole character.
    QString readStart(int16_t number);
    // Writes the text in UTF-8, then carriage return and line feed.
    void writeLine(int16_t number, const QString &text);
    // Closes the file; a file opened for output is then on the disk, among
    // the written files.
    void close(int16_t number);

    // Writes the bytes as they are.
    void writeBytes(int16_t number, const QByteArray &bytes);
    // Reads up to count bytes from where the open file is.
    QByteArray read(int16_t number, qint64 count);

    // The files written and closed since they were last taken or given up.
    const QList<Written> &written() const;
    // Takes the last of them, or all of them, out of the layer's hands.
    Written takeLastWritten();
    QList<Written> takeWritten();
    // Gives up the files written and closed, removing them.
    void discardWritten();

    // A new name for a temporary file beside the path.
    static QString temporaryFor(const QString &path);
    // The file that a temporary file of this layer's, named so, is to
    // replace, or nothing.
    static QString targetOfTemporary(const QString &fileName);

private:
    struct OpenFile;

    OpenFile &openFile(int16_t number) const;
    std::unique_ptr<OpenFile> createTemporary(const QString &path);

    FileSystem &m_system;
    std::map<int16_t, std::unique_ptr<OpenFile>> m_files;
    QList<Written> m_written;
};
