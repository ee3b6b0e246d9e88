/*
 * Gives the full path of each database of the program, one function per file, and a table that
 * lists them all. The functions are grouped by folder: Bases follows CheminFichiers, BasesPoste
 * and BasesImpression use subfolders of CheminProgramme, and BasesRacine has a fixed path. A path
 * is put together at each call from the folder held at that moment, so the folders must be set
 * before the first use and a later change is followed at once. ToutesLesBases pairs each file name
 * with its function, so a new database needs both a function and a row.
 */
#include "common/Bases.h"

#include "common/Globals.h"

namespace common {

namespace Bases {
// The separator is added here, so CheminFichiers is expected without a final backslash:
// "D:\Donnees" gives "D:\Donnees\Actes.mdb". With an empty folder the result would be
// "\Actes.mdb", at the root of the current drive. Nothing checks that the file exists; that is
// left to whoever opens it.
QString Actes() { return CheminFichiers + QStringLiteral("\\Actes.mdb"); }
// BasesPoste has a function of the same name for a file of the same name in another folder. Code
// that writes "using namespace" for both groups could not call either without its prefix.
QString ActesEffectues() { return CheminFichiers + QStringLiteral("\\ActesEffectues.mdb"); }
// The extension is in capitals here, as in LogicielCompta and Version. It matters wherever names
// are compared with case, and the row in the table repeats it.
QString ActesRecettes() { return CheminFichiers + QStringLiteral("\\ActesRecettes.MDB"); }
QString Alarmes() { return CheminFichiers + QStringLiteral("\\Alarmes.mdb"); }
QString CarnetRDV() { return CheminFichiers + QStringLiteral("\\CarnetRDV.mdb"); }
QString CarteVitaleDegradee() { return CheminFichiers + QStringLiteral("\\CarteVitaleDegradee.mdb"); }
QString CodeSecuSociale() { return CheminFichiers + QStringLiteral("\\CodeSecuSociale.mdb"); }
QString Comm() { return CheminFichiers + QStringLiteral("\\Comm.mdb"); }
QString Commentaires() { return CheminFichiers + QStringLiteral("\\Commentaires.mdb"); }
QString ComptesBanques() { return CheminFichiers + QStringLiteral("\\ComptesBanques.mdb"); }
QString Contacts() { return CheminFichiers + QStringLiteral("\\Contacts.mdb"); }
// Three colour files have close names: this one, CouleurActeDevis and CouleurPraticien. Only this
// one also has a counterpart in BasesPoste.
QString CouleurActe() { return CheminFichiers + QStringLiteral("\\CouleurActe.mdb"); }
QString CouleurActeDevis() { return CheminFichiers + QStringLiteral("\\CouleurActeDevis.mdb"); }
QString CouleurPraticien() { return CheminFichiers + QStringLiteral("\\CouleurPraticien.mdb"); }
// The file name starts with a small letter, unlike the function's.
QString DepOrtho() { return CheminFichiers + QStringLiteral("\\depOrtho.mdb"); }
QString Devis() { return CheminFichiers + QStringLiteral("\\Devis.mdb"); }
QString DevisType2() { return CheminFichiers + QStringLiteral("\\DevisType2.mdb"); }
// The file name has an accent that the function's name lacks, so one cannot be derived from the
// other. The source must be read in its right encoding by the compiler, or the path would name
// another file.
QString DetailDevis() { return CheminFichiers + QStringLiteral("\\DétailDevis.mdb"); }
QString ExamClinique() { return CheminFichiers + QStringLiteral("\\ExamClinique.mdb"); }
QString FichePatientOrtho() { return CheminFichiers + QStringLiteral("\\FichePatientOrtho.mdb"); }
// Also present in BasesPoste; the prefix at the call decides which of the two files is opened.
QString FiPreference() { return CheminFichiers + QStringLiteral("\\FiPreference.mdb"); }
QString Fisoin() { return CheminFichiers + QStringLiteral("\\Fisoin.mdb"); }
// TempFSE, further down, is a separate file and not another path to this one.
QString FSE() { return CheminFichiers + QStringLiteral("\\FSE.mdb"); }
QString ImpressionMolvex() { return CheminFichiers + QStringLiteral("\\ImpressionMolvex.mdb"); }
QString ImpressionPatients() { return CheminFichiers + QStringLiteral("\\ImpressionPatients.mdb"); }
QString Initialisation() { return CheminFichiers + QStringLiteral("\\Initialisation.mdb"); }
QString LastSave() { return CheminFichiers + QStringLiteral("\\LastSave.mdb"); }
QString LienAssurSocial() { return CheminFichiers + QStringLiteral("\\LienAssurSocial.mdb"); }
// One letter separates this file from the next, Lienfamr. Both names are valid, so a slip between
// them compiles and shows only when the wrong file is opened.
QString Lienfam() { return CheminFichiers + QStringLiteral("\\Lienfam.mdb"); }
QString Lienfamr() { return CheminFichiers + QStringLiteral("\\Lienfamr.mdb"); }
// "Patient" is singular here and plural in the two listings that follow; the file names keep the
// same difference.
QString ListingPatientRDV() { return CheminFichiers + QStringLiteral("\\ListingPatientRDV.mdb"); }
QString ListingPatientsCrees() { return CheminFichiers + QStringLiteral("\\ListingPatientsCrees.mdb"); }
QString ListingPatientsVisu() { return CheminFichiers + QStringLiteral("\\ListingPatientsVisu.mdb"); }
QString LogicielCompta() { return CheminFichiers + QStringLiteral("\\LogicielCompta.MDB"); }
QString Medicaments() { return CheminFichiers + QStringLiteral("\\Medicaments.mdb"); }
QString NouveauPatient() { return CheminFichiers + QStringLiteral("\\NouveauPatient.mdb"); }
QString Ordonnances() { return CheminFichiers + QStringLiteral("\\Ordonnances.mdb"); }
// Four other functions of this group start with the same letters, and each has its own file. Param
// and Paramcouleurs exist in BasesPoste too.
QString Param() { return CheminFichiers + QStringLiteral("\\Param.mdb"); }
QString Paramcouleurs() { return CheminFichiers + QStringLiteral("\\Paramcouleurs.mdb"); }
QString ParametresFTP() { return CheminFichiers + QStringLiteral("\\ParametresFTP.mdb"); }
QString ParamImpression() { return CheminFichiers + QStringLiteral("\\ParamImpression.mdb"); }
// The file name is all in small letters, while the function's name has capitals.
QString ParamPlanBouche() { return CheminFichiers + QStringLiteral("\\paramplanbouche.mdb"); }
QString Patient() { return CheminFichiers + QStringLiteral("\\Patient.mdb"); }
// As with DetailDevis, the accent is in the file name only.
QString PatientArchive() { return CheminFichiers + QStringLiteral("\\PatientArchivé.mdb"); }
QString PhraseDevis() { return CheminFichiers + QStringLiteral("\\PhraseDevis.mdb"); }
QString PreferencesKORSA() { return CheminFichiers + QStringLiteral("\\PreferencesKORSA.mdb"); }
QString Prescriptions() { return CheminFichiers + QStringLiteral("\\Prescriptions.mdb"); }
// The capitals differ between this name and PsoinuseDevis, in the functions as in the files.
QString PSoinUse() { return CheminFichiers + QStringLiteral("\\PSoinUse.mdb"); }
QString PsoinuseDevis() { return CheminFichiers + QStringLiteral("\\PsoinuseDevis.mdb"); }
QString Recette() { return CheminFichiers + QStringLiteral("\\Recette.mdb"); }
// A different file from Recette, with one more letter at the end of its name.
QString Recettew() { return CheminFichiers + QStringLiteral("\\Recettew.mdb"); }
QString Reglements() { return CheminFichiers + QStringLiteral("\\Reglements.mdb"); }
// Relance, RelancesKorsa and RelancesWord are three files; the first is singular.
QString Relance() { return CheminFichiers + QStringLiteral("\\Relance.mdb"); }
QString RelancesKorsa() { return CheminFichiers + QStringLiteral("\\RelancesKorsa.mdb"); }
QString RelancesWord() { return CheminFichiers + QStringLiteral("\\RelancesWord.mdb"); }
// Another file name in small letters, with a capital in the function's name only.
QString Teletrans() { return CheminFichiers + QStringLiteral("\\teletrans.mdb"); }
QString TempFSE() { return CheminFichiers + QStringLiteral("\\TempFSE.mdb"); }
QString Traitement() { return CheminFichiers + QStringLiteral("\\Traitement.mdb"); }
QString Version() { return CheminFichiers + QStringLiteral("\\Version.MDB"); }
QString ZeroRDV() { return CheminFichiers + QStringLiteral("\\ZeroRDV.mdb"); }
}  // namespace Bases

namespace BasesPoste {
// This group adds "\Fichiers" to CheminProgramme itself. With CheminProgramme "C:\Prog" and
// CheminFichiers "S:\Base", this gives "C:\Prog\Fichiers\ActesEffectues.mdb" and the function of
// the same name in Bases gives "S:\Base\ActesEffectues.mdb". If CheminFichiers is
// "C:\Prog\Fichiers", both groups lead to the same file.
QString ActesEffectues() { return CheminProgramme + QStringLiteral("\\Fichiers\\ActesEffectues.mdb"); }
QString ActesPlanBouche() { return CheminProgramme + QStringLiteral("\\Fichiers\\ActesPlanBouche.mdb"); }
QString Album() { return CheminProgramme + QStringLiteral("\\Fichiers\\Album.mdb"); }
QString ChangePatient() { return CheminProgramme + QStringLiteral("\\Fichiers\\ChangePatient.mdb"); }
QString CouleurActe() { return CheminProgramme + QStringLiteral("\\Fichiers\\CouleurActe.mdb"); }
QString FiPreference() { return CheminProgramme + QStringLiteral("\\Fichiers\\FiPreference.mdb"); }
// ImpRec, Impression and ImprimeHisto exist in this group alone, whereas ImpressionMolvex and
// ImpressionPatients have counterparts in Bases.
QString ImpRec() { return CheminProgramme + QStringLiteral("\\Fichiers\\ImpRec.mdb"); }
QString Impression() { return CheminProgramme + QStringLiteral("\\Fichiers\\Impression.mdb"); }
QString ImpressionMolvex() { return CheminProgramme + QStringLiteral("\\Fichiers\\ImpressionMolvex.mdb"); }
QString ImpressionPatients() { return CheminProgramme + QStringLiteral("\\Fichiers\\ImpressionPatients.mdb"); }
QString ImprimeHisto() { return CheminProgramme + QStringLiteral("\\Fichiers\\ImprimeHisto.mdb"); }
QString Messagerie() { return CheminProgramme + QStringLiteral("\\Fichiers\\Messagerie.mdb"); }
// Unlike Bases, this group has no ParamImpression, ParamPlanBouche or ParametresFTP.
QString Param() { return CheminProgramme + QStringLiteral("\\Fichiers\\Param.mdb"); }
QString Paramcouleurs() { return CheminProgramme + QStringLiteral("\\Fichiers\\Paramcouleurs.mdb"); }
QString PatientCarnetRDV() { return CheminProgramme + QStringLiteral("\\Fichiers\\PatientCarnetRDV.mdb"); }
QString PreferencesKORSA() { return CheminProgramme + QStringLiteral("\\Fichiers\\PreferencesKORSA.mdb"); }
QString Version() { return CheminProgramme + QStringLiteral("\\Fichiers\\Version.MDB"); }
}  // namespace BasesPoste

namespace BasesImpression {
// The third file called ImpressionPatients.mdb: it lies in "\Impression" beside "\Fichiers", so it
// stays distinct from the one in BasesPoste even when the other two coincide.
QString ImpressionPatients() { return CheminProgramme + QStringLiteral("\\Impression\\ImpressionPatients.mdb"); }
}  // namespace BasesImpression

namespace BasesRacine {
// This path depends on no folder setting, so it can be asked for before CheminFichiers and
// CheminProgramme are known.
QString CheminMolvex() { return QStringLiteral("C:\\CheminMolvex.mdb"); }
}  // namespace BasesRacine

// A row holds its group, its file name and the address of its function, not a path. Calling the
// function gives the path for the folders in force at that time, so the table stays right when
// they change. The file name alone does not identify a row, since "ImpressionPatients.mdb" appears
// in three groups; the group and the name together do.
const std::vector<NomBase>& ToutesLesBases() {
    // Built at the first call and kept until the program ends. The names are typed again rather
    // than taken from the functions, so renaming a file means changing both places. The rows
    // follow the order of the functions above, which makes a missing one easy to spot.
    static const std::vector<NomBase> toutes{
        {"Bases", QStringLiteral("Actes.mdb"), &Bases::Actes},
        {"Bases", QStringLiteral("ActesEffectues.mdb"), &Bases::ActesEffectues},
        {"Bases", QStringLiteral("ActesRecettes.MDB"), &Bases::ActesRecettes},
        {"Bases", QStringLiteral("Alarmes.mdb"), &Bases::Alarmes},
        {"Bases", QStringLiteral("CarnetRDV.mdb"), &Bases::CarnetRDV},
        {"Bases", QStringLiteral("CarteVitaleDegradee.mdb"), &Bases::CarteVitaleDegradee},
        {"Bases", QStringLiteral("CodeSecuSociale.mdb"), &Bases::CodeSecuSociale},
        {"Bases", QStringLiteral("Comm.mdb"), &Bases::Comm},
        {"Bases", QStringLiteral("Commentaires.mdb"), &Bases::Commentaires},
        {"Bases", QStringLiteral("ComptesBanques.mdb"), &Bases::ComptesBanques},
        {"Bases", QStringLiteral("Contacts.mdb"), &Bases::Contacts},
        {"Bases", QStringLiteral("CouleurActe.mdb"), &Bases::CouleurActe},
        {"Bases", QStringLiteral("CouleurActeDevis.mdb"), &Bases::CouleurActeDevis},
        {"Bases", QStringLiteral("CouleurPraticien.mdb"), &Bases::CouleurPraticien},
        {"Bases", QStringLiteral("depOrtho.mdb"), &Bases::DepOrtho},
        {"Bases", QStringLiteral("Devis.mdb"), &Bases::Devis},
        {"Bases", QStringLiteral("DevisType2.mdb"), &Bases::DevisType2},
        {"Bases", QStringLiteral("DétailDevis.mdb"), &Bases::DetailDevis},
        {"Bases", QStringLiteral("ExamClinique.mdb"), &Bases::ExamClinique},
        {"Bases", QStringLiteral("FichePatientOrtho.mdb"), &Bases::FichePatientOrtho},
        {"Bases", QStringLiteral("FiPreference.mdb"), &Bases::FiPreference},
        {"Bases", QStringLiteral("Fisoin.mdb"), &Bases::Fisoin},
        {"Bases", QStringLiteral("FSE.mdb"), &Bases::FSE},
        {"Bases", QStringLiteral("ImpressionMolvex.mdb"), &Bases::ImpressionMolvex},
        {"Bases", QStringLiteral("ImpressionPatients.mdb"), &Bases::ImpressionPatients},
        {"Bases", QStringLiteral("Initialisation.mdb"), &Bases::Initialisation},
        {"Bases", QStringLiteral("LastSave.mdb"), &Bases::LastSave},
        {"Bases", QStringLiteral("LienAssurSocial.mdb"), &Bases::LienAssurSocial},
        {"Bases", QStringLiteral("Lienfam.mdb"), &Bases::Lienfam},
        {"Bases", QStringLiteral("Lienfamr.mdb"), &Bases::Lienfamr},
        {"Bases", QStringLiteral("ListingPatientRDV.mdb"), &Bases::ListingPatientRDV},
        {"Bases", QStringLiteral("ListingPatientsCrees.mdb"), &Bases::ListingPatientsCrees},
        {"Bases", QStringLiteral("ListingPatientsVisu.mdb"), &Bases::ListingPatientsVisu},
        {"Bases", QStringLiteral("LogicielCompta.MDB"), &Bases::LogicielCompta},
        {"Bases", QStringLiteral("Medicaments.mdb"), &Bases::Medicaments},
        {"Bases", QStringLiteral("NouveauPatient.mdb"), &Bases::NouveauPatient},
        {"Bases", QStringLiteral("Ordonnances.mdb"), &Bases::Ordonnances},
        {"Bases", QStringLiteral("Param.mdb"), &Bases::Param},
        {"Bases", QStringLiteral("Paramcouleurs.mdb"), &Bases::Paramcouleurs},
        {"Bases", QStringLiteral("ParametresFTP.mdb"), &Bases::ParametresFTP},
        {"Bases", QStringLiteral("ParamImpression.mdb"), &Bases::ParamImpression},
        {"Bases", QStringLiteral("paramplanbouche.mdb"), &Bases::ParamPlanBouche},
        {"Bases", QStringLiteral("Patient.mdb"), &Bases::Patient},
        {"Bases", QStringLiteral("PatientArchivé.mdb"), &Bases::PatientArchive},
        {"Bases", QStringLiteral("PhraseDevis.mdb"), &Bases::PhraseDevis},
        {"Bases", QStringLiteral("PreferencesKORSA.mdb"), &Bases::PreferencesKORSA},
        {"Bases", QStringLiteral("Prescriptions.mdb"), &Bases::Prescriptions},
        {"Bases", QStringLiteral("PSoinUse.mdb"), &Bases::PSoinUse},
        {"Bases", QStringLiteral("PsoinuseDevis.mdb"), &Bases::PsoinuseDevis},
        {"Bases", QStringLiteral("Recette.mdb"), &Bases::Recette},
        {"Bases", QStringLiteral("Recettew.mdb"), &Bases::Recettew},
        {"Bases", QStringLiteral("Reglements.mdb"), &Bases::Reglements},
        {"Bases", QStringLiteral("Relance.mdb"), &Bases::Relance},
        {"Bases", QStringLiteral("RelancesKorsa.mdb"), &Bases::RelancesKorsa},
        {"Bases", QStringLiteral("RelancesWord.mdb"), &Bases::RelancesWord},
        {"Bases", QStringLiteral("teletrans.mdb"), &Bases::Teletrans},
        {"Bases", QStringLiteral("TempFSE.mdb"), &Bases::TempFSE},
        {"Bases", QStringLiteral("Traitement.mdb"), &Bases::Traitement},
        {"Bases", QStringLiteral("Version.MDB"), &Bases::Version},
        {"Bases", QStringLiteral("ZeroRDV.mdb"), &Bases::ZeroRDV},
        {"BasesPoste", QStringLiteral("ActesEffectues.mdb"), &BasesPoste::ActesEffectues},
        {"BasesPoste", QStringLiteral("ActesPlanBouche.mdb"), &BasesPoste::ActesPlanBouche},
        {"BasesPoste", QStringLiteral("Album.mdb"), &BasesPoste::Album},
        {"BasesPoste", QStringLiteral("ChangePatient.mdb"), &BasesPoste::ChangePatient},
        {"BasesPoste", QStringLiteral("CouleurActe.mdb"), &BasesPoste::CouleurActe},
        {"BasesPoste", QStringLiteral("FiPreference.mdb"), &BasesPoste::FiPreference},
        {"BasesPoste", QStringLiteral("ImpRec.mdb"), &BasesPoste::ImpRec},
        {"BasesPoste", QStringLiteral("Impression.mdb"), &BasesPoste::Impression},
        {"BasesPoste", QStringLiteral("ImpressionMolvex.mdb"), &BasesPoste::ImpressionMolvex},
        {"BasesPoste", QStringLiteral("ImpressionPatients.mdb"), &BasesPoste::ImpressionPatients},
        {"BasesPoste", QStringLiteral("ImprimeHisto.mdb"), &BasesPoste::ImprimeHisto},
        {"BasesPoste", QStringLiteral("Messagerie.mdb"), &BasesPoste::Messagerie},
        {"BasesPoste", QStringLiteral("Param.mdb"), &BasesPoste::Param},
        {"BasesPoste", QStringLiteral("Paramcouleurs.mdb"), &BasesPoste::Paramcouleurs},
        {"BasesPoste", QStringLiteral("PatientCarnetRDV.mdb"), &BasesPoste::PatientCarnetRDV},
        {"BasesPoste", QStringLiteral("PreferencesKORSA.mdb"), &BasesPoste::PreferencesKORSA},
        {"BasesPoste", QStringLiteral("Version.MDB"), &BasesPoste::Version},
        {"BasesImpression", QStringLiteral("ImpressionPatients.mdb"), &BasesImpression::ImpressionPatients},
        {"BasesRacine", QStringLiteral("CheminMolvex.mdb"), &BasesRacine::CheminMolvex},
    };
    // The caller gets a reference to the one table, with no copy, and may keep it for the whole
    // run.
    return toutes;
}

}  // namespace common
