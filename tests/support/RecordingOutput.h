#pragma once

#include "sound/SoundOutput.h"

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>

// A sound device that notes every byte it is given and how often it was put
// at rest, takes at most `room` bytes a write, and plays each at once. It can
// refuse to open, go away after taking `lastByte` bytes, hang on to the
// sound as a stalled server does (`busy`: takes nothing, never done), or
// block its writer until released, as a sound server that stops answering
// does. Its fields are read by the test once the player says a sound is over.
class RecordingOutput : public SoundOutput
{
public:
    QByteArray written;
    qint64 room = 882;
    qint64 lastByte = -1;
    bool refuse = false;
    bool busy = false;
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
        holdWhileStalled();
        qint64 taken = busy ? 0 : std::min(size, room);
        if (lastByte >= 0)
            taken = std::min(taken, lastByte - written.size());
        written.append(data, taken);
        resting = false;
        return taken;
    }
    void finish() override { ++finished; }
    bool isDrained() const override { return !busy; }
    void rest() override
    {
        resting = true;
        ++rests;
    }

    // Makes the next write block until release().
    void stall()
    {
        QMutexLocker lock(&m_mutex);
        m_stalled = true;
    }
    // Waits until a writer is blocked in write(); false if none came.
    bool waitForStalledWriter()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_holding)
            if (!m_changed.wait(&m_mutex, QDeadlineTimer(10'000)))
                return false;
        return true;
    }
    // Lets the blocked writer go on.
    void release()
    {
        QMutexLocker lock(&m_mutex);
        m_stalled = false;
        m_changed.wakeAll();
    }

private:
    void holdWhileStalled()
    {
        QMutexLocker lock(&m_mutex);
        m_holding = m_stalled;
        m_changed.wakeAll();
        while (m_stalled)
            m_changed.wait(&m_mutex);
        m_holding = false;
    }

    QAudioFormat m_format;
    QMutex m_mutex;
    QWaitCondition m_changed;
    bool m_stalled = false;
    bool m_holding = false;
};
