#pragma once

#include <QByteArray>
#include <QString>

// A record file's bytes as text: UTF-8, as every record is written, or
// Windows-1252, as older Windows programs wrote them.
namespace recordtext {

// The text of the bytes: UTF-8, or Windows-1252 when they are not valid UTF-8.
QString textOf(const QByteArray &bytes);
// The text of a file's first bytes; when the file goes on, a character split
// at the end is left out.
QString textOfStart(const QByteArray &start, bool fileGoesOn);

} // namespace recordtext
