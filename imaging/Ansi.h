#pragma once
// The workstation's ANSI code page (Windows-1252 on French systems), in which the imaging programs'
// files and exchange texts are written.
#include <QByteArray>
#include <QString>

namespace imaging {

QString DecodeAnsi(const QByteArray& octets);
QByteArray EncodeAnsi(const QString& texte);

}  // namespace imaging
