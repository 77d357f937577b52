#pragma once

#include "sound/SoundOutput.h"

#include <QIODevice>
#include <memory>

class QAudioSink;

// The system's default sound device, through a QAudioSink in push mode with
// a short buffer, so that a sound is heard a few milliseconds after it is
// written; the sound server takes the whole sound at once. The sink's stream
// is open only while a sound plays, so that it costs nothing idle, and
// closing it drops what it has not played. Each stream goes to the default
// device of the moment it opens. Its calls may block on the sound server:
// it is meant for a thread of its own.
class AudioSinkOutput : public SoundOutput
{
public:
    AudioSinkOutput();
    ~AudioSinkOutput() override;

    bool open(const QAudioFormat &format) override;
    QAudioFormat format() const override;
    qint64 write(const char *data, qint64 size) override;
    void finish() override;
    bool isDrained() const override;
    void rest() override;

private:
    // Opens the sink's stream unless it is open; false when it cannot be.
    bool wake();
    // Makes sure the sink is on the default device, for samples of this
    // format; false when there is no device.
    bool sinkOnDefault(const QAudioFormat &format);

    std::unique_ptr<QAudioSink> m_sink;
    // The device the sink plays on, and the format it was opened for.
    QByteArray m_sinkDevice;
    QAudioFormat m_format;
    // The open stream's device, written in push mode; none while it rests.
    QIODevice *m_device = nullptr;
};
