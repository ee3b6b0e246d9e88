#pragma once
// A practitioner's standard settings: the choice list, the creation, the load into the record editor
// and its save. The settings live in four databases and two small files:
//   - the shared Praticien row (Param.mdb of the data folder), codeprat as text;
//   - the workstation's copy (Param.MDB of the program folder): imaging, camera, accounting folder,
//     found by the code's number;
//   - the Teletrans row (teletrans.mdb), codeprat as text: claims settings; the access code
//     codeWebFSE is kept encrypted (common/passerelles/CodeWebFSE.h) and never comes back to the editor;
//   - the Logiciel row (LogicielCompta.MDB), found by the code's number: the accounting program;
//   - "RepRvg.<code>" (imaging folder) and "ModImp.<code>" (print mode) in the data folder, each one
//     line as a sequential write gives it: a quoted text, or a bare number, then CR LF.
//
// Writes: the creation (Praticien row, its 30 letterhead rows, the copy of practitioner 1's act
// catalogue) and the save (the four rows) are each one unit of work: all or nothing. Failures of the
// database layer go to the caller as DbError, nothing written.
//
// Two workstations: the editor keeps the shared rows as it read them (the Praticien, Teletrans and
// Logiciel rows, the columns its save writes back); the save checks, inside its unit, that they still
// hold that, and writes nothing when another workstation changed one meanwhile. The workstation's
// own row is written by this workstation alone and is not checked.
#include "common/donnees/LigneLue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace settings {

// The practitioner codes as stored, then the next free one ("01" when none is stored; the largest
// stored number plus one, as "00"). Practitioners are numbered up to 20 (the preferences hold twenty):
// with "20" stored no next code is offered.
inline constexpr int kDernierPraticien = 20;
struct ChoixPraticiens {
    QStringList codes;  // as stored, in stored order
    QString suivant;    // empty when none can be offered
};
ChoixPraticiens LitChoixPraticiens();

enum class CreationPraticien {
    Creee,
    CodeExistant,  // created meanwhile on another workstation: nothing written
};
// Creates the practitioner of that code (trimmed): his shared Praticien row, his 30 letterhead rows
// (Parametres of ParamImpression.mdb) and the copy of practitioner 1's act catalogue, in one unit.
CreationPraticien CreePraticien(const QString& code);

// The names of the imaging (and camera) programs, at their fixed positions 0 (none) to 20.
const std::array<QString, 21>& LogicielsImagerie();

// Everything the editor shows of one practitioner, and what its save writes back.
struct ParametresPraticien {
    QString codeprat;  // the code as the editor shows it ("01")
    // The shared row.
    QString Titre, Nom, Prenom, Qualite;
    std::array<QString, 10> message;  // 1 to 9
    QString telephone, nossordre, noradio, noradiopano, ProduitAss;
    bool Salarie = false, Word = false, PraticienDesactive = false;
    QString CheminSauvegarde;
    QString NbLignesHisto = QStringLiteral("13");
    QString LatenceFSE = QStringLiteral("2");
    QString Ptnp, pqua, ptel, pora;
    std::array<QString, 10> pme;  // 1 to 9
    // Letterhead style codes (shown only): tnp, qua, me1, me3, me5, me7, me8, tel, nor.
    QString tnp, qua, me1, me3, me5, me7, me8, tel, nor;
    // The workstation's row.
    int choiximage = 0;    // 0 to 20
    int choixCamera = -1;  // -1: nothing selected
    QString CheminRadio, CheminCamera, DossierCompta;
    // The Teletrans row.
    QString CodePorteur = QStringLiteral("____");
    QString Lecteur, NumFact;
    bool codeWebFSEStocke = false;  // a code is kept (never the code itself)
    // The Logiciel row.
    QString NomLogiciel;
    // The print mode of ModImp.<code>: 0 none chosen, 1 "Avec Bac", 2 "Sans Bac", 3 "N° ".
    int modeImpression = 0;
    // The shared rows as read (LitLignesPraticien), which the save checks; empty: not checked.
    std::vector<common::LigneSuivie> lues;
};

// The shared rows of the practitioner of that code, as they are now stored (the columns the save
// writes back; a missing Teletrans or Logiciel row read as missing).
std::vector<common::LigneSuivie> LitLignesPraticien(const QString& code);

// The practitioner's settings, the code as chosen ("01"); nothing when he has no shared row. A missing
// print mode file leaves the mode at 0 (a practitioner created but never saved); a stored number below
// 1 chooses "Avec Bac" (1).
std::optional<ParametresPraticien> LitParametresPraticien(const QString& code);

// What the save is given beside the record: the texts of the boxes whose emptiness keeps the stored
// value (the invoicing identifier and the access code).
struct SaisiePraticien {
    ParametresPraticien fiche;
    QString codeWebFSE;  // typed; empty keeps the stored code
};

// The stored product account: trimmed, "0" appended up to 7 characters.
QString CalculeCompteProduit(const QString& saisi);
// The stored number of history lines: the text when numeric, else 13.
int CalculeNbLignesHisto(const QString& saisi);

struct ResultatEnregistrementPraticien {
    bool enregistre = false;  // false: his shared row was removed meanwhile, nothing written
    bool changeeAilleurs = false;  // a shared row changed on another workstation since read: nothing written
    int nbLignesHisto = 13;   // what was stored
    QStringList nonEcrits;    // the practitioner files that could not be written (path texts)
};
// EnregistrePraticien: the four rows in one unit (the Teletrans, Logiciel and workstation rows added
// when missing), then the two files; nothing when the shared rows no longer hold what the editor read.
ResultatEnregistrementPraticien EnregistrePraticien(const SaisiePraticien& saisie);

// The files' path texts.
QString FichierRepRvg(const QString& code);
QString FichierModImp(const QString& code);

// The practitioner's card (btn_cps): read through the claims library with his card reader, its image
// saved as CheminXml\PS<code>.xml. `statut` is the reading's status (0 read). Nothing is written in
// the practitioner's rows: a failed reading changes nothing stored. An image that lacks "//Nom",
// "//Prenom" or "//IdentNat" gives those fields empty.
struct CartePraticien {
    QString Nom, Prenom, IdentNat;
    QStringList NumIdentFact;
};
// Reads the practitioner's card and its image; nothing when it could not (statut: the reading's code, -2
// when the card was read but its image cannot be read back).
std::optional<CartePraticien> LitCartePraticien(const QString& code, short& statut);

}  // namespace settings
