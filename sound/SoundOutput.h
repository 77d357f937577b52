#pragma once

#include <QAudioFormat>

// Where the sound player's samples go: a sound device made ready once, that
// rests while nothing plays.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    // Opens the device for samples of this format and puts it at rest; false
    // when there is no device or it refuses the format.
    virtual bool open(const QAudioFormat &format) = 0;
    // The format the device is open for; invalid while it is not open.
    virtual QAudioFormat format() const = 0;
    // Wakes the device if it rests and hands it the bytes; returns how many
    // it took, which may be only part of them while it is busy.
    virtual qint64 write(const char *data, qint64 size) = 0;
    // Tells the device that the sound has no more samples.
    virtual void finish() = 0;
    // Whether every byte handed over has been played.
    virtual bool isDrained() const = 0;
    // Puts the device at rest until the next write, dropping whatever it
    // has not played yet.
    virtual void rest() = 0;
};
