#pragma once
// The 28 pictures of the appointment blocks (piece "Top", "Mid", "Low", "Dbl" times the seven
// weekday colour words), drawn by the installation into the program folder's Images folder: a bar
// at the cell's left edge in the weekday colour, its top rounded on "Top", its bottom on "Low",
// both on "Dbl", straight on "Mid". A file already there is never overwritten.
#include <QImage>
#include <QStringList>

namespace appointments {

namespace carnet {

// The picture of a piece for a weekday 1..7.
QImage DessinePiece(const QString& morceau, int jour);
// Writes the missing pictures into "<programme>\Images"; one French line per file written.
QStringList EcritImagesBlocs(const QString& cheminProgramme);

}  // namespace carnet

}  // namespace appointments
