#pragma once

#include "sound/SoundOutput.h"

#include <QByteArray>

// A sound device that notes every byte it is given and how often it was put
// at rest, takes at most `room` bytes a write, and plays each at once. It can
// refuse to open, or go away after taking `lastByte` bytes.
class RecordingOutput : public SoundOutput
{
public:
    QByteArray written;
    qint64 room = 882;
    qint64 lastByte = -1;
    bool refuse = false;
    bool resting = false;
    int opened = 0;
    int finished = 0;
    int rests = 0;

    bool open(const QAudioFormat &format) override
    {
        if (refuse)
            return false;
        ++opened;
        m_format = format;
        resting = true;
        return true;
    }
    QAudioFormat format() const override { return m_format; }
    qint64 write(const char *data, qint64 size) override
    {
        qint64 taken = std::min(size, room);
        if (lastByte >= 0)
            taken = std::min(taken, lastByte - written.size());
        written.append(data, taken);
        resting = false;
        return taken;
    }
    void finish() override { ++finished; }
    bool isDrained() const override { return true; }
    void rest() override
    {
        resting = true;
        ++rests;
    }

private:
    QAudioFormat m_format;
};
