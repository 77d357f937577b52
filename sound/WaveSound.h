#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <optional>

// The samples of a PCM wave file and their format, read whole into memory so
// that they can be handed to the sound device without touching the disk.
struct WaveSound
{
    QAudioFormat format;
    QByteArray samples;

    // How the samples of a file lie: the format Qt plays them in, and the
    // length of one sample in the file.
    struct Layout
    {
        QAudioFormat format;
        int bytesPerSample = 0;
    };

    // Reads a RIFF WAVE file of mono or stereo 8-, 16-, 24- or 32-bit integer
    // PCM, plain or WAVE_FORMAT_EXTENSIBLE; none when the file is missing,
    // unreadable, or not such a file. 24-bit samples are widened to 32 bits.
    static std::optional<WaveSound> read(const QString &path);
    // Decodes the bytes of such a file.
    static std::optional<WaveSound> decode(const QByteArray &bytes);
};
