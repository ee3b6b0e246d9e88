#pragma once
// The workstation's ANSI code page (Windows-1252 on French systems), in which the imaging programs'
// files and exchange texts are written and read.
#include <QByteArray>
#include <QString>

namespace imaging {

// A text in that code page. A letter the code page lacks is written as its nearest plain Latin
// letters (ą → a, Ł → L, ř → r, ș → s, Ж → Z), by ICU's transliteration "Any-Latin; Latin-ASCII";
// what has none (an emoji, a symbol) is written "?". Never a control character in place of a letter:
// the programs that read these files as text stop at the old end-of-file mark (byte 0x1A).
QByteArray EnWindows1252(const QString& texte);
// Bytes of that code page, one character each (a byte the code page leaves undefined keeps its value).
QString DecodeAnsi(const QByteArray& octets);

}  // namespace imaging
