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

    // Reads a RIFF WAVE file of 8-, 16- or 32-bit integer PCM; none when the
    // file is missing, unreadable, or not such a file.
    static std::optional<WaveSound> read(const QString &path);
    // Decodes the bytes of such a file.
    static std::optional<WaveSound> decode(const QByteArray &bytes);
};
