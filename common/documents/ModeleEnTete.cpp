/*
 * Builds the letterhead as a flat list of cells, writes it into the master by position, and reads
 * it back or spreads it over numbered bookmarks. LitCellulesEnTete joins the blocks read from the
 * databases, RemplitModeleEntete walks the master's table with them, and EnregistreModeleEntete
 * composes the addressee's lines and saves the copy. The order of the cells is the contract
 * between these steps, so a cell is never dropped, only left empty or passed over. EchecEnTete
 * decides throughout whether a database or document error stops the work (Arrete) or costs only
 * the part it touched (Passe).
 */
#include "common/documents/ModeleEnTete.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/SignetsModele.h"
#include "platform/db/Database.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QRegularExpression>
#include <algorithm>

namespace common {

using platform::Variant;
using platform::db::DbError;
using platform::db::Database;
using platform::db::Row;
using platform::ui::services;

namespace {

// Rogne trims the blanks around a stored value, Telle keeps it as stored.
enum class Forme { Rogne, Telle };

// The first row's columns as cells: empty cells without a row. Passe: a field without value is passed over.
CellulesEnTete premiereLigne(Database& db, const QString& sql, const platform::db::Params& cles, int colonnes,
                             Forme forme, EchecEnTete echec) {
    // Cells start as empty texts, which are written; a reset cell is not written at all and leaves
    // what the master holds there.
    CellulesEnTete c(size_t(colonnes), CelluleEnTete{QString{}});
    bool vu = false;
    db.forEachRow(sql, cles, [&](const Row& r) {
        // Later rows are ignored: only the first one counts.
        if (vu) return;
        vu = true;
        for (int i = 0; i < colonnes; ++i) {
            if (echec == EchecEnTete::Passe && r.isNull(i))
                c[size_t(i)].reset();
            else
                c[size_t(i)] = forme == Forme::Rogne ? r.text(i).trimmed() : r.text(i);
        }
    });
    return c;
}

// A block read without its key (no patient, a code that is no number): empty cells, or passed over.
CellulesEnTete sansCle(int cellules, EchecEnTete echec) {
    return CellulesEnTete(size_t(cellules),
                          echec == EchecEnTete::Passe ? CelluleEnTete() : CelluleEnTete(QString()));
}

// Reads one block: Arrete lets a failure go, Passe passes over every cell of the block.
template <class F>
CellulesEnTete bloc(EchecEnTete echec, int cellules, F&& lire) {
    if (echec == EchecEnTete::Arrete) return lire();
    try {
        return lire();
    } catch (const DbError&) {
        return CellulesEnTete(size_t(cellules));
    }
}

// Runs one step of a walk: Arrete lets the error go, Passe drops it.
template <class F>
bool etape(EchecEnTete echec, F&& f) {
    // False can only come back under Passe; under Arrete a failure leaves by the exception. Errors
    // other than DbError go through in both cases.
    if (echec == EchecEnTete::Arrete) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

CellulesEnTete LignesEnTete(std::optional<CodePraticien> praticien, int lignes, EchecEnTete echec) {
    if (!praticien) return sansCle(lignes, echec);
    return bloc(echec, lignes, [&] {
        CellulesEnTete c;
        Database db(Bases::ParamImpression());
        // One query per line number, so a line missing from the table gives an empty cell and line
        // n stays at index n - 1.
        for (int n = 1; n <= lignes; ++n)
            c.push_back(premiereLigne(db,
                                      QStringLiteral("select LgPerso from Parametres where clng(codeprat)=? and "
                                                     "clng(NumLigne)=?"),
                                      {Variant(praticien->valeur()), Variant(n)}, 1, Forme::Rogne, echec)
                            .front());
        return c;
    });
}

// The column order is the order of the master's cells: the name comes before the first name here,
// and ComposeDestinataire puts them the other way round.
CellulesEnTete AdresseEnTete(std::optional<NumeroPatient> patient, EchecEnTete echec) {
    if (!patient) return sansCle(7, echec);
    return bloc(echec, 7, [&] {
        Database db(Bases::Patient());
        return premiereLigne(db,
                             QStringLiteral("select Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville from "
                                            "TabPat where clng(Cptid)=?"),
                             {Variant(patient->valeur())}, 7, Forme::Rogne, echec);
    });
}

CellulesEnTete PraticienEnTete(std::optional<CodePraticien> praticien, EchecEnTete echec) {
    if (!praticien) return sansCle(3, echec);
    return bloc(echec, 3, [&] {
        Database db(Bases::Param());
        return premiereLigne(db, QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat)=?"),
                             {Variant(praticien->valeur())}, 3, Forme::Telle, echec);
    });
}

// Cabinet is read without a key, so its first row gives the town.
CelluleEnTete VilleEnTete(EchecEnTete echec) {
    return bloc(echec, 1, [&] {
               Database db(Bases::Param());
               return premiereLigne(db, QStringLiteral("select ville from Cabinet"), {}, 1, Forme::Telle, echec);
           })
        .front();
}

QString DateEnTete(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

// With 25 lines the indexes are 0 to 24 for the letterhead, 25 to 31 for the addressee, 32 to 34
// for the practitioner, 35 for the town and 36 for the date. A destinataire must therefore bring
// exactly seven cells, or all that follows shifts. It takes precedence over patient, and an
// invalid day is replaced by today.
CellulesEnTete LitCellulesEnTete(const QString& codePraticien, std::optional<NumeroPatient> patient, int lignes,
                                 EchecEnTete echec, const QDate& jour,
                                 const std::optional<CellulesEnTete>& destinataire) {
    const auto prat = LitCodePraticien(codePraticien);
    CellulesEnTete c = LignesEnTete(prat, lignes, echec);
    const CellulesEnTete adresse = destinataire ? *destinataire : AdresseEnTete(patient, echec);
    c.insert(c.end(), adresse.begin(), adresse.end());
    const CellulesEnTete p = PraticienEnTete(prat, echec);
    c.insert(c.end(), p.begin(), p.end());
    c.push_back(VilleEnTete(echec));
    c.push_back(DateEnTete(jour.isValid() ? jour : services().now().date()));
    return c;
}

bool RemplitModeleEntete(ApplicationWord& word, const QString& modele, const CellulesEnTete& cellules,
                         EchecEnTete echec, bool deplaceApresDerniere) {
    // Documents already open, such as a letter body waiting for its header, are counted so that a
    // failure closes only what this walk opened.
    const int avant = word.NombreDocuments();
    auto marche = [&] {
        // Without its master, or a bookmark it writes through, nothing is written anywhere.
        if (!etape(echec, [&] {
                // Form 0 has the five addressee bookmarks, so nothing is left to check. Form 1
                // only promises "Début": a master with some of the five but not all is refused
                // below.
                if (word.OuvreModele(modele, FormesModeleEntete()) == 0) return;
                QString refus;
                if (VerifieDestinataire(word.DocumentActif(), &refus)) return;
                // Closed before raising, because under Passe the error is dropped and the function
                // simply returns false.
                word.FermeSansEnregistrer();
                throw Erreurs::AppelProcedureIncorrect(refus);
            }))
            return false;
        if (!etape(echec, [&] { word.SelectionneSignet(QStringLiteral("Début")); })) {
            word.FermeSansEnregistrer();
            return false;
        }
        for (size_t i = 0; i < cellules.size(); ++i) {
            if (cellules[i]) etape(echec, [&] { word.Ecrit(*cellules[i]); });
            // The move is made even after a cell passed over or, under Passe, one that failed, to
            // keep the positions. For 37 cells there are 36 moves, or 37 with
            // deplaceApresDerniere.
            if (deplaceApresDerniere || i + 1 < cellules.size()) etape(echec, [&] { word.PasseCelluleSuivante(); });
        }
        return true;
    };
    try {
        return marche();
    } catch (const DbError&) {
        // The master is closed again: nothing of the failed walk is left open, hidden.
        while (word.NombreDocuments() > avant) word.FermeSansEnregistrer();
        throw;
    }
}

// Under Arrete a failure leaves before the document is closed, even with ferme; the caller then
// has to close or quit, as EditeLettresEnTete does.
void EnregistreModeleEntete(ApplicationWord& word, const QString& enregistre, bool ferme, EchecEnTete echec) {
    etape(echec, [&] {
        QString erreur;
        // Composed before the save so that the copy holds the joined lines. Under Arrete a failure
        // here means nothing is saved; under Passe the save is still tried.
        if (!ComposeDestinataire(word.DocumentActif(), &erreur)) throw Erreurs::AppelProcedureIncorrect(erreur);
    });
    // The path is remembered only after a successful save, so a copy that was not written does not
    // become the header to place.
    if (etape(echec, [&] { word.EnregistreSous(enregistre); })) word.RetientEnTete(enregistre);
    if (ferme) etape(echec, [&] { word.FermeSansEnregistrer(); });
}

std::optional<QStringList> LitCellulesRemplies(const QString& chemin, int n, QString* erreur) {
    platform::word::WordDocument d;
    QStringList lues;
    bool ok = d.open(chemin) && d.selectBookmark(QStringLiteral("Début"));
    for (int k = 0; ok && k < n; ++k) {
        lues << d.selectionText();
        // No move after the last cell wanted, as moving on from the table's last cell would add a
        // row.
        ok = k + 1 == n || d.moveRightCell();
    }
    if (!ok) {
        if (erreur) *erreur = d.error();
        return std::nullopt;
    }
    return lues;
}

const QString SignetsDestinataire::Titre = QStringLiteral("Destinataire");
const QString SignetsDestinataire::Prenom = QStringLiteral("PrenomDestinataire");
const QString SignetsDestinataire::Nom = QStringLiteral("NomDestinataire");
const QString SignetsDestinataire::CodePostal = QStringLiteral("CodePostalDestinataire");
const QString SignetsDestinataire::Ville = QStringLiteral("VilleDestinataire");

QStringList SignetsDestinataire::Tous() {
    return {SignetsDestinataire::Titre, SignetsDestinataire::Prenom, SignetsDestinataire::Nom,
            SignetsDestinataire::CodePostal, SignetsDestinataire::Ville};
}

// The order counts: RemplitModeleEntete takes index 0 as the form with all the addressee
// bookmarks.
std::vector<QStringList> FormesModeleEntete() {
    return {QStringList{QStringLiteral("Début")} + SignetsDestinataire::Tous(), {QStringLiteral("Début")}};
}

// All five or none: a master without any addressee bookmark is accepted, one that has lost part of
// them is refused with the reason in refus.
bool VerifieDestinataire(const platform::word::WordDocument& doc, QString* refus) {
    const QStringList tous = SignetsDestinataire::Tous();
    if (std::none_of(tous.begin(), tous.end(), [&](const QString& s) { return doc.bookmarkExists(s); })) return true;
    return FormeModele(doc, {tous}, refus).has_value();
}

std::optional<int> OuvreEnTeteVerifie(platform::word::WordDocument& doc, const QString& chemin, QString* refus) {
    const auto forme = OuvreFormeModele(doc, chemin, FormesModeleEntete(), refus);
    if (!forme || VerifieDestinataire(doc, refus)) return forme;
    doc.close();
    return std::nullopt;
}

bool ComposeDestinataire(platform::word::WordDocument& doc, QString* erreur) {
    if (!VerifieDestinataire(doc, erreur)) return false;
    // After the check above, finding one of the five means that all are there; without them there
    // is nothing to compose.
    if (!doc.bookmarkExists(SignetsDestinataire::Titre)) return true;
    // The texts of the bookmarks, in order, joined by a blank; the line goes in the first.
    const auto compose = [&](const QStringList& signets) {
        QStringList textes;
        for (const QString& s : signets) {
            if (!doc.selectBookmark(s)) return false;
            // Empty texts are left out, so "M.", no first name and "MARTIN" give "M. MARTIN" with
            // a single blank.
            if (const QString t = doc.selectionText().trimmed(); !t.isEmpty()) textes << t;
        }
        return doc.selectBookmark(signets.front()) && doc.typeText(textes.join(QLatin1Char(' ')));
    };
    using S = SignetsDestinataire;
    if (compose({S::Titre, S::Prenom, S::Nom}) && compose({S::CodePostal, S::Ville})) return true;
    if (erreur) *erreur = doc.error();
    return false;
}

// Bookmarks not named "Cellule" and a number are ignored. The result is false when none matched,
// which tells the caller that nothing was written.
bool EcritCellulesAuxSignets(ApplicationWord& word, const QStringList& cellules, const QStringList& signets) {
    // The cells the letter lays out, all checked before the first is written.
    static const QRegularExpression nomCellule(QStringLiteral("^Cellule([0-9]+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, int>> aEcrire;
    QStringList lesCellules;
    for (const QString& s : signets)
        if (const auto m = nomCellule.match(s); m.hasMatch()) {
            // The name is kept as the document spells it, since the match ignores case. A number
            // too large for an int becomes 0 and is refused by the range check below.
            aEcrire.emplace_back(s, m.captured(1).toInt());
            lesCellules << s;
        }
    QString refus;
    if (!FormeModele(word.DocumentActif(), {lesCellules}, &refus)) throw Erreurs::AppelProcedureIncorrect(refus);
    for (const auto& [signet, n] : aEcrire)
        if (n < 1 || n > cellules.size())
            throw Erreurs::AppelProcedureIncorrect(
                QStringLiteral("L'en-tête rempli n'a que %1 cellules : la cellule %2 que le document « %3 » montre "
                               "n'y est pas, le document n'a pas été fait.")
                    .arg(cellules.size())
                    .arg(n)
                    .arg(word.DocumentActif().path().section(QLatin1Char('\\'), -1)));
    // Bookmarks count from 1 and the list from 0: "Cellule26" takes cellules[25].
    for (const auto& [signet, n] : aEcrire) {
        word.SelectionneSignet(signet);
        word.Ecrit(cellules[n - 1]);
    }
    return !aEcrire.empty();
}

void SignaleErreurDocument(const QString& description) {
    // The pointer is restored first, since the boxes wait for the user.
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    services().msgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"),
                      platform::ui::vbOKOnly | platform::ui::vbCritical, QString());
    services().msgBox(description, platform::ui::vbOKOnly | platform::ui::vbCritical,
                      QStringLiteral("Description de l'erreur"));
}

}  // namespace common
