#include "sound/SoundStream.h"

namespace {

// How often a device that took only part of a sound is given more.
constexpr int FeedIntervalMs = 3;
// How often a device that holds the whole sound is asked whether it is done.
constexpr int DrainIntervalMs = 20;
// How long past its end a sound may still be heard.
constexpr qint64 GraceMs = 1000;

} // namespace

SoundStream::SoundStream(std::unique_ptr<SoundOutput> output) : m_output(std::move(output)), m_feeder(this)
{
    m_feeder.setTimerType(Qt::PreciseTimer);
    connect(&m_feeder, &QTimer::timeout, this, &SoundStream::feed);
}

SoundStream::~SoundStream()
{
    if (m_playing)
        m_output->rest();
}

void SoundStream::prepare(const QAudioFormat &format)
{
    QMetaObject::invokeMethod(
        this,
        [this, format] {
            if (!m_output->format().isValid())
                m_output->open(format);
        },
        Qt::QueuedConnection);
}

void SoundStream::post(const QString &path, const WaveSound &sound)
{
    const quint64 request = ++m_latest;
    QMetaObject::invokeMethod(
        this, [this, request, path, sound] { play(request, path, sound); }, Qt::QueuedConnection);
}

bool SoundStream::isIdle() const
{
    return m_idle;
}

bool SoundStream::openFor(const QAudioFormat &format)
{
    return m_output->format() == format || m_output->open(format);
}

void SoundStream::play(quint64 request, const QString &path, const WaveSound &sound)
{
    // Sounds asked for while the device held this thread up are passed over
    // for the newest one.
    if (request != m_latest) {
        emit ended(path);
        return;
    }
    if (m_playing)
        end(); // cuts off the sound that plays
    m_idle = false;
    if (!openFor(sound.format)) {
        m_idle = true;
        emit ended(path);
        return;
    }
    m_request = request;
    m_playing = true;
    m_path = path;
    m_sound = sound;
    m_written = 0;
    m_started.start();
    // A device that never says it is done, or never takes the sound, is let
    // rest a while after the sound's own length.
    m_deadlineMs = sound.format.durationForBytes(sound.samples.size()) / 1000 + GraceMs;
    emit started(path);
    m_feeder.setInterval(FeedIntervalMs);
    feed();
    if (m_playing)
        m_feeder.start();
}

void SoundStream::feed()
{
    if (!m_playing)
        return;
    // A newer sound waits its turn: this one is cut off when it comes.
    if (m_latest != m_request) {
        m_feeder.stop();
        return;
    }
    const bool late = m_started.elapsed() >= m_deadlineMs;
    const QByteArray &samples = m_sound.samples;
    if (m_written < samples.size()) {
        const qint64 taken = m_output->write(samples.constData() + m_written, samples.size() - m_written);
        m_written += taken;
        if (m_written == samples.size()) {
            m_output->finish();
            m_feeder.setInterval(DrainIntervalMs);
        }
        // A device that takes nothing and plays nothing has gone away.
        if ((taken > 0 || !m_output->isDrained()) && !late)
            return;
    } else if (!m_output->isDrained() && !late) {
        return;
    }
    end();
}

void SoundStream::end()
{
    m_feeder.stop();
    m_output->rest();
    m_playing = false;
    m_sound = WaveSound();
    m_idle = true;
    emit ended(std::exchange(m_path, QString()));
}
