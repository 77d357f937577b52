#include "program/ApplicationSetup.h"
#include "program/GameSession.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    const Tavola::RecordPlace place = recordPlace();
    GameSession session(QtToolkit::endProcessNow, [place] { return place; });
    session.start();
    return QApplication::exec();
}
