// Plays the game's cues through the real sound path, driven line by line on
// standard input, for a check that moves the sound server's sinks under it:
//   play right|wrong   posts a cue; answers "posted MICROSECONDS"
//   ping               answers "pong MILLISECONDS", the longest gap between
//                      two ticks of a 10 ms timer on this thread since the
//                      last ping
//   quit               ends at once, whatever the sound thread is doing
// "started PATH" and "ended PATH" go to standard error as the cues go.
#include "sound/QtSoundPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Writes one line and flushes it, so that the driving script sees it at once.
void say(FILE *stream, const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        say(stderr, QStringLiteral("usage: sound_server_check SOUNDS_FOLDER"));
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString right = folder + QStringLiteral("/Esatto.wav");
    const QString wrong = folder + QStringLiteral("/no.wav");
    QtSoundPlayer player;
    QObject::connect(&player, &QtSoundPlayer::started, [](const QString &path) { say(stderr, "started " + path); });
    QObject::connect(&player, &QtSoundPlayer::ended, [](const QString &path) { say(stderr, "ended " + path); });
    player.load({right, wrong});

    // The longest wait of this thread's event loop since the last ping.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start(10);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream lines(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = lines.readLine();
        if (line.isNull() || line == QLatin1String("quit"))
            std::_Exit(EXIT_SUCCESS);
        if (line.startsWith(QLatin1String("play "))) {
            QElapsedTimer call;
            call.start();
            player.play(line.endsWith(QLatin1String("right")) ? right : wrong);
            say(stdout, QStringLiteral("posted %1").arg(call.nsecsElapsed() / 1000));
        } else if (line == QLatin1String("ping")) {
            say(stdout, QStringLiteral("pong %1").arg(std::max(longestGap, sinceTick.elapsed())));
            longestGap = 0;
        }
    });
    say(stdout, QStringLiteral("ready"));
    return QCoreApplication::exec();
}
