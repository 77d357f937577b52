#include "sound/WaveSound.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr quint16 PcmFormatTag = 1;
constexpr qsizetype ChunkHeaderSize = 8;
constexpr qsizetype FmtFieldsSize = 16;

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The sample format for a PCM sample size in bits, or Unknown.
QAudioFormat::SampleFormat sampleFormat(quint16 bits)
{
    switch (bits) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

// The format of a "fmt " chunk's fields starting at `at`; invalid unless it
// is integer PCM that Qt can play.
QAudioFormat pcmFormat(const QByteArray &bytes, qsizetype at)
{
    QAudioFormat format;
    if (le16(bytes, at) != PcmFormatTag)
        return format;
    format.setChannelCount(le16(bytes, at + 2));
    format.setSampleRate(int(le32(bytes, at + 4)));
    format.setSampleFormat(sampleFormat(le16(bytes, at + 14)));
    return format;
}

} // namespace

std::optional<WaveSound> WaveSound::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

std::optional<WaveSound> WaveSound::decode(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveSound sound;
    // The chunks follow one another, each padded to an even length; the
    // format must come before the samples.
    for (qsizetype at = 12; at + ChunkHeaderSize <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = le32(bytes, at + 4);
        const qsizetype body = at + ChunkHeaderSize;
        if (id == "fmt " && size >= FmtFieldsSize && body + FmtFieldsSize <= bytes.size()) {
            sound.format = pcmFormat(bytes, body);
        } else if (id == "data") {
            if (!sound.format.isValid())
                return std::nullopt;
            const qsizetype frame = sound.format.bytesPerFrame();
            const qsizetype length = std::min(size, bytes.size() - body);
            sound.samples = bytes.mid(body, length - length % frame);
            if (sound.samples.isEmpty())
                return std::nullopt;
            return sound;
        }
        at = body + size + size % 2;
    }
    return std::nullopt;
}
