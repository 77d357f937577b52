#pragma once

#include "sound/SoundOutput.h"
#include "sound/WaveSound.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

// Plays one sound at a time on the thread it lives on, so that no call into
// the sound system, however long it takes, holds up the thread that asks for
// a sound. Its public functions may be called from any thread; the rest runs
// on its own.
class SoundStream : public QObject
{
    Q_OBJECT

public:
    explicit SoundStream(std::unique_ptr<SoundOutput> output);
    ~SoundStream() override;

    // Opens the device for samples of this format unless it is open, so that
    // a later sound starts at once.
    void prepare(const QAudioFormat &format);
    // Cuts off the sound that plays and plays this one from its start, unless
    // another is asked for before this one's turn comes.
    void post(const QString &path, const WaveSound &sound);
    // Whether no sound plays: no stream is open and no timer runs.
    bool isIdle() const;

signals:
    // A sound has started to play from its beginning.
    void started(const QString &path);
    // A sound asked for is over: heard to its end, cut off, passed over for
    // a newer one, or it could not play.
    void ended(const QString &path);

private:
    void play(quint64 request, const QString &path, const WaveSound &sound);
    // Hands the device what it takes of the sound that plays, and ends the
    // sound once it has been heard or the device has given up on it.
    void feed();
    // Stops the timer, closes the device's stream and says the sound is over.
    void end();
    // Makes sure the device is open for the sound's format.
    bool openFor(const QAudioFormat &format);

    std::unique_ptr<SoundOutput> m_output;
    // Runs while a sound plays: hands the device the rest of it, then sees
    // when it has been heard.
    QTimer m_feeder;
    // The newest sound asked for, and the one that plays.
    std::atomic<quint64> m_latest = 0;
    quint64 m_request = 0;
    std::atomic<bool> m_idle = true;
    bool m_playing = false;
    QString m_path;
    WaveSound m_sound;
    qsizetype m_written = 0;
    // When the sound that plays started, and by when it has surely ended.
    QElapsedTimer m_started;
    qint64 m_deadlineMs = 0;
};
