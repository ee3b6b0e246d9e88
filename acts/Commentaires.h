#pragma once
// Comments of the history: rows of Commentaires (Commentaires.mdb, shared data folder) shown as
// history lines of type 2 (AffichageHisto of the workstation). A new comment typed in one piece is
// cut at blanks into lines of at most 40 characters; a changed comment is one line, never cut.
// Each recording writes the comment rows and their history rows as one unit, in which the patient is
// read in TabPat: one deleted on another workstation is refused as DbError
// (common::Erreurs::PatientSupprime). Database failures go to the caller as DbError, nothing of the
// unit kept.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>
#include "common/donnees/LigneLue.h"
#include "common/programme/Session.h"

namespace acts {

// The position (0 to 40) after which the text is cut: 0 for a text of fewer than 40 characters or
// with no blank among its first 40; else the last blank among them.
int CherchePositionCoupure(const QString& texte);
// The pieces of a new comment, in order (the blank at each cut ends its piece).
QStringList DecoupeCommentaire(const QString& texte);

// What the comment line window holds.
struct SaisieCommentaire {
    QString date;       // LcDateCom, "dd/mm/yyyy"
    QString praticien;  // LcCp
    QString dent;       // txtNumDent
    QString texte;      // txtCommentaire
};
// The tooth as stored: the text when it is a number, else the empty text.
QString DentStockee(const QString& dent);

// Adds one comment row and one history row per piece (the pieces of DecoupeCommentaire), with the
// same date and time; returns their NumCommentaire in order.
std::vector<long long> EnregistreNouveauCommentaire(const SaisieCommentaire& s, common::NumeroPatient numPatient);
// Rewrites the comment numbered n (through its edit twin) and its history line, with the whole
// text. False, writing nothing, when the comment no longer exists, or when `lue` is given and the
// row no longer holds it (saved on another workstation since the window read it: *changeeAilleurs
// is then set).
bool EnregistreCommentaireModifie(long long n, const SaisieCommentaire& s, common::NumeroPatient numPatient,
                                  const common::LigneLue* lue = nullptr, bool* changeeAilleurs = nullptr);

// A recorded comment as the change opener reads it (TEST, then RequeteModifCommentaire).
struct CommentaireAModifier {
    QString date, texte, praticien, dent;
    long long numero = 0;
    common::LigneLue lue;  // the stored columns a change writes, as read
};
std::optional<CommentaireAModifier> LitCommentaireAModifier(long long n);

}  // namespace acts
