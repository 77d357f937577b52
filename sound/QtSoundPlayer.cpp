#include "sound/QtSoundPlayer.h"

#include "sound/AudioSinkOutput.h"

#include <QFileInfo>

namespace {

// How often a device that took only part of a sound is given more.
constexpr int FeedIntervalMs = 3;
// How often a device that holds the whole sound is asked whether it is done.
constexpr int DrainIntervalMs = 20;
// How long past its end a sound may still be heard.
constexpr qint64 GraceMs = 1000;

} // namespace

QtSoundPlayer::QtSoundPlayer(QObject *parent) : QtSoundPlayer(std::make_unique<AudioSinkOutput>(), parent) { }

QtSoundPlayer::QtSoundPlayer(std::unique_ptr<SoundOutput> output, QObject *parent)
    : QObject(parent), m_output(std::move(output))
{
    m_feeder.setTimerType(Qt::PreciseTimer);
    connect(&m_feeder, &QTimer::timeout, this, &QtSoundPlayer::feed);
}

void QtSoundPlayer::load(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (m_sounds.count(path) || !QFileInfo(path).isFile())
            continue;
        std::optional<WaveSound> sound = WaveSound::read(path);
        if (!sound)
            continue;
        const WaveSound &loaded = m_sounds[path] = std::move(*sound);
        if (!m_output->format().isValid())
            openFor(loaded);
    }
}

bool QtSoundPlayer::isLoaded(const QString &path) const
{
    return m_sounds.count(path) != 0;
}

QString QtSoundPlayer::playing() const
{
    return m_playing;
}

bool QtSoundPlayer::openFor(const WaveSound &sound)
{
    return m_output->format() == sound.format || m_output->open(sound.format);
}

void QtSoundPlayer::play(const QString &path)
{
    const auto found = m_sounds.find(path);
    if (found == m_sounds.end())
        return;
    if (m_sound)
        m_output->rest(); // cuts off the sound that plays
    m_sound = nullptr;
    m_playing.clear();
    m_feeder.stop();
    if (!openFor(found->second))
        return;
    m_sound = &found->second;
    m_playing = path;
    m_written = 0;
    m_started.start();
    // A device that never says it is done is let rest a while after the
    // sound's own length.
    m_deadlineMs = m_sound->format.durationForBytes(m_sound->samples.size()) / 1000 + GraceMs;
    emit started(path);
    m_feeder.setInterval(FeedIntervalMs);
    feed();
    m_feeder.start();
}

void QtSoundPlayer::feed()
{
    if (!m_sound)
        return;
    const QByteArray &samples = m_sound->samples;
    if (m_written < samples.size()) {
        const qint64 taken = m_output->write(samples.constData() + m_written, samples.size() - m_written);
        m_written += taken;
        if (m_written == samples.size()) {
            m_output->finish();
            m_feeder.setInterval(DrainIntervalMs);
        }
        // A device that takes nothing and plays nothing has gone away.
        if (taken > 0 || !m_output->isDrained())
            return;
    } else if (!m_output->isDrained() && m_started.elapsed() < m_deadlineMs) {
        return;
    }
    m_output->rest();
    m_feeder.stop();
    m_sound = nullptr;
    m_playing.clear();
}
