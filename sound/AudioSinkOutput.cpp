#include "sound/AudioSinkOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace {

// The device's own buffer: short, so that a sound starts with no delay a
// pupil could hear.
constexpr qint64 BufferMicroseconds = 10'000;

} // namespace

AudioSinkOutput::AudioSinkOutput() = default;

AudioSinkOutput::~AudioSinkOutput() = default;

bool AudioSinkOutput::open(const QAudioFormat &format)
{
    rest();
    m_sink.reset();
    m_format = format;
    // A first stream, at once closed, tells whether the device plays this
    // format, and readies the connection to the sound server.
    if (!format.isValid() || !wake()) {
        m_sink.reset();
        m_format = QAudioFormat();
        return false;
    }
    rest();
    return true;
}

bool AudioSinkOutput::sinkOnDefault(const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        m_sink.reset();
        return false;
    }
    if (m_sink && m_sinkDevice == device.id())
        return true;
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->setBufferSize(format.bytesForDuration(BufferMicroseconds));
    m_sinkDevice = device.id();
    // A first stream on a new device, at once closed, readies it: the
    // stream that follows plays from its first sample.
    m_sink->start();
    m_sink->stop();
    return true;
}

bool AudioSinkOutput::wake()
{
    if (m_device)
        return true;
    // Each sound goes to the system's output of the moment: a headset
    // plugged in or out between two sounds is followed.
    if (!m_format.isValid() || !sinkOnDefault(m_format))
        return false;
    m_device = m_sink->start();
    if (m_device && m_sink->error() == QAudio::NoError)
        return true;
    m_sink->stop();
    m_device = nullptr;
    return false;
}

QAudioFormat AudioSinkOutput::format() const
{
    return m_format;
}

qint64 AudioSinkOutput::write(const char *data, qint64 size)
{
    if (!wake())
        return 0;
    // The sound server queues the whole sound beyond the short buffer, so
    // that no busy moment of the event loop can leave a gap in it.
    return std::max<qint64>(m_device->write(data, size), 0);
}

bool AudioSinkOutput::isDrained() const
{
    return !m_sink || m_sink->state() != QAudio::ActiveState;
}

void AudioSinkOutput::finish()
{
    // After a pause in the writes the device waits for a whole buffer
    // before it plays again: the last samples are pushed out with silence.
    if (!m_device)
        return;
    const qsizetype room = m_sink->bytesFree();
    const char silence = m_sink->format().sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
    if (room > 0)
        m_device->write(QByteArray(room, silence));
}

void AudioSinkOutput::rest()
{
    if (m_sink)
        m_sink->stop();
    m_device = nullptr;
}
