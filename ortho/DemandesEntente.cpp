/*
 * Reads, numbers, saves and closes the agreement requests held as rows of Feuille. The windows
 * first take the header and the row with its token, and their edits come back to
 * EnregistreDemande, which checks the row against that token before writing. Inside one unit over
 * three databases it then writes the request, marks the previous one of the group, and writes the
 * history comment and the reminder about the next request. EstModifiable carries the state these
 * functions share: "O" accepts a save, "N" marks a request followed by another, "C" a closed one.
 * Numbers and semesters are computed from the stored rows, not from a counter.
 */
#include "ortho/DemandesEntente.h"

#include "common/donnees/Bases.h"
#include "common/enregistrements/ModuleSQL.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

#include <algorithm>

namespace ortho {

using common::Bases::Alarmes;
using common::Bases::Commentaires;
using common::Bases::DepOrtho;
using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Recordset;

namespace {

// Null and empty both become a null QString, so the header fields filled through it do not tell a
// missing value from a blank one.
QString texteDe(const Recordset& rs, const char* colonne) {
    const Variant v = rs.field(QString::fromUtf8(colonne));
    return v.isNull() || v.isEmpty() ? QString() : v.toText();
}

// Ordered by Id so that, should several rows share the key, the first is the same row LitDemande
// and LitDemandeAModifier take.
const QString SelectionDemande =
    QStringLiteral("select * from Feuille where NumPatient = ? and NumGroupe = ? and NumDemande = ? order by Id");

// The order must follow the placeholders: NumPatient, NumGroupe, NumDemande. The statements that
// use it all name the three columns in that order.
Params cleDemande(long long patient, int groupe, int numero) {
    return {Variant(patient), Variant(static_cast<long long>(groupe)), Variant(static_cast<long long>(numero))};
}

// The largest request number of the group, read on the given file (inside the save's unit).
int plusGrandNumero(Database& db, long long patient, int groupe) {
    // max() over no rows still gives one row, holding null; the next line turns it into 0, so the
    // first request of a group gets 0 + 1 = 1.
    const Variant v = db.scalar(QStringLiteral("select max(NumDemande) from Feuille where NumPatient = ? and NumGroupe = ?"),
                                {Variant(patient), Variant(static_cast<long long>(groupe))});
    return v.isNull() || v.isEmpty() ? 0 : static_cast<int>(v.toLong());
}

// The columns of a request compared at its save: every one but the key.
// The columns the save compares are those the deletion compares.
QStringList colonnesDemande() { return common::ColonnesDemandeEntente(); }

// The columns the insert must not fill with empty text: the three key numbers are added afterwards
// as integers, and Id is left out so that the database gives it.
bool estColonneEntiere(const QString& nom) {
    return nom == QLatin1String("NumPatient") || nom == QLatin1String("NumGroupe") || nom == QLatin1String("NumDemande") ||
           nom == QLatin1String("Id");
}

}  // namespace

// Starts from an empty header and fills what it finds: a practitioner, practice or patient without
// a row leaves its fields empty and raises no error here. The insured person comes last because
// the fallback needs the patient's own number, read just before.
EnteteDemande LitEnteteDemande(long long numPatient, const QString& codePraticien) {
    EnteteDemande e;
    {
        Database param(common::Bases::Param());
        Recordset p = param.openRecordset(QStringLiteral("select * from Praticien where codeprat = ?"), {Variant(codePraticien)});
        if (p.hasCurrentRow()) {
            e.NomPraticien = texteDe(p, "Nom");
            e.PrenomPraticien = texteDe(p, "Prenom");
            e.NumOrdrePraticien = texteDe(p, "nossordre");
            e.PraticienSalarie = p.field(QStringLiteral("Salarie")).toBool();
        }
        // No condition and no loop: the practice is the first row of Cabinet.
        Recordset c = param.openRecordset(QStringLiteral("select * from Cabinet"));
        if (c.hasCurrentRow()) {
            e.Adresse1Cabinet = texteDe(c, "Adresse1");
            e.Adresse2Cabinet = texteDe(c, "Adresse2");
            e.CodePostalCabinet = texteDe(c, "cpostal");
            e.VilleCabinet = texteDe(c, "Ville");
        }
    }
    Database patients(common::Bases::Patient());
    const QString selectPatient = QStringLiteral("select * from TabPat where Cptid = ?");
    Recordset p = patients.openRecordset(selectPatient, {Variant(numPatient)});
    if (p.hasCurrentRow()) {
        e.Nom = texteDe(p, "Nom");
        e.Prenom = texteDe(p, "Prenom");
        e.DateNais = texteDe(p, "DateNais");
        e.Profession = texteDe(p, "PROFESSION");
        e.Adresse1 = texteDe(p, "Adresse1");
        e.Adresse2 = texteDe(p, "Adresse2");
        e.CodePostal = texteDe(p, "CodePostal");
        e.Ville = texteDe(p, "Ville");
        e.NumeroSS = texteDe(p, "NumeroSS");
    }
    Database liens(common::Bases::LienAssurSocial());
    Recordset lien = liens.openRecordset(
        QStringLiteral("select NumAssurSocial from LiensAssSocial where NumPatient = ?"), {Variant(numPatient)});
    // No link, or a link without a number: the patient is taken as the insured person. Just the
    // social security number is copied; the other insured fields stay empty and AssureLie stays
    // false.
    if (!lien.hasCurrentRow() || lien.field(0).isNull() || lien.field(0).isEmpty()) {
        e.NumeroSSAssure = e.NumeroSS;
        return e;
    }
    e.AssureLie = true;
    const std::optional<common::NumeroPatient> numAssure = common::LitNumeroPatient(lien, 0);
    // A link whose number cannot be read as a patient number also counts as another person. For
    // patient 12, a link to 12 gives false; a link to 40, or an unreadable one, gives true.
    e.AssureAutre = !numAssure || numAssure->valeur() != numPatient;
    // patients is still open on TabPat, so the same select serves for the insured person; 0 stands
    // in when the link gave no number.
    Recordset a = patients.openRecordset(selectPatient, {Variant(numAssure ? numAssure->valeur() : 0)});
    // If the linked person has no row, the insured fields stay empty while AssureLie remains true:
    // the patient's own number is not put in their place.
    if (a.hasCurrentRow()) {
        e.NumeroSSAssure = texteDe(a, "NumeroSS");
        e.NomAssure = texteDe(a, "Nom");
        e.PrenomAssure = texteDe(a, "Prenom");
        e.Adresse1Assure = texteDe(a, "Adresse1");
        e.Adresse2Assure = texteDe(a, "Adresse2");
        e.CodePostalAssure = texteDe(a, "CodePostal");
        e.VilleAssure = texteDe(a, "Ville");
        e.DateNaisAssure = texteDe(a, "DateNais");
    }
    return e;
}

// A preview for display: nothing is reserved, and EnregistreDemande computes the number again
// inside its unit. Gaps are not filled: with requests 1 and 3 stored it gives 4, with premiere
// false.
NumeroDemande NumeroteDemandeEntente(long long numPatient, int groupe) {
    Database db(DepOrtho());
    const int plusGrand = plusGrandNumero(db, numPatient, groupe);
    return plusGrand > 0 ? NumeroDemande{plusGrand + 1, false} : NumeroDemande{1, true};
}

// Looks at the patient and the number without the group; if several rows match, the one with the
// smallest Id decides. A missing row, an empty state, "O" and "N" all give false.
bool DemandeEstCloturee(long long numPatient, int numero) {
    Database db(DepOrtho());
    const Variant etat =
        db.scalar(QStringLiteral("select EstModifiable from Feuille where NumDemande = ? and NumPatient = ? order by Id"),
                  {Variant(static_cast<long long>(numero)), Variant(numPatient)});
    return !etat.isNull() && !etat.isEmpty() && etat.toText() == QLatin1String("C");
}

std::optional<common::clsFeuille> LitDemande(long long numPatient, int groupe, int numero) {
    // The condition is passed as text, which holds here because the three values are integers and
    // need no quoting.
    std::vector<common::clsFeuille> f = common::SelectFeuilles(
        QStringLiteral("NumPatient = %1 and NumGroupe = %2 and NumDemande = %3 order by Id").arg(numPatient).arg(groupe).arg(numero));
    if (f.empty()) return std::nullopt;
    return std::move(f.front());
}

std::optional<DemandeLue> LitDemandeAModifier(long long numPatient, int groupe, int numero) {
    // The token first, by the row's key (the request's first row, as LitDemande takes it), then the
    // values shown: a change made between the two reads is refused at the save, never written over.
    std::optional<common::LigneLue> lue;
    {
        Database db(DepOrtho());
        const Variant id = db.scalar(QStringLiteral("select Id from Feuille where NumPatient = ? and NumGroupe = ? and "
                                                    "NumDemande = ? order by Id"),
                                     cleDemande(numPatient, groupe, numero));
        // Null means the request has no row. A row deleted between this read and the next ones
        // also ends in nothing, so the caller gets the values and their token together or not at
        // all.
        if (id.isNull()) return std::nullopt;
        lue = common::LitLigneLue(db, QStringLiteral("Feuille"), QStringLiteral("Id"), id, colonnesDemande());
    }
    if (!lue) return std::nullopt;
    auto f = LitDemande(numPatient, groupe, numero);
    if (!f) return std::nullopt;
    return DemandeLue{std::move(*f), std::move(*lue)};
}

// Works on numbers, not text, so "10" ranks above "9". Example: "2", "", "10" give 11; "abc" and
// "1000" are passed over; an empty list gives 2.
std::optional<int> CalculeSemestreSuivant(const std::vector<QString>& semestres) {
    constexpr int dernier = 999;  // three digits
    int plusGrand = 0;
    bool trouve = false;
    for (const QString& s : semestres) {
        // toInt clears ok for empty text, for text that is no whole number and for a number too
        // large for an int, so such entries never reach the comparison.
        bool ok = false;
        const int n = s.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > dernier) continue;
        plusGrand = trouve ? std::max(plusGrand, n) : n;
        trouve = true;
    }
    // 2 rather than 1: the semester being asked for continues a treatment, even when no earlier
    // semester is stored.
    if (!trouve) return 2;
    if (plusGrand == dernier) return std::nullopt;
    return plusGrand + 1;
}

