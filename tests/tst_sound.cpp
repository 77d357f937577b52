#include "RecordingOutput.h"
#include "sound/QtSoundPlayer.h"
#include "sound/SoundAfterRepaint.h"
#include "sound/WaveSound.h"

#include <QAudioDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

// The sound cues: read before they are needed, handed to the device from a
// thread of their own as far as it takes them, one at a time, and silence
// whenever they cannot play; the caller never waits for the device.
class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void loadedCuePlays();
    void newCueCutsOffTheLastOne();
    void sameCueStartsAgain();
    void missingFileIsSilent();
    void notAWaveIsSilent();
    void noDeviceIsSilentUntilOneComes();
    void deviceGoneEndsTheCue();
    void busyDeviceEndsTheCueByItsDeadline();
    void stalledDeviceNeverHoldsUpTheCaller();
    void defaultDevicePlaysOrIsSilent();
    void waveIsDecoded_data();
    void waveIsDecoded();
    void extensibleFileFromSoxPlays();
    void cueWaitsForTheRepaintAskedBeforeIt();

private:
    // A player on a recording device, with both cues loaded.
    QtSoundPlayer *playerWithBoth(RecordingOutput *&output);
    // The samples of one of the shipped files.
    static QByteArray samples(const QString &path);
    // Waits until the player has said `times` times that the file is over.
    static bool waitForEnd(QSignalSpy &ended, const QString &path, int times = 1);
    // A wave file of 10 ms of 16-bit mono silence.
    static QByteArray shortWave();

    const QString right = QStringLiteral(TAVOLA_SOUNDS "/Esatto.wav");
    const QString wrong = QStringLiteral(TAVOLA_SOUNDS "/no.wav");
};

QtSoundPlayer *TestSound::playerWithBoth(RecordingOutput *&output)
{
    auto recording = std::make_unique<RecordingOutput>();
    output = recording.get();
    auto *player = new QtSoundPlayer(std::move(recording), this);
    player->load({right, wrong});
    return player;
}

QByteArray TestSound::samples(const QString &path)
{
    const std::optional<WaveSound> sound = WaveSound::read(path);
    return sound ? sound->samples : QByteArray();
}

bool TestSound::waitForEnd(QSignalSpy &ended, const QString &path, int times)
{
    return QTest::qWaitFor(
        [&] {
            return std::count_if(ended.cbegin(), ended.cend(),
                                 [&](const QList<QVariant> &arguments) { return arguments.at(0) == path; })
                   >= times;
        },
        10'000);
}

void TestSound::loadedCuePlays()
{
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QVERIFY(player->isLoaded(right) && player->isLoaded(wrong));
    QSignalSpy started(player, &QtSoundPlayer::started);
    QSignalSpy ended(player, &QtSoundPlayer::ended);

    player->play(right);

    QVERIFY(waitForEnd(ended, right));
    QCOMPARE(started.count(), 1);
    QCOMPARE(player->playing(), QString());
    // The device was opened once, when the cues were read; all of the cue
    // went out, and the device rests again with no timer left running.
    QCOMPARE(output->opened, 1);
    QCOMPARE(output->format().sampleRate(), 44100);
    QCOMPARE(output->written, samples(right));
    QCOMPARE(output->finished, 1);
    QVERIFY(output->resting);
    QVERIFY(player->isIdle());
}

void TestSound::newCueCutsOffTheLastOne()
{
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    output->stall();
    player->play(right);
    QVERIFY(output->waitForStalledWriter());

    player->play(wrong);
    output->release();

    // What the device held of the first cue is dropped before the second.
    QVERIFY(waitForEnd(ended, wrong));
    QCOMPARE(ended.first().at(0).toString(), right);
    QCOMPARE(output->rests, 2);
    QCOMPARE(output->written, samples(right).left(output->room) + samples(wrong));
    QVERIFY(player->isIdle());
}

void TestSound::sameCueStartsAgain()
{
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy started(player, &QtSoundPlayer::started);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    output->stall();
    player->play(wrong);
    QVERIFY(output->waitForStalledWriter());

    player->play(wrong);
    output->release();

    // Cut off, then played again from its beginning.
    QVERIFY(waitForEnd(ended, wrong, 2));
    QCOMPARE(started.count(), 2);
    QCOMPARE(output->written, samples(wrong).left(output->room) + samples(wrong));
}

void TestSound::missingFileIsSilent()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no.wav"));
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    player->load({missing});
    QVERIFY(!player->isLoaded(missing));
    player->play(right);

    player->play(missing);

    // Nothing to play, so nothing is cut off either.
    QVERIFY(waitForEnd(ended, right));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(output->written, samples(right));
}

