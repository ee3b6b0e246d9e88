#pragma once
// The three passwords' change: a practitioner's PasPrat and PasPratStat (Praticien of the shared
// Param.mdb, codeprat as text) and the practice's PasGene (Cabinet), each stored in the digest form of
// common/donnees/MotDePasse.h; and the scope of the statistics password, record 1 of the practitioner's file
// "FiOrMp.<code>" in the data folder (a 16-bit little-endian 0 "Statistiques" or 1 "Statistiques et
// Suppression des lignes d'historique" in the first two bytes of the 8-byte record).
//
// The save writes every accepted password in one write transaction, after checking each old password
// again inside it (another workstation may have changed it meanwhile); the scope file is written only
// with the statistics password's row, and put back as it was when the rows cannot be kept. Database
// errors go to the caller as DbError, nothing written.
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// The practitioner codes, in the order the table gives them.
QStringList LitCodesMotsDePasse();

enum class ColonneMotDePasse { Praticien, Statistiques, Logiciel };
// The stored value of one password (PasPrat, PasPratStat of the practitioner, or PasGene); nothing
// when the practitioner (or the practice row) has no row.
std::optional<platform::Variant> LitMotDePasse(ColonneMotDePasse colonne, const QString& codePraticien);

// One accepted column: the old password as typed (checked again) and the new one (empty removes it).
struct NouveauMotDePasse {
    QString ancien, nouveau;
};
struct ChangementMotsDePasse {
    QString codePraticien;  // the code the practitioner columns were checked for
    std::optional<NouveauMotDePasse> praticien, statistiques, logiciel;
    int portee = 0;  // the statistics password's scope
};
enum class ResultatMotsDePasse {
    Enregistre,
    AncienRefuse,     // an old password no longer matches: nothing written
    PraticienAbsent,  // the practitioner's row is gone: nothing written
    FichierNonEcrit,  // the scope file could not be written: nothing written
};
ResultatMotsDePasse EnregistreMotsDePasse(const ChangementMotsDePasse& changement);

// The scope file's path text: FiOrMp, a point and the code's first two characters.
QString FichierPorteeStatistiques(const QString& codePraticien);

}  // namespace settings