// The 999 in this text repeats the limit in CalculeSemestreSuivant; the two must change together.
QString TexteSemestresPleins() {
    return QStringLiteral("Le semestre n°999 est déjà enregistré pour ce traitement : la numérotation des semestres "
                          "est pleine.");
}

std::optional<int> NumeroSemestreSuivant(long long numPatient, int groupe) {
    Database db(DepOrtho());
    std::vector<QString> semestres;
    Recordset rs = db.openRecordset(QStringLiteral("select SuiteNumSemestre from Feuille where NumPatient = ? and NumGroupe = ?"),
                                    {Variant(numPatient), Variant(static_cast<long long>(groupe))});
    // A null semester is passed on as an empty string, which CalculeSemestreSuivant skips.
    for (; rs.hasCurrentRow(); rs.moveNext()) semestres.push_back(rs.field(0).isNull() ? QString() : rs.field(0).toText());
    return CalculeSemestreSuivant(semestres);
}

// Months first, then days, and the order matters: 20/09/2024 gives 20/02/2025, then 07/03/2025,
// whereas adding the days first would give 05/03/2025. From 30/09/2024, February's shorter end
// gives 28/02/2025, then 15/03/2025.
QDate CalculeDateRappel(const QDate& dateDocument) { return dateDocument.addMonths(5).addDays(15); }