void TestSound::notAWaveIsSilent()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Esatto.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("questo non è un suono");
    file.close();
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy ended(player, &QtSoundPlayer::ended);

    player->load({path});
    player->play(path);

    QVERIFY(!player->isLoaded(path));
    // Only a loaded cue is posted to the sound thread.
    player->play(right);
    QVERIFY(waitForEnd(ended, right));
    QCOMPARE(ended.count(), 1);
}

void TestSound::noDeviceIsSilentUntilOneComes()
{
    auto recording = std::make_unique<RecordingOutput>();
    RecordingOutput *output = recording.get();
    output->refuse = true;
    QtSoundPlayer player(std::move(recording));
    QSignalSpy started(&player, &QtSoundPlayer::started);
    QSignalSpy ended(&player, &QtSoundPlayer::ended);
    player.load({right, wrong});
    QVERIFY(player.isLoaded(right));

    player.play(right);

    QVERIFY(waitForEnd(ended, right));
    QCOMPARE(started.count(), 0);
    QVERIFY(output->written.isEmpty());
    QVERIFY(player.isIdle());

    // A device plugged in later plays the next cue.
    output->refuse = false;
    player.play(wrong);
    QVERIFY(waitForEnd(ended, wrong));
    QCOMPARE(output->written, samples(wrong));
    QVERIFY(player.isIdle());
}

void TestSound::deviceGoneEndsTheCue()
{
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    output->lastByte = 3 * output->room;

    player->play(right);

    // The cue ends where the device stopped taking samples, and leaves no
    // stream open and no timer running; the next one still tries.
    QVERIFY(waitForEnd(ended, right));
    QCOMPARE(output->written, samples(right).left(output->lastByte));
    QVERIFY(output->resting);
    QVERIFY(player->isIdle());
    player->play(wrong);
    QVERIFY(waitForEnd(ended, wrong));
    QCOMPARE(output->written.size(), output->lastByte);
    QVERIFY(output->resting);
    QVERIFY(player->isIdle());
}

void TestSound::busyDeviceEndsTheCueByItsDeadline()
{
    // A cue of 10 ms, so that its deadline comes soon.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("short.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(shortWave());
    file.close();
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    player->load({path});
    output->busy = true;

    player->play(path);

    // The device neither takes the cue nor ends it; the player gives up on
    // it a while after its length, and closes the stream and its timer.
    QVERIFY(waitForEnd(ended, path));
    QVERIFY(output->written.isEmpty());
    QVERIFY(output->resting);
    QVERIFY(player->isIdle());
}

void TestSound::stalledDeviceNeverHoldsUpTheCaller()
{
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    QSignalSpy started(player, &QtSoundPlayer::started);
    QSignalSpy ended(player, &QtSoundPlayer::ended);
    output->stall();

    player->play(right);
    QVERIFY(output->waitForStalledWriter());

    // While the device holds the sound thread, play() returns at once and
    // the caller's event loop runs.
    player->play(wrong);
    player->play(right);
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    QTRY_COMPARE(player->playing(), right);
    QVERIFY(!player->isIdle());

    output->release();

    // The first cue is cut off, the one asked for meanwhile is passed over
    // for the newest, which plays whole.
    QVERIFY(waitForEnd(ended, right, 2));
    QCOMPARE(ended.count(), 3);
    QCOMPARE(started.count(), 2);
    QCOMPARE(output->written, samples(right).left(output->room) + samples(right));
    QVERIFY(player->isIdle());
}

void TestSound::defaultDevicePlaysOrIsSilent()
{
    QtSoundPlayer player;
    QSignalSpy ended(&player, &QtSoundPlayer::ended);
    player.load({right, wrong});
    QVERIFY(player.isLoaded(right));

    player.play(right);

    QVERIFY(waitForEnd(ended, right));
    QVERIFY(player.isIdle());
}

