/*
 * Turns a record file's bytes into text, trying UTF-8 first and falling back to Windows-1252, one
 * character per byte. textOfStart first drops a UTF-8 sequence cut off at the end of a partial
 * read, so that a cut inside a character does not make valid UTF-8 look invalid.
 */
#include "storage/RecordText.h"

#include <QStringDecoder>

#include <array>

namespace {

// The bytes as UTF-8, or a null string when they are not valid UTF-8.
QString utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    // An empty input may decode to a null string, which callers take as invalid UTF-8; an empty
    // non-null string keeps it counted as UTF-8.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// The bytes as Windows-1252, the encoding of records that older Windows
// programs wrote: Latin-1 but for the letters and signs at 0x80 to 0x9F.
QString windows1252Text(const QByteArray &bytes)
{
    static constexpr std::array<char16_t, 32> from0x80 = {
        u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
        u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178'};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Each byte gives exactly one character, so the text is as long as the bytes.
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? from0x80[byte - 0x80] : char16_t(byte));
    }
    return text;
}

} // namespace

namespace recordtext {

QString textOf(const QByteArray &bytes)
{
    const QString text = utf8Text(bytes);
    return !text.isNull() ? text : windows1252Text(bytes);
}

QString textOfStart(const QByteArray &start, bool fileGoesOn)
{
    qsizetype end = start.size();
    if (fileGoesOn && end > 0) {
        const auto byteAt = [&start](qsizetype i) { return static_cast<unsigned char>(start[i]); };
        // Walks back over at most three continuation bytes (top bits 10) to the byte that starts
        // the last sequence.
        qsizetype lead = end - 1;
        while (lead > 0 && lead > end - 4 && (byteAt(lead) & 0xC0) == 0x80)
            --lead;
        const unsigned char first = byteAt(lead);
        const qsizetype length = (first & 0xE0) == 0xC0   ? 2
                                 : (first & 0xF0) == 0xE0 ? 3
                                 : (first & 0xF8) == 0xF0 ? 4
                                                          : 1;
        // For bytes ending in 0xE2 0x82, lead is end - 2 and the length is 3; 2 < 3, so both bytes
        // are cut off.
        if (end - lead < length)
            end = lead;
    }
    const QString text = utf8Text(start.first(end));
    // Windows-1252 has no multibyte characters, so the fallback reads all of start, cut bytes
    // included.
    return !text.isNull() ? text : windows1252Text(start);
}

} // namespace recordtext