// The parse rejects unfilled mask places and impossible days such as 31/02/2024; the year limits
// are checked separately because the format accepts years before 1900.
bool EstDateDemande(const QString& texte) {
    const QDate d = QDate::fromString(texte.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() && d.year() >= 1900 && d.year() <= 9999;
}

// The first test must pass before the second parses the text. 16/07/9999 is accepted, its reminder
// falling on 31/12/9999; 17/07/9999 is refused, since its reminder would fall in year 10000.
bool EstDateDocumentDemande(const QString& texte) {
    return EstDateDemande(texte) &&
           CalculeDateRappel(QDate::fromString(texte.trimmed(), QStringLiteral("dd/MM/yyyy"))).year() <= 9999;
}

// The name is substituted last, so a percent sign inside it is not taken for a place marker.
QString TexteRappelDemande(int suivante, const QString& nomPatient) {
    return QStringLiteral("Avez-vous créé la demande d'entente n°%1 pour  %2").arg(suivante).arg(nomPatient);
}

// The checks on a saved request come before the first write, so a refusal returns with nothing
// changed; the caller must read issue before using the rest. On success the result carries the
// number, the comment key and the new token, which the window must hand back at its next save.
DemandeEnregistree EnregistreDemande(const DemandeAEnregistrer& d) {
    DemandeEnregistree r;
    // The patient the windows were opened for, read in TabPat inside the unit.
    common::UnitePatient u({DepOrtho(), Commentaires(), Alarmes()}, d.numPatient);
    const common::NumeroPatient numPatient = u.exigePresent();
    const Variant patient(numPatient.valeur());
    Database& ortho = u.base(DepOrtho());
    Variant idEcrit;

    // The request's row.
    if (d.nouvelle) {
        // Numbered here, inside the unit's write lock: another workstation's save waits for it.
        r.numero = plusGrandNumero(ortho, numPatient.valeur(), d.groupe) + 1;
        // Starts with an empty text for each column but the keys, so that a column missing from
        // d.valeurs is stored as empty text instead of being left out of the insert.
        std::vector<std::pair<QString, Variant>> colonnes;
        for (const auto& c : common::clsFeuille::definition().colonnes) {
            const QString nom = QString::fromUtf8(c.nom);
            if (nom == QLatin1String("Id")) continue;
            if (estColonneEntiere(nom)) continue;
            colonnes.emplace_back(nom, Variant(QString()));
        }
        // Replaces the value of a column already in the list; a name that is not there is ignored,
        // so the key columns cannot be set through d.valeurs.
        auto pose = [&](const QString& nom, const Variant& v) {
            for (auto& c : colonnes)
                if (c.first == nom) c.second = v;
        };
        for (const auto& [nom, valeur] : d.valeurs) pose(nom, Variant(valeur));
        // Set after the window's values, so the practitioner and the open state win over the same
        // columns in d.valeurs.
        pose(QStringLiteral("NumPrat"), Variant(d.codePraticien));
        pose(QStringLiteral("EstModifiable"), Variant(QStringLiteral("O")));
        colonnes.emplace_back(QStringLiteral("NumPatient"), patient);
        colonnes.emplace_back(QStringLiteral("NumGroupe"), Variant(static_cast<long long>(d.groupe)));
        colonnes.emplace_back(QStringLiteral("NumDemande"), Variant(static_cast<long long>(r.numero)));
        QStringList noms, marques;
        Params valeurs;
        for (const auto& [nom, valeur] : colonnes) {
            noms << nom;
            marques << QStringLiteral("?");
            valeurs.push_back(valeur);
        }
        ortho.execute(QStringLiteral("insert into Feuille (") + noms.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                          marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      valeurs);
        // Read straight after the insert, before another insert on this base can change it; the
        // token is read back by this key.
        idEcrit = Variant(ortho.lastInsertRowId());
    } else {
        r.numero = d.numero;
        // The row the windows were opened on must still be there and open.
        Recordset rs = ortho.openRecordset(SelectionDemande, cleDemande(numPatient.valeur(), d.groupe, d.numero));
        if (!rs.hasCurrentRow()) {
            r.issue = IssueEnregistrement::Absente;
            return r;
        }
        // "N" and "C" are both refused here: a request already followed by another, or closed,
        // cannot be saved again.
        if (rs.field(QStringLiteral("EstModifiable")).toText() != QLatin1String("O")) {
            r.issue = IssueEnregistrement::NonModifiable;
            return r;
        }
        // The key is kept in its own variable because the token check and the update need it after
        // the recordset is closed.
        const Variant id = rs.field(QStringLiteral("Id"));
        rs.close();
        // Another workstation's save since the window read the row is not undone.
        if (common::VerifieLigneLue(ortho, QStringLiteral("Feuille"), QStringLiteral("Id"), id, colonnesDemande(), d.lue) !=
            common::EtatLigneLue::LigneInchangee) {
            r.issue = IssueEnregistrement::ModifieeAilleurs;
            return r;
        }
        QStringList affectations;
        Params valeurs;
        // Placeholders and values must grow in step: two listed columns give "a = ?, b = ?,
        // NumPrat = ? where Id = ?" with four parameters, the Id pushed last. The names become
        // part of the statement, so they must be columns of Feuille.
        for (const auto& [nom, valeur] : d.valeurs) {
            affectations << nom + QStringLiteral(" = ?");
            valeurs.push_back(Variant(valeur));
        }
        affectations << QStringLiteral("NumPrat = ?");
        valeurs.push_back(Variant(d.codePraticien));
        valeurs.push_back(id);
        ortho.execute(QStringLiteral("update Feuille set ") + affectations.join(QStringLiteral(", ")) +
                          QStringLiteral(" where Id = ?"),
                      valeurs);
        idEcrit = id;
    }
    // The row as written, the token of the window's next save.
    if (auto l = common::LitLigneLue(ortho, QStringLiteral("Feuille"), QStringLiteral("Id"), idEcrit, colonnesDemande()))
        r.lue = std::move(*l);
    // The previous request of the group is no longer open; a missing one is passed over.
    // The previous request of the group closed: a predicate update by patient, group and request.
    const platform::db::WriteWithoutComparison sansComparaisonDemandePrecedente(
        platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("Feuille")});
    // Request 1 has no predecessor. Saving request 4 marks request 3 of the same group, and saving
    // 4 again simply writes the same "N".
    if (r.numero > 1)
        ortho.execute(
            QStringLiteral(
                "update Feuille set EstModifiable = 'N' where NumPatient = ? and NumGroupe = ? and NumDemande = ?"),
            cleDemande(numPatient.valeur(), d.groupe, r.numero - 1));

    // The history comment: inserted at the first save (its key is the one the insert received),
    // rewritten afterwards.
    Database& commentaires = u.base(Commentaires());
    const QDateTime& m = d.maintenant;
    // One parameter list for both statements below, so their columns must keep this order; the
    // update adds the comment's key at the end. NumDent receives the group number here, and a
    // practitioner code that is no whole number is written as 0.
    const Params commentaire{Variant(common::DateVersInversee(d.dateDocument)),
                             Variant(m.toString(QStringLiteral("HHmmss"))),
                             Variant(QStringLiteral("Demande d'Entente (%1) : ").arg(r.numero) + d.phase),
                             Variant(QString::number(d.groupe)), patient,
                             Variant(static_cast<long long>(d.codePraticien.toInt()))};
    // The request's history comment and its reminder, written from the request compared above (a reminder
    // replaced by IdAlarme, a counter key).
    const platform::db::WriteWithoutComparison sansComparaisonCommentaireEtRappel(
        platform::db::NoComparisonNeeded::FollowsComparedRow,
        {QStringLiteral("Commentaires"), QStringLiteral("Alarme")});
    long long modifies = 0;
    if (!d.nouvelle && d.commentaire != 0) {
        Params p = commentaire;
        p.push_back(Variant(d.commentaire));
        modifies = commentaires.execute(
            QStringLiteral("update Commentaires set DateCommentaire = ?, Heure = ?, Libellé = ?, NumDent = ?, NumPatient = ?, "
                           "NumPraticien = ? where NumCommentaire = ?"),
            p);
        r.commentaire = d.commentaire;
    }
    // Zero covers a new request, a saved one without a known comment, and a comment deleted since.
    // In each case a comment is inserted and its new key replaces the one set above.
    if (modifies == 0) {
        commentaires.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, NumPatient, "
                                            "NumPraticien) values (?, ?, ?, ?, ?, ?)"),
                             commentaire);
        r.commentaire = commentaires.lastInsertRowId();
    }

    // The reminder about the next request.
    Database& alarmes = u.base(Alarmes());
    // dateDocument must already be a valid "dd/MM/yyyy" text, as an invalid date would give empty
    // reminder dates. 15/01/2025 gives 30/06/2025, stored both as "30/06/2025" and as "20250630",
    // whose text order is date order.
    const QDate rappel = CalculeDateRappel(QDate::fromString(d.dateDocument, QStringLiteral("dd/MM/yyyy")));
    const Params valeursRappel{Variant(d.codePraticien),
                               Variant(rappel.toString(QStringLiteral("dd/MM/yyyy"))),
                               Variant(rappel.toString(QStringLiteral("yyyyMMdd"))),
                               Variant(TexteRappelDemande(r.numero + 1, d.nomPatient)),
                               Variant(m.date().toString(QStringLiteral("dd/MM/yyyy"))),
                               patient};
    // Saving new request 3 removes the reminder found for 3, now answered, and adds one for 4.
    // Saving 3 again rewrites the reminder for 4 if there is one; if it is gone, it is not created
    // again.
    if (d.nouvelle) {
        if (const auto ancien = common::PremierRappelDeDemande(alarmes, numPatient, r.numero))
            alarmes.execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {Variant(*ancien)});
        alarmes.execute(QStringLiteral("insert into Alarme (CodePraticien, DateAlarme, DateAlarmeInver, Description, "
                                       "DateCréation, NumPatient) values (?, ?, ?, ?, ?, ?)"),
                        valeursRappel);
    } else if (const auto suivant = common::PremierRappelDeDemande(alarmes, numPatient, r.numero + 1)) {
        Params p = valeursRappel;
        p.push_back(Variant(*suivant));
        alarmes.execute(QStringLiteral("update Alarme set CodePraticien = ?, DateAlarme = ?, DateAlarmeInver = ?, Description = ?, "
                                       "DateCréation = ?, NumPatient = ? where IdAlarme = ?"),
                        p);
    }
    // The commit comes before the announcement, so that whoever rebuilds the history on it reads
    // the saved comment.
    u.commit();
    // Its history comment, written or rewritten: the history is rebuilt.
    common::AnnonceChangement(numPatient, common::Changement::Historique);
    return r;
}