namespace {

// One RIFF chunk: its name, its length and its body, padded to even length.
QByteArray chunk(const char *id, const QByteArray &body)
{
    QByteArray bytes(id, 4);
    bytes.append(8 - 4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), bytes.data() + 4);
    bytes += body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// The fields of a format chunk; a frame is `align` bytes long, or as long as
// the channels and sample size make it.
QByteArray fmtFields(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int align = -1)
{
    QByteArray body(16, '\0');
    const quint16 frame = align < 0 ? channels * bits / 8 : quint16(align);
    qToLittleEndian<quint16>(tag, body.data());
    qToLittleEndian<quint16>(channels, body.data() + 2);
    qToLittleEndian<quint32>(rate, body.data() + 4);
    qToLittleEndian<quint32>(rate * frame, body.data() + 8);
    qToLittleEndian<quint16>(frame, body.data() + 12);
    qToLittleEndian<quint16>(bits, body.data() + 14);
    return body;
}

// A plain format chunk.
QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int align = -1)
{
    return chunk("fmt ", fmtFields(tag, channels, rate, bits, align));
}

// A WAVE_FORMAT_EXTENSIBLE format chunk whose sub-format GUID starts with
// `subformat` (1 for integer PCM, 3 for floating point).
QByteArray extensible(quint16 subformat, quint16 channels, quint32 rate, quint16 bits, int align = -1)
{
    QByteArray body = fmtFields(0xfffe, channels, rate, bits, align);
    QByteArray extension(24, '\0');
    qToLittleEndian<quint16>(22, extension.data());
    qToLittleEndian<quint16>(bits, extension.data() + 2);
    qToLittleEndian<quint32>(channels == 1 ? 0x4 : 0x3, extension.data() + 4);
    qToLittleEndian<quint16>(subformat, extension.data() + 8);
    extension.replace(12, 12, QByteArray("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12));
    return chunk("fmt ", body + extension);
}

// A whole file around the given chunks.
QByteArray riff(const QByteArray &chunks)
{
    return chunk("RIFF", "WAVE" + chunks);
}

} // namespace

QByteArray TestSound::shortWave()
{
    return riff(fmt(1, 1, 8000, 16) + chunk("data", QByteArray(160, '\0')));
}

void TestSound::waveIsDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("samples");

    const QByteArray four("\x01\x02\x03\x04", 4);
    const QByteArray six("\x01\x02\x03\x04\x05\x06", 6);
    const QByteArray eight("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // Qt has no 24-bit samples: each becomes a 32-bit one, its low byte zero.
    const QByteArray sixAs32("\x00\x01\x02\x03\x00\x04\x05\x06", 8);
    const int uint8 = QAudioFormat::UInt8;
    const int int16 = QAudioFormat::Int16;
    const int int32 = QAudioFormat::Int32;
    struct Pcm
    {
        const char *name;
        quint16 channels;
        quint16 bits;
        int format;
        QByteArray samples;
        QByteArray played;
    };
    const Pcm pcm[] = {
        {"mono 8-bit", 1, 8, uint8, four, four},     {"stereo 8-bit", 2, 8, uint8, four, four},
        {"mono 16-bit", 1, 16, int16, four, four},   {"stereo 16-bit", 2, 16, int16, four, four},
        {"mono 24-bit", 1, 24, int32, six, sixAs32}, {"stereo 24-bit", 2, 24, int32, six, sixAs32},
        {"mono 32-bit", 1, 32, int32, eight, eight}, {"stereo 32-bit", 2, 32, int32, eight, eight},
    };
    for (const Pcm &p : pcm) {
        QTest::addRow("plain %s", p.name) << riff(fmt(1, p.channels, 8000, p.bits) + chunk("data", p.samples)) << 8000
                                          << int(p.channels) << p.format << p.played;
        QTest::addRow("extensible %s", p.name)
            << riff(extensible(1, p.channels, 8000, p.bits) + chunk("data", p.samples)) << 8000 << int(p.channels)
            << p.format << p.played;
        // A frame length that disagrees with the channels and sample size.
        QTest::addRow("plain %s, wrong frame length", p.name)
            << riff(fmt(1, p.channels, 8000, p.bits, p.channels * p.bits / 8 + 1) + chunk("data", p.samples)) << 0 << 0
            << 0 << QByteArray();
        QTest::addRow("extensible %s, wrong frame length", p.name)
            << riff(extensible(1, p.channels, 8000, p.bits, p.channels * p.bits / 8 * 2) + chunk("data", p.samples))
            << 0 << 0 << 0 << QByteArray();
    }
    QTest::newRow("other chunks, odd length, come first")
        << riff(chunk("LIST", "abc") + fmt(1, 1, 22050, 16) + chunk("fact", "wxyz") + chunk("data", four)) << 22050 << 1
        << int16 << four;
    QTest::newRow("half a frame at the end is dropped")
        << riff(fmt(1, 2, 44100, 16) + chunk("data", four + "\x05\x06")) << 44100 << 2 << int16 << four;
    QTest::newRow("data cut short") << riff(fmt(1, 1, 44100, 16) + chunk("data", four)).chopped(2) << 44100 << 1
                                    << int16 << four.left(2);
    QTest::newRow("floating point") << riff(fmt(3, 1, 44100, 32) + chunk("data", four)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("extensible floating point")
        << riff(extensible(3, 1, 44100, 32) + chunk("data", four)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("extensible cut short")
        << riff(chunk("fmt ", extensible(1, 1, 44100, 16).mid(8, 24)) + chunk("data", four)) << 0 << 0 << 0
        << QByteArray();
    QTest::newRow("20-bit") << riff(fmt(1, 1, 44100, 20, 3) + chunk("data", six)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("three channels") << riff(fmt(1, 3, 44100, 16) + chunk("data", six)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("no sample rate") << riff(fmt(1, 1, 0, 16) + chunk("data", four)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("samples before format")
        << riff(chunk("data", four) + fmt(1, 1, 44100, 16)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("no samples") << riff(fmt(1, 1, 44100, 16) + chunk("data", {})) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("no format") << riff(chunk("data", four)) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("format cut short") << riff(fmt(1, 1, 44100, 16)).left(30) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("not a wave") << QByteArray("RIFF\x04\0\0\0AVI ", 12) << 0 << 0 << 0 << QByteArray();
    QTest::newRow("text") << QByteArray("questo non è un suono") << 0 << 0 << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << QByteArray();
}

void TestSound::waveIsDecoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, format);
    QFETCH(QByteArray, samples);

    const std::optional<WaveSound> sound = WaveSound::decode(bytes);

    QCOMPARE(sound.has_value(), !samples.isEmpty());
    if (!sound)
        return;
    QCOMPARE(sound->format.sampleRate(), rate);
    QCOMPARE(sound->format.channelCount(), channels);
    QCOMPARE(int(sound->format.sampleFormat()), format);
    QCOMPARE(sound->samples, samples);
}

void TestSound::extensibleFileFromSoxPlays()
{
    // Written by `sox -n -b 24 -c 2 -r 8000 FILE synth 0.01 sine 440`, which
    // writes 24-bit sound as WAVE_FORMAT_EXTENSIBLE.
    const QString path = QStringLiteral(TAVOLA_TEST_SOUNDS "/sox-24bit-stereo.wav");
    RecordingOutput *output;
    QtSoundPlayer *player = playerWithBoth(output);
    player->load({path});
    QVERIFY(player->isLoaded(path));
    const std::optional<WaveSound> sound = WaveSound::read(path);
    QCOMPARE(sound->format.sampleRate(), 8000);
    QCOMPARE(sound->format.channelCount(), 2);
    QCOMPARE(sound->format.sampleFormat(), QAudioFormat::Int32);
    QCOMPARE(sound->samples.size(), 80 * 2 * 4);
    // A sine wave, not silence.
    QVERIFY(sound->samples.count('\0') < sound->samples.size() / 2);
}

namespace {

// Counts the paint events of the objects it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A player that tells when it is asked to play.
class CallingPlayer : public SoundPlayer
{
public:
    std::function<void(const QString &)> played;
    void play(const QString &path) override { played(path); }
};

} // namespace

// A cue asked for after a change on screen is handed on once the window has
// repainted: the answer shows first, then its cue starts.
void TestSound::cueWaitsForTheRepaintAskedBeforeIt()
{
    QLabel label(QStringLiteral("?"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCoreApplication::processEvents();
    PaintCounter counter;
    label.installEventFilter(&counter);
    CallingPlayer player;
    QStringList played;
    QList<int> paintsWhenPlayed;
    player.played = [&](const QString &path) {
        played << path;
        paintsWhenPlayed << counter.paints;
    };
    SoundAfterRepaint cues(player);

    label.setText(QStringLiteral("Esatto!"));
    cues.play(right);
    QVERIFY(played.isEmpty());
    QTRY_COMPARE(played, QStringList{right});
    QCOMPARE(paintsWhenPlayed, QList<int>{1});
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
