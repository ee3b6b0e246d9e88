#pragma once
// The workstation's ANSI code page (Windows-1252 on French systems), in which the imaging programs'
// files and exchange texts are read (EnWindows1252, imaging/Plan.h, writes them).
#include <QByteArray>
#include <QString>

namespace imaging {

QString DecodeAnsi(const QByteArray& octets);

}  // namespace imaging
