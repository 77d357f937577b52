#pragma once

// Names the program to the desktop (application name, display name, desktop
// entry) and installs Qt's own Italian texts for its dialogs. Every program
// that shows the game's window calls it right after creating QApplication.
void setUpApplication();

class QString;

// Where the record files lie for this user: the directory tavola in the
// user's application data ($XDG_DATA_HOME/tavola, %APPDATA%\tavola). Call it
// after setUpApplication().
QString standardRecordFolder();