// The latest request is the one with the patient's largest number, whatever its group; if several
// rows hold that number, the smallest Id is taken. The lambda's result is the function's.
IssueCloture ClotureDemandesEntente(common::NumeroPatient numPatient, bool cloturer) {
    return common::EcritPourPatient(DepOrtho(), numPatient, [&](Database& db) {
        Recordset rs = db.openRecordset(
            QStringLiteral("select Id, EstModifiable from Feuille where NumPatient = ? and NumDemande = (select "
                           "max(NumDemande) from Feuille where NumPatient = ?) order by Id"),
            {Variant(numPatient.valeur()), Variant(numPatient.valeur())});
        if (!rs.hasCurrentRow()) return IssueCloture::Aucune;
        // The state wanted, never a flip of what is stored: the other workstation's closing stays.
        const bool cloturee = rs.field(1).toText() == QLatin1String("C");
        // Just "C" counts as closed, so asking to reopen a request marked "N" also gives DejaAinsi
        // and leaves the "N" in place.
        if (cloturee == cloturer) return IssueCloture::DejaAinsi;
        const Variant id = rs.field(0);
        rs.close();
        // The latest request set to the state the menu offered, read in the one transaction and refused when
        // already so.
        const platform::db::WriteWithoutComparison sansComparaisonEtatDemande(
            platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Feuille")});
        // Reopening writes "O", the one state in which EnregistreDemande accepts a save.
        db.execute(QStringLiteral("update Feuille set EstModifiable = ? where Id = ?"),
                   {Variant(cloturer ? QStringLiteral("C") : QStringLiteral("O")), id});
        return cloturer ? IssueCloture::Cloturee : IssueCloture::Decloturee;
    });
}

}  // namespace ortho
