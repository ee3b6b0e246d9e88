/*
 * Prepares the launches of Dexis and Trophy as plans: values that list the files to write, the
 * folders to make and the command line to start. The Plan functions only build these values; the
 * two Branche functions gather the remaining inputs, a patient row or a global path, and pass the
 * plan to ExecutePlan. A change to a file's content or a command line therefore belongs in the
 * builders.
 */
#include "imaging/DexisTrophy.h"

#include "common/programme/Globals.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "imaging/LigneCommande.h"
#include "imaging/TableImagerie.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"

namespace imaging {

// A row with number 123, practitioner A and birth date 14/07/1985 gives a first line such as
// "Martin, LUC 14.07.85 (123/A)". Only the first name is put in capitals.
QByteArray FichierDexis(const std::optional<PatientImagerie>& patient, const QString& codePraticien) {
    QStringList lignes;
    if (patient) {
        const QString nom = common::rtrimSpaces(patient->nom);
        const QString prenom = common::rtrimSpaces(patient->prenom).toUpper();
        QString date;
        if (!common::EstVide(patient->dateNais)) {
            const QString d = common::TexteValeur(patient->dateNais);
            // Cuts by position, so the text must read like 14/07/1985: characters 0-1, 3-4 and 8-9
            // give " 14.07.85". The leading blank separates the date from the name in the first
            // line and also appears after "BD=".
            date = QLatin1Char(' ') + d.mid(0, 2) + QLatin1Char('.') + d.mid(3, 2) + QLatin1Char('.') + d.mid(8, 2);
        }
        const QString titre = common::EstVide(platform::Variant(patient->titre)) ? QString() : patient->titre;
        lignes << nom + QStringLiteral(", ") + prenom + date + QStringLiteral(" (") + QString::number(patient->cptid) +
                      QLatin1Char('/') + codePraticien + QLatin1Char(')')
               << QStringLiteral("LN=") + nom << QStringLiteral("FN=") + prenom << QStringLiteral("BD=") + date
               << QStringLiteral("SX=") + titre;
    } else {
        // Without a row the file still has five lines, the first three being empty pairs of
        // quotes.
        lignes << QString() << QString() << QString() << QStringLiteral("BD=") << QStringLiteral("SX=");
    }
    QByteArray octets;
    for (const QString& l : lignes) octets += '"' + EnWindows1252(l) + "\"\r\n";
    return octets;
}

PlanImagerie PlanDexis(const ContexteLancement& c, const std::optional<PatientImagerie>& patient) {
    PlanImagerie p;
    p.entree = NomEntreeImagerie(ChoixDexis);
    p.fichiers.push_back({QStringLiteral("c:\\Dexis\\XPATINF.0"), FichierDexis(patient, c.codePraticien),
                          FichierPlan::Mode::RemplacePartage});
    p.demarrage = DemarrageLigneCommande(QStringLiteral("c:\\Dexis\\Dexis.exe ") + c.numeroTexte,
                                         platform::ui::WindowStyle::Minimised);
    return p;
}

// "TW" is joined directly to the imaging folder, which must therefore end with its separator.
QString DossierTrophy(const QString& dossierImagerie, long long numero, const QString& cheminFichiers) {
    QString dossier = dossierImagerie;
    if (!cheminFichiers.startsWith(QLatin1Char('C'), Qt::CaseInsensitive)) dossier = common::trimSpaces(dossier);
    // The sign takes one of the eight places: 42 gives "00000042" and -42 gives "-0000042". A
    // longer number is not cut.
    const QString chiffres = numero < 0 ? QLatin1Char('-') + QString::number(-numero).rightJustified(7, QLatin1Char('0'))
                                        : QString::number(numero).rightJustified(8, QLatin1Char('0'));
    QString chemin;
    if (!platform::fs::childPath(dossier + QStringLiteral("TW"), chiffres, &chemin)) return {};
    return chemin;
}

// For folder D:\Img\TW\00000042 the line ends "-PD:\Img\TW\00000042 -NMARTIN Luc".
QString LigneTrophy(const QString& dossierPatient, const QString& nomPatient, const QString& prenomPatient) {
    return QStringLiteral("C:\\TW\\TW.exe -P") + dossierPatient + QStringLiteral(" -N") + common::trimSpaces(nomPatient) +
           QLatin1Char(' ') + common::trimSpaces(prenomPatient);
}

PlanImagerie PlanTrophy(const ContexteLancement& c, const QString& cheminFichiers) {
    PlanImagerie p;
    p.entree = NomEntreeImagerie(ChoixTrophy);
    const QString dossier = DossierTrophy(c.valeurs.dossier, c.numero, cheminFichiers);
    // Without a folder the plan goes back with its entry name alone: no folder to make and no
    // program to start.
    if (dossier.isEmpty()) return p;
    p.dossiers.push_back(dossier);
    // The folder listed for creation serves both as the -P argument and as the working folder of
    // the start.
    p.demarrage = DemarrageLigneCommande(LigneTrophy(dossier, c.nomPatient, c.prenomPatient),
                                         platform::ui::WindowStyle::Minimised, dossier);
    return p;
}

void BrancheDexis(const ContexteLancement& c) {
    std::optional<PatientImagerie> patient;
    try {
        patient = LitPatientImagerie(c.numero);
    } catch (const platform::db::DbError&) {
        // An unreadable row is written as no row; Dexis still starts.
    }
    ExecutePlan(PlanDexis(c, patient));
}

// The global path is read here and passed down, so PlanTrophy depends only on its arguments.
void BrancheTrophy(const ContexteLancement& c) { ExecutePlan(PlanTrophy(c, common::EtatChemins.CheminFichiers)); }

}  // namespace imaging
