#include "program/ApplicationSetup.h"
#include "program/GameSession.h"

#include <QApplication>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // Qt keeps a PCRE2 JIT stack for each thread that matched a regular
    // expression and frees it as the thread ends; in the MinGW build that
    // free can crash the program when several threads come and go. Matching
    // without the JIT keeps no such stack.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    QApplication app(argc, argv);
    setUpApplication();

    const Tavola::RecordPlace place = recordPlace();
    GameSession session(QtToolkit::endProcessNow, [place] { return place; });
    session.start();
    return QApplication::exec();
}
