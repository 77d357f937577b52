#pragma once

#include "game/SoundPlayer.h"
#include "sound/SoundOutput.h"
#include "sound/WaveSound.h"

#include <QObject>
#include <QStringList>
#include <map>
#include <memory>

class QThread;
class SoundStream;

// Plays the game's wave files in the background and one at a time. Each file
// is read into memory once; the sound device is driven from a thread of its
// own, so that play() only posts the sound and returns, and a sound system
// that stalls, vanishes or comes back never holds up the caller's thread.
// Only loaded files play: any other stays silent, and so does everything
// while there is no sound device.
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT

public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    // A player that writes to the given output instead of the default device.
    explicit QtSoundPlayer(std::unique_ptr<SoundOutput> output, QObject *parent = nullptr);
    ~QtSoundPlayer() override;

    // Reads each wave file that exists and has the device opened for them,
    // so that a sound later starts at once.
    void load(const QStringList &paths);
    // Whether the file was read and can be played.
    bool isLoaded(const QString &path) const;
    // Stops the sound that plays, then plays the loaded file from its start.
    void play(const QString &path) override;
    // The file that plays now, as last heard from the sound thread; empty
    // once it is over.
    QString playing() const;
    // Whether the sound thread holds no open stream and runs no timer.
    bool isIdle() const;

signals:
    // A file has started to play from its beginning.
    void started(const QString &path);
    // A file asked for is over: heard, cut off, passed over, or unplayable.
    void ended(const QString &path);

private:
    std::map<QString, WaveSound> m_sounds;
    QThread *m_thread;
    SoundStream *m_stream;
    QString m_playing;
};
