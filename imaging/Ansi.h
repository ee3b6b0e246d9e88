#pragma once
// The workstation's ANSI code page (Windows-1252 on French systems), in which the imaging programs'
// files and exchange texts are written and read.
#include <QByteArray>
#include <QString>

namespace imaging {

// A text in that code page; a character it lacks is replaced.
QByteArray EnWindows1252(const QString& texte);
// Bytes of that code page, one character each (a byte the code page leaves undefined keeps its value).
QString DecodeAnsi(const QByteArray& octets);

}  // namespace imaging
