/*
 * Keeps each loaded wave file in memory and hands sounds to a SoundStream that runs on a thread
 * named "sound". The stream's signals arrive queued on this object's thread, where the playing
 * path is updated before they are passed on.
 */
#include "sound/QtSoundPlayer.h"

#include "sound/AudioSinkOutput.h"
#include "sound/SoundStream.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// How long the player, when destroyed, waits for the sound thread to end.
constexpr int ShutdownMs = 2000;

} // namespace

QtSoundPlayer::QtSoundPlayer(QObject *parent) : QtSoundPlayer(std::make_unique<AudioSinkOutput>(), parent) { }

QtSoundPlayer::QtSoundPlayer(std::unique_ptr<SoundOutput> output, QObject *parent)
    : QObject(parent), m_thread(new QThread), m_stream(new SoundStream(std::move(output)))
{
    m_thread->setObjectName(QStringLiteral("sound"));
    m_stream->moveToThread(m_thread);
    connect(m_stream, &SoundStream::started, this, [this](const QString &path) {
        m_playing = path;
        emit started(path);
    });
    // An ended for an older sound that arrives after a newer one has started leaves the newer path
    // in place.
    connect(m_stream, &SoundStream::ended, this, [this](const QString &path) {
        if (m_playing == path)
            m_playing.clear();
        emit ended(path);
    });
    m_thread->start();
}

QtSoundPlayer::~QtSoundPlayer()
{
    disconnect(m_stream, nullptr, this, nullptr);
    // The stream is deleted on its own thread, where its timer lives, and that thread quits from
    // inside its own event loop.
    QMetaObject::invokeMethod(m_stream, [stream = m_stream] {
        delete stream;
        QThread::currentThread()->quit();
    });
    // A sound system that never answers keeps its thread: it is left behind
    // rather than let hold up the end of the program.
    if (m_thread->wait(QDeadlineTimer(ShutdownMs)))
        delete m_thread;
}

void QtSoundPlayer::load(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A path already loaded is skipped, so loading it again neither rereads the file nor
        // prepares the device a second time.
        if (m_sounds.count(path) || !QFileInfo(path).isFile())
            continue;
        std::optional<WaveSound> sound = WaveSound::read(path);
        if (!sound)
            continue;
        const WaveSound &loaded = m_sounds[path] = std::move(*sound);
        // Only the first format opens the device. A sound in another format reopens the device
        // when it plays.
        m_stream->prepare(loaded.format);
    }
}

bool QtSoundPlayer::isLoaded(const QString &path) const
{
    return m_sounds.count(path) != 0;
}

QString QtSoundPlayer::playing() const
{
    return m_playing;
}

bool QtSoundPlayer::isIdle() const
{
    return m_stream->isIdle();
}

void QtSoundPlayer::play(const QString &path)
{
    const auto found = m_sounds.find(path);
    if (found != m_sounds.end())
        m_stream->post(path, found->second);
}
