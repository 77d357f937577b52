#pragma once

#include "ui/SoundOutput.h"

#include <QIODevice>
#include <memory>

class QAudioSink;

// The system's default sound device, through a QAudioSink with a short
// buffer, so that a sound is heard a few milliseconds after it is written.
// The sink is suspended while nothing plays, so that it costs nothing idle.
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
    std::unique_ptr<QAudioSink> m_sink;
    // The sink's own device, written in push mode.
    QIODevice *m_device = nullptr;
};
