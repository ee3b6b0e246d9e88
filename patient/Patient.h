#pragma once
// The patient record: the row of TabPat (Patient.mdb) and what the identification window shows
// beside it (family head, insured person, reminder number, a due patient-only alarm), its creation,
// update and deletion, the lists of created and visited patients, the entry rules of its fields and
// the value lists of the window.
//
// Patient numbers are whole numbers past the window; every value typed by a user goes into SQL as a
// bound value. Writes that touch several databases run as one unit of work (platform/db/UnitOfWork.h:
// the files attached to one connection, one commit), so a refused value (a name over 150 characters,
// error 3163), a file that cannot be opened or one another workstation keeps busy leaves every
// database as it was. Database errors go to the caller as DbError.
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"
#include "common/regles/IdentitePatient.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// ---- What the window holds ----

namespace patient {

// The fields of the identification window, as typed (texts untrimmed). The rules of creation and
// update (trimmed texts, single-blank markers, codes of the options) are applied by the writers.
struct SaisiePatient {
    QString nom, prenom, titre, adresse1, adresse2, codePostal, ville;
    QString telephone, telephone1, portable, email, profession;
    QString dateNais = QStringLiteral("__/__/____");
    QString nomJF, cam, numeroSS, medecin, adrPar;
    QString mutuelle, idMutuelle, tauxCam, tauxMut;
    int penChargeTp = -1;         // the option chosen, 1 to 4; -1 none
    bool complementaire = false;  // CLICCOMPL
    QString numPersonnel;         // Filler2
    bool cmu = false, rdvNonHonore = false;
    QString dateFin;
    QString numPraticien;
};

// A stored patient as the window shows him (Null columns read as empty texts).
struct FichePatient {
    long long cptid = 0;
    SaisiePatient saisie;                      // the columns, as the filling shows them
    QString dateDerLg;                         // "dd/mm/yyyy", or " " when shorter than 8 characters
    QString montantHis = QStringLiteral("0");  // the balance; "0" when Null or not a number
    QString nLienFam, pLienFam;                // family head (TabLienFam)
    QString assureSocN, assureSocP;            // insured person (LiensAssSocial)
    common::LigneSuivie lienFamilialLu, lienAssureLu;  // both link rows as read (patient/Liens.h)
    QString numRelance = QStringLiteral("0");
    bool patientSpecial = false;  // a due patient-only alarm
    QStringList adresse;          // Adresse1, Adresse2, CodePostal, Ville, NumeroSS, telephone, trimmed
    common::LigneLue lue;         // the stored columns an update writes, as read (LitLignePatientLue)
};

// The patient of that number with his links, reminder and alarm state; none when TabPat has no such row.
std::optional<FichePatient> LitFichePatient(common::NumeroPatient cptid, const QDate& aujourdhui);

// ---- Entry rules ----

// The options of "Prise en charge Tiers Payant": option 1 to 4 <-> stored code 1, 2, 0, 4.
int CodePriseEnCharge(int option);                       // -1 for no option
int OptionPriseEnCharge(const platform::Variant& code);  // 0 and Null give option 3
// An insurer row: NomJF trimmed is "MUTUELLE" or "CAM".
bool EstLigneAssureur(const QString& nomJF);
// " " when the text is blank, else the text unchanged.
QString RetourNonVide(const QString& valeur);
// The date box: the empty mask (or blanks) is allowed; otherwise a full, real "dd/mm/yyyy" date.
bool DateNaisAcceptable(const QString& texte);
// The social-security number's key check (CleSecuValide) is common/regles/IdentitePatient.h.
// A telephone as typed: ten digits among the first 14 characters give "dd.dd.dd.dd.dd"; anything else
// stays as typed, trimmed.
QString FormateTelephoneSaisi(const QString& texte);

// ---- Creation and namesakes ----

// How far namesakes match the typed name, first name, birth date and number: the match text of the
// question, empty when no row has that name and first name.
QString CalculeHomonymie(const QString& nom, const QString& prenom, const QString& dateNais, const QString& numeroSS);

// Creates the patient in one unit: the TabPat row (own number read back from the row just added),
// its row in the list of created patients and, when asked and none is due, the "Patient Spécial"
// alarm. Returns the new number. Email and DateFIn are written with the rest.
long long EnregistreCreationPatient(const SaisiePatient& s, bool patientSpecial, const QString& pratEnCours,
                                    const QDate& aujourdhui);

// The stored columns of the patient's row that an update writes, as the window read them; nothing
// when TabPat has no such row.
std::optional<common::LigneLue> LitLignePatientLue(long long cptid);

// Rewrites the row of that number (update rules) and, when asked and none is due, adds the
// "Patient Spécial" alarm, in one unit. Nothing is written when the row is gone, or when `lue` is
// given and the row no longer holds it in the columns the update writes (another workstation saved
// the patient since the window read him).
enum class ResultatModificationPatient { Ecrite, Absente, ChangeeAilleurs };
ResultatModificationPatient EnregistreModificationPatient(common::NumeroPatient cptid, const SaisiePatient& s,
                                                          bool patientSpecial, const QString& pratEnCours,
                                                          const QDate& aujourdhui,
                                                          const common::LigneLue* lue = nullptr);

// True when the current practitioner asked to confirm updates (ModifPatient of PreferencesKORSA.mdb).
bool LitConfirmationModification(const QString& pratEnCours);

// ---- Deletion ----
struct HistoriquePatient {
    bool actes = false, reglements = false;
};
HistoriquePatient LitHistoriquePatient(long long cptid);
// Deletes the patient in one unit: his TabPat row, the family rows where he is head or member, the
// insured-person rows where he is insured or covered, his acts, payments, comments and prescriptions.
// Once it is committed, he is announced deleted (the main window lets go of him when he is current).
void EnregistreSuppressionPatient(common::NumeroPatient patient);

// ---- Lists ----
// Adds the patient to the list of opened files unless he is there already; nothing for no such patient.
void AjoutePatientVisualise(common::NumeroPatient cptid, const QDate& aujourdhui);

struct ListesFiche {
    QStringList titres, villes, codesPostaux, cams;  // cams starts with an empty entry when TabPat has rows
};
ListesFiche LitListesFiche();
// The practitioner codes of the workstation's Param.mdb ("01".."20"), after an empty first entry.
QStringList LitPraticiens();
// Postcode -> the first town and all the towns carrying it; none when no row carries it.
struct VillesDuCode {
    QString premiere;
    QStringList toutes;
};
std::optional<VillesDuCode> LitVillesDuCode(const QString& codePostal);
QStringList LitCodesDeVille(const QString& ville);

// The default picture of the patient (Album.mdb): its file, empty when none is recorded.
QString LitImageDefaut(long long cptid);

}  // namespace patient
