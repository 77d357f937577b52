#pragma once

#include "sound/SoundOutput.h"

#include <QIODevice>
#include <memory>

class QAudioSink;

// The system's default sound device, through a QAudioSink in push mode with
// a short buffer, so that a sound is heard a few milliseconds after it is
// written; the sound server takes the whole sound at once. The sink's stream
// is open only while a sound plays, so that it costs nothing idle, and
// closing it drops what it has not played.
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

    std::unique_ptr<QAudioSink> m_sink;
    // The open stream's device, written in push mode; none while it rests.
    QIODevice *m_device = nullptr;
};
