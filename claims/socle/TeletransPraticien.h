#pragma once
// A practitioner's claims settings: his row of Teletrans (teletrans.mdb), found by his code read as a
// whole number ("1" and "01" are one practitioner). Each value is kept as stored: a Null stays Null,
// so that callers tell "no value" from an empty text.
#include "common/passerelles/LectureCartes.h"
#include "platform/core/Variant.h"

#include <QString>
#include <vector>

namespace claims {

struct TeletransPraticien {
    bool trouve = false;
    platform::Variant nossordre, NumFact, codeWebFSE, NumCompteCMU, Lecteur;
};

// The row of the practitioner; trouve false when he has none (or the code is no number).
// Database failures go to the caller as DbError.
TeletransPraticien LitTeletransPraticien(const QString& codePraticien);

// True for a value that holds something: not Null (an empty text counts as a value).
inline bool ADesValeurs(const platform::Variant& v) { return !v.isNull(); }

// The claims trace (the program's trace file): the procedure names itself and writes the message at
// level 2.
void TraceTeletrans(const QString& procedure, const QString& message);

// The current practitioner of the claims work (the main window's PratEnCours).
QString PraticienEnCours();

// Those of `voulus` the practitioner's row lacks, in that order: every one without a row; else a Null
// value, and, when `videManque`, an empty or blank one too (the sentence that says where they are made:
// common::OuReglagesTeletrans).
std::vector<common::ReglageTeletrans> ReglagesTeletransManquants(const TeletransPraticien& t,
                                                                 const std::vector<common::ReglageTeletrans>& voulus,
                                                                 bool videManque);
// The practitioner's card image not read, where it is read: "la carte du praticien n'a pas été lue (« <chemin> »
// introuvable ou illisible). Lisez-la avec le bouton « Lire la carte CPS » de sa fiche : menu Utilitaires -->
// Paramètrage Praticien --> Standard."
QString CartePraticienNonLue(const QString& chemin);
// The same at the head of a message, for the practitioner's own image in the claims folder ("La carte du
// praticien n'a pas été lue (« <dossier>\PS01.xml » ...").
QString CartePraticienNonLuePour(const QString& codePraticien);

}  // namespace claims
