#include "program/ApplicationSetup.h"
#include "program/GameSession.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    const QString recordFolder = standardRecordFolder();
    GameSession session(QtToolkit::endProcessNow, [recordFolder] { return recordFolder; });
    session.start();
    return QApplication::exec();
}
