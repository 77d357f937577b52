#pragma once

#include "storage/FileSystem.h"

#include <QString>
#include <QStringList>

class FileLayer;

// Puts the files that a FileLayer wrote beside their targets in place, all of
// them or none, even when the program is killed or the power fails midway: the
// journal file records the replacement before any file is touched, and
// finish() completes it at the next start.
class ReplacementJournal
{
public:
    ReplacementJournal(FileSystem &system, const QString &path);

    // Puts every file the layer wrote and closed since the last call in its
    // place, as one step; the journal records the step until it is done.
    void replaceWritten(FileLayer &files);
    // Whether a replacement left its journal or temporary files beside the
    // targets (see finish).
    bool hasLeftovers(const QStringList &targets) const;
    // Completes a replacement that the journal records as begun, then removes
    // the temporary files and journals of replacements that never began. Only
    // the game's own files are touched. Hold the lock meanwhile. Whether no
    // begun replacement is left: a journal that cannot be completed stays.
    bool finish(FileLayer &files, const QStringList &targets);
    // Why a save is refused while a begun replacement is left.
    static QString unfinishedReplacement();

private:
    void write(FileLayer &files);
    void replaceEach(FileLayer &files);
    // Puts one file in another's place, waiting a moment for a busy one.
    bool replace(const QString &from, const QString &to);

    FileSystem &m_system;
    QString m_path;
};
