#pragma once
// The card readers' configuration file Galss.ini of the program folder (CheminProgramme & "\Galss.ini"),
// read by the readers' access layer (PSSINW32.DLL), never by this program: the serial ports (channels)
// that carry readers, the reader units (PAD) on each and their two logical units "CPS" and "Log_SV".
//
// EcritConfigurationLecteurs writes, in this order: PROTOCOLE0 (Config, NomLib), CONFIG (NbCanaux "1",
// also when the second channel is written); then, when the first count is not empty, CANAL1 (TCanal,
// Index = the port, Protocole, Caracteristiques, NbPAD = the count) and for each unit i
// "CANAL1.PAD<i>" (PAD, NbLAD) with its ".LAD1" (CPS) and ".LAD2" (Log_SV) sections; then the same for
// the second channel when its count is not empty, whose keys are spelled "Caractéristiques" and
// "NBAlias" (the access layer reads them so). The file's other sections and keys stay, and so do
// unit sections above the count of an earlier writing.
//
// A count is empty (the channel is skipped) or a whole number from 0 to 32767, blanks around it
// allowed; any other count is refused before anything is written. A file that cannot be read or
// written is told.
#include "common/donnees/Refus.h"

#include <QString>

namespace claims {

// The file's Windows path text.
QString FichierConfigurationLecteurs();

// True for a count that EcritConfigurationLecteurs takes: empty, or a whole number from 0 to 32767.
bool EstNombreLecteurs(const QString& nombre);
// The refusal of a count, in the settings window's box.
common::Refus RefusNombreLecteurs(const QString& nombre);

// Refused when a count is refused, or when the file cannot be written.
common::Resultat<void> EcritConfigurationLecteurs(const QString& port1, const QString& port2, const QString& nombre1,
                                                  const QString& nombre2);

}  // namespace claims
