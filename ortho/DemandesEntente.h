#pragma once
// The data of the orthodontic agreement requests (Feuille of depOrtho.mdb), beside their two windows:
// the header read from the practitioner, the practice, the patient and the insured person; the
// numbering within a group; the semester of a continued treatment; reading, saving and closing.
//
// A request is the row of Feuille whose NumPatient, NumGroupe and NumDemande name it. Its save is one
// unit of work over depOrtho.mdb, Commentaires.mdb and Alarmes.mdb: the row, the previous request of
// the group marked "N", the history comment and the reminder about the next request are written
// together or not at all. A new request takes its number inside that unit, so that two workstations
// saving a new request of one group get two numbers. A saved request is written only if its row still
// holds what the window read (DemandeLue): a request another workstation saved since is left as it is
// (ModifieeAilleurs), nothing written. Failures of the database layer go to the caller
// as DbError; a file kept busy by another workstation as common::BaseOccupee.
#include "common/donnees/LigneLue.h"
#include "common/enregistrements/clsFeuille.h"
#include "common/programme/Session.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace ortho {

// What the header of both pages shows, read each time the windows open.
struct EnteteDemande {
    // The current practitioner (Praticien of Param.mdb) and the practice (Cabinet).
    QString NomPraticien, PrenomPraticien, NumOrdrePraticien;
    bool PraticienSalarie = false;
    QString Adresse1Cabinet, Adresse2Cabinet, CodePostalCabinet, VilleCabinet;
    // The patient (TabPat).
    QString Nom, Prenom, DateNais, Profession, Adresse1, Adresse2, CodePostal, Ville, NumeroSS;
    // The insured person of the patient's link (LiensAssSocial), when there is one.
    bool AssureLie = false;
    bool AssureAutre = false;  // the insured person is another person than the patient
    QString NumeroSSAssure, NomAssure, PrenomAssure, Adresse1Assure, Adresse2Assure, CodePostalAssure,
        VilleAssure, DateNaisAssure;
};
EnteteDemande LitEnteteDemande(long long numPatient, const QString& codePraticien);

// The number a new request of the group would take: the largest plus 1, or 1 (the first of its group).
struct NumeroDemande {
    int numero = 1;
    bool premiere = true;
};
NumeroDemande NumeroteDemandeEntente(long long numPatient, int groupe);
// True when request `numero` of the patient (any group) is closed ("C").
bool DemandeEstCloturee(long long numPatient, int numero);
// The request's row; nothing when it has none (deleted meanwhile).
std::optional<common::clsFeuille> LitDemande(long long numPatient, int groupe, int numero);
// The request's row as the window read it, the token of its save (every column but the key).
struct DemandeLue {
    common::clsFeuille feuille;
    common::LigneLue lue;
};
std::optional<DemandeLue> LitDemandeAModifier(long long numPatient, int groupe, int numero);

// The semester a continued treatment takes: the group's largest semester as a whole number plus 1,
// the semesters that are empty or no number (requests of the other phases) passed over; 2 when none.
// The semester box holds three digits: a stored number outside 1 to 999 (2147483647 from another
// tool) is no semester either. Nothing when 999 is stored: the numbering is full, and no semester the
// box can show comes next.
std::optional<int> CalculeSemestreSuivant(const std::vector<QString>& semestres);
std::optional<int> NumeroSemestreSuivant(long long numPatient, int groupe);
// "Le semestre n°999 est déjà enregistré pour ce traitement : la numérotation des semestres est pleine."
QString TexteSemestresPleins();

// The reminder about the next request: the document date plus five months (the last day of a shorter
// month), then fifteen days.
QDate CalculeDateRappel(const QDate& dateDocument);
// A date typed into a request's date box ("dd/mm/yyyy", the mask's prompts for empty places) that a
// request may hold: a calendar date from 1900 to 9999. A document date must also leave room for its
// reminder within 9999.
bool EstDateDemande(const QString& texte);
bool EstDateDocumentDemande(const QString& texte);
// "Avez-vous créé la demande d'entente n°<suivante> pour  <nom>".
QString TexteRappelDemande(int suivante, const QString& nomPatient);

// A save: the columns to write (name, text) in the order of the save; a column that is not listed
// keeps its stored value (empty for a new request).
using ValeursDemande = std::vector<std::pair<QString, QString>>;
struct DemandeAEnregistrer {
    std::optional<common::NumeroPatient> numPatient;  // nothing: none (refused)
    QString codePraticien;
    int groupe = 1;
    int numero = 0;               // a saved request's number (a new one is numbered by the save)
    bool nouvelle = true;
    long long commentaire = 0;    // a saved request's history comment
    common::LigneLue lue;         // a saved request's row as the window read it
    ValeursDemande valeurs;
    QString phase;                // the phase text of the history comment
    QString dateDocument;         // "dd/mm/yyyy"
    QString nomPatient;           // the name text of the reminder
    QDateTime maintenant;
};
enum class IssueEnregistrement { Enregistree, Absente, NonModifiable, ModifieeAilleurs };
struct DemandeEnregistree {
    IssueEnregistrement issue = IssueEnregistrement::Enregistree;
    int numero = 0;
    long long commentaire = 0;
    common::LigneLue lue;  // the row as written (Enregistree)
};
DemandeEnregistree EnregistreDemande(const DemandeAEnregistrer& d);

// Closes (cloturer) or reopens the patient's latest request, as the menu offered it; written before it
// returns. A request already so (closed or reopened on another workstation since the menu showed it)
// is left as it is: DejaAinsi, nothing written.
enum class IssueCloture { Aucune, Cloturee, Decloturee, DejaAinsi };
IssueCloture ClotureDemandesEntente(common::NumeroPatient numPatient, bool cloturer);

}  // namespace ortho
