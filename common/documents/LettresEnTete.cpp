#include "common/documents/LettresEnTete.h"

#include "common/Globals.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/NomsDates.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"

namespace common {

namespace {
// A path as one key: native, upper case, the layer's ".docx" read as the ".doc" it stands for.
QString cleFichier(const QString& chemin) {
    QString k = platform::fs::nativePath(chemin).toUpper();
    if (k.endsWith(QStringLiteral(".DOCX"))) k.chop(1);
    return k;
}
}  // namespace

bool LettreRefusee(const QString& chemin) {
    static const char* const kRefusees[] = {
        "ModèleWord1.doc",   "ModèleOrdonnance1.doc", "ModèleRelance1.doc", "ModeleLettreRelance.doc",
        "OrdonnanceType.doc", "Relance1.doc",         "Relance2.doc",       "Relance3.doc",
        "Relance4.doc"};
    const QString cle = cleFichier(chemin);
    for (const char* nom : kRefusees)
        if (cle == cleFichier(CheminDocuments + QLatin1Char('\\') + QString::fromUtf8(nom))) return true;
    return false;
}

IssueLettres EditeLettresEnTete(const std::vector<DestinataireLettre>& destinataires, const QString& lettre,
                                bool imprime, const QString& codePraticien) {
    IssueLettres issue;
    const QString modele = CheminProgramme + QStringLiteral("\\Fichiers\\ModèleWord.doc");
    const QString copie = CheminProgramme + QStringLiteral("\\Documents\\ModèleWord1.doc");
    for (const DestinataireLettre& d : destinataires) {
        ApplicationWord word;
        QString enregistree;
        try {
            const CellulesEnTete cellules =
                LitCellulesEnTete(codePraticien, d.patient, 25, EchecEnTete::Arrete, QDate(), d.adresse);
            RemplitModeleEntete(word, modele, cellules, EchecEnTete::Arrete);
            EnregistreModeleEntete(word, copie, true, EchecEnTete::Arrete);
            word.Ouvre(lettre);
            word.PlaceEnTete();  // a body without "Entete" is taken as it is
            enregistree = CreeFichierDate(CheminProgramme + QStringLiteral("\\Word"), QStringLiteral("Imp"),
                                          QStringLiteral(".doc"));
            word.EnregistreSous(enregistree);
        } catch (const platform::db::DbError& e) {
            issue.echecs << d.nom + QStringLiteral(" : ") + e.description();
            word.Quitte();
            continue;
        }
        try {
            if (imprime)
                word.Imprime();
            else
                word.Montre();
            issue.faites << enregistree;
        } catch (const platform::db::DbError&) {
            issue.echecs << d.nom;  // the print or show told its own reason
        }
        word.Quitte();
    }
    return issue;
}

}  // namespace common
