#include "sound/WaveSound.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

constexpr quint16 PcmFormatTag = 1;
constexpr quint16 ExtensibleFormatTag = 0xfffe;
constexpr qsizetype ChunkHeaderSize = 8;
constexpr qsizetype FmtFieldsSize = 16;
// A WAVE_FORMAT_EXTENSIBLE format: the plain fields, the extension's size,
// valid bits, channel mask, then the sub-format GUID.
constexpr qsizetype ExtensibleFieldsSize = 40;
constexpr qsizetype SubFormatAt = 24;
// KSDATAFORMAT_SUBTYPE_PCM as it lies in the file.
constexpr char PcmSubFormat[] = "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71";

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The sample format that plays a PCM sample of this many bits, or Unknown;
// 24-bit samples play widened to 32 bits.
QAudioFormat::SampleFormat sampleFormat(quint16 bits)
{
    switch (bits) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 24:
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

// Whether a "fmt " chunk of `size` bytes at `at` describes integer PCM,
// plainly or as WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
bool isPcm(const QByteArray &bytes, qsizetype at, qsizetype size)
{
    const quint16 tag = le16(bytes, at);
    if (tag == PcmFormatTag)
        return true;
    return tag == ExtensibleFormatTag && size >= ExtensibleFieldsSize && at + ExtensibleFieldsSize <= bytes.size()
           && bytes.mid(at + SubFormatAt, 16) == QByteArray(PcmSubFormat, 16);
}

// The layout of a "fmt " chunk's samples: none unless it is mono or stereo
// integer PCM that Qt can play, whose frame length agrees with its channels
// and sample size.
std::optional<WaveSound::Layout> pcmLayout(const QByteArray &bytes, qsizetype at, qsizetype size)
{
    if (!isPcm(bytes, at, size))
        return std::nullopt;
    const quint16 channels = le16(bytes, at + 2);
    const quint32 rate = le32(bytes, at + 4);
    const quint16 blockAlign = le16(bytes, at + 12);
    const quint16 bits = le16(bytes, at + 14);
    if (channels < 1 || channels > 2 || rate == 0 || rate > INT_MAX || sampleFormat(bits) == QAudioFormat::Unknown
        || blockAlign != channels * bits / 8)
        return std::nullopt;
    WaveSound::Layout layout;
    layout.format.setChannelCount(channels);
    layout.format.setSampleRate(int(rate));
    layout.format.setSampleFormat(sampleFormat(bits));
    layout.bytesPerSample = bits / 8;
    return layout;
}

// The samples as Qt plays them: 24-bit ones widened to 32 bits, the rest as
// they are.
QByteArray playable(const QByteArray &samples, int bytesPerSample)
{
    if (bytesPerSample != 3)
        return samples;
    QByteArray wide(samples.size() / 3 * 4, '\0');
    for (qsizetype from = 0, to = 0; from + 3 <= samples.size(); from += 3, to += 4)
        std::copy_n(samples.constData() + from, 3, wide.data() + to + 1);
    return wide;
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
    std::optional<Layout> layout;
    // The chunks follow one another, each padded to an even length; the
    // format must come before the samples.
    for (qsizetype at = 12; at + ChunkHeaderSize <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = le32(bytes, at + 4);
        const qsizetype body = at + ChunkHeaderSize;
        if (id == "fmt " && size >= FmtFieldsSize && body + FmtFieldsSize <= bytes.size()) {
            layout = pcmLayout(bytes, body, size);
        } else if (id == "data") {
            if (!layout)
                return std::nullopt;
            const qsizetype frame = layout->bytesPerSample * layout->format.channelCount();
            const qsizetype length = std::min(size, bytes.size() - body);
            if (length < frame)
                return std::nullopt;
            return WaveSound{layout->format,
                             playable(bytes.mid(body, length - length % frame), layout->bytesPerSample)};
        }
        at = body + size + size % 2;
    }
    return std::nullopt;
}
