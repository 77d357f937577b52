#pragma once

#include "game/SoundPlayer.h"
#include "sound/SoundOutput.h"
#include "sound/WaveSound.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <map>
#include <memory>

// Plays the game's wave files in the background and one at a time. Each file
// is read into memory once, and the sound device made ready when they are
// loaded; a sound is handed to the device inside play(), so that it starts
// at once, and whatever the device could not take yet follows from the
// event loop. Only loaded files play: any other stays silent, and so does
// everything when there is no sound device.
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT

public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    // A player that writes to the given output instead of the default device.
    explicit QtSoundPlayer(std::unique_ptr<SoundOutput> output, QObject *parent = nullptr);

    // Reads each wave file that exists and opens the device for them, so that
    // a sound later starts at once.
    void load(const QStringList &paths);
    // Whether the file was read and can be played.
    bool isLoaded(const QString &path) const;
    // Stops the sound that plays, then plays the loaded file from its start.
    void play(const QString &path) override;
    // The file that plays now, or empty once it has been heard to its end.
    QString playing() const;

signals:
    // A file has started to play from its beginning.
    void started(const QString &path);

private:
    // Hands the device what it takes of the sound that plays, and lets the
    // device rest once all of it has been heard.
    void feed();
    // Makes sure the device is open for the sound's format.
    bool openFor(const WaveSound &sound);

    std::unique_ptr<SoundOutput> m_output;
    std::map<QString, WaveSound> m_sounds;
    // Runs while a sound plays: hands the device the rest of it, then sees
    // when it has been heard.
    QTimer m_feeder;
    QString m_playing;
    const WaveSound *m_sound = nullptr;
    qsizetype m_written = 0;
    // When the sound that plays started, and by when it has surely ended.
    QElapsedTimer m_started;
    qint64 m_deadlineMs = 0;
};
