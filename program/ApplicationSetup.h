#pragma once

#include "app/Tavola.h"

// Names the program to the desktop (application name, display name, desktop
// entry) and installs Qt's own Italian texts for its dialogs. Every program
// that shows the game's window calls it right after creating QApplication.
void setUpApplication();

// Where the record files lie for this user: the directory tavola in the
// user's application data ($XDG_DATA_HOME/tavola, %APPDATA%\tavola). Call it
// after setUpApplication().
QString standardRecordFolder();

// The folder a technician set for the records of every user of the computer,
// or nothing: on Linux the key RecordFolder of tavola/tavola.conf in the
// system's configuration folders ($XDG_CONFIG_DIRS, else /etc/xdg); on
// Windows the string value RecordFolder of HKEY_LOCAL_MACHINE\SOFTWARE\Tavola.
QString technicianRecordFolder();
// Where the record files lie: the technician's folder, shared by every user,
// or else this user's own.
Tavola::RecordPlace recordPlace();
