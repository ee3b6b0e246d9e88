/*
 * Searches patients by number or name prefix, and keeps two kinds of link between patients: the
 * family head and the insured person. The link writes, reads and removals share one shape: lienLu
 * describes a patient's row as a tracked row, the write hands that description back to its caller,
 * and a removal needs it again to recognise the row it may delete. Family rules are checked inside
 * the transaction that writes. The family list and the pending-acts warning both start from the
 * patient's own TabLienFam row to find the head, then collect the rows pointing to that head.
 */
#include "patient/Liens.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/programme/PatientOuvert.h"
#include "common/programme/Session.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "patient/Patient.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"

#include <QHash>

namespace patient {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Params;
using platform::db::Recordset;

namespace {
// Trims before cutting, so leading spaces don't use up the n characters kept.
QString coupe(const QString& t, int n) { return common::trimSpaces(t).left(n); }
}  // namespace

// In an Access LIKE pattern "#" stands for a digit and "[" opens a character set, so each is
// wrapped in brackets to match itself: "a[b#" becomes "a[[]b[#]*". An empty text gives "*", which
// fits whatever name is stored.
QString MotifRecherche(const QString& texte) {
    QString m;
    for (QChar c : texte) {
        if (c == QLatin1Char('['))
            m += QStringLiteral("[[]");
        else if (c == QLatin1Char('#'))
            m += QStringLiteral("[#]");
        else
            m += c;
    }
    return m + QLatin1Char('*');
}

std::vector<LignePatientTrouve> RecherchePatients(const QString& saisie,
                                                  const std::optional<common::NumeroPatient>& numero) {
    // lignes and codes grow together in litLigne: codes[i] is the practitioner code of lignes[i].
    // The colour loop depends on that, so nothing may sort or filter one of them alone.
    std::vector<LignePatientTrouve> lignes;
    Database db(Bases::Patient());
    const QString texteRecherche = common::trimSpaces(saisie);
    std::vector<QString> codes;
    auto litLigne = [&](const platform::db::Row& r) {
        LignePatientTrouve l;
        l.nom = r.text(0);
        l.prenom = r.text(1);
        l.numero = r.text(2);
        l.dateNais = r.text(3);
        // A patient without a last visit shows the blank date mask, not an empty cell.
        l.derniereVisite = r.isNull(4) ? QStringLiteral("__/__/____") : common::InverseeVersDate(r.text(4));
        lignes.push_back(l);
        codes.push_back(r.isNull(5) ? QString() : common::trimSpaces(r.text(5)));
    };
    // The number counts only when the search text is not blank; a blank text falls through to the
    // name search, with "*" as its pattern.
    if (numero && !texteRecherche.isEmpty()) {
        db.forEachRow(
            QStringLiteral("select Nom, Prenom, Cptid, DateNais, DateDerLg, NumPraticien from TabPat where Cptid = ?"),
            {Variant(numero->valeur())}, litLigne);
    } else {
        // A prefix of plain letters and digits is first narrowed to the range of names that begin with
        // it in the column's order (case-folded codes), which the index on Nom answers; LIKE decides.
        bool simple = !texteRecherche.isEmpty();
        // A wildcard, a space or an accented letter turns the range off. With "d*t" the bounds
        // would compare a literal "*" and lose names that LIKE accepts, and an accented letter
        // doesn't sort by its character code.
        for (QChar c : texteRecherche)
            if (c.unicode() >= 128 || !c.isLetterOrNumber()) simple = false;
        if (simple) {
            QString haut = texteRecherche;
            // The upper bound is the prefix with its last character raised by one: "dup" gives Nom
            // >= "dup" and Nom < "duq". Lower case is taken first so that "Z" gives "{" and not
            // "[", which sorts before the small letters.
            haut.back() = QChar(char16_t(texteRecherche.back().toLower().unicode() + 1));
            db.forEachRow(
                QStringLiteral("select Nom, Prenom, Cptid, DateNais, DateDerLg, NumPraticien from TabPat where "
                               "Nom >= ? and Nom < ? and Nom like ? order by Nom asc, Prenom asc"),
                {Variant(texteRecherche), Variant(haut), Variant(MotifRecherche(texteRecherche))}, litLigne);
        } else {
            db.forEachRow(
                QStringLiteral("select Nom, Prenom, Cptid, DateNais, DateDerLg, NumPraticien from TabPat where "
                               "Nom like ? order by Nom asc, Prenom asc"),
                {Variant(MotifRecherche(texteRecherche))}, litLigne);
        }
    }
    // The rows are already copied into lignes and codes, so the patient base can be closed before
    // the colour base is opened.
    db.close();
    // Each practitioner's colour, read once.
    QHash<QString, std::optional<platform::ui::ColorNumber>> couleurs;
    // Opened at the first code to look up, so a result without practitioner codes never touches
    // the colour base.
    std::optional<Database> coul;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const QString& code = codes[i];
        if (code.isEmpty()) continue;
        auto it = couleurs.find(code);
        if (it == couleurs.end()) {
            if (!coul) coul.emplace(Bases::CouleurPraticien());
            // A code that isn't a number gets no query and no colour. The query compares numbers,
            // so "01" and "1" reach the same colour although each text has its own entry in
            // couleurs.
            const auto n = Variant(code).tryLong();
            const Variant c =
                n ? coul->scalar(QStringLiteral("select couleur from LesCouleurs where clng(CodePraticien)=?"),
                                 {Variant(static_cast<long long>(*n))})
                  : Variant::null();
            // A missing colour is stored too, as an empty optional, so the same code isn't queried
            // again for the next patient.
            it = couleurs.insert(code, c.isNull() ? std::nullopt
                                                  : std::optional<platform::ui::ColorNumber>(
                                                        static_cast<platform::ui::ColorNumber>(c.toLong())));
        }
        lignes[i].couleur = *it;
    }
    return lignes;
}

// ---- Links ----

namespace {
// The columns whose values make up the token of a family link. The patient's own names in the row,
// NLienFam and PLienfam, are not among them.
const QStringList& colonnesLienFamilial() {
    static const QStringList c{QStringLiteral("NumLien"), QStringLiteral("Nom"), QStringLiteral("Prenom")};
    return c;
}
const QStringList& colonnesLienAssure() {
    static const QStringList c{QStringLiteral("NumAssurSocial"), QStringLiteral("NomAssSocial"),
                               QStringLiteral("PrenomAssSocial")};
    return c;
}
// The patient's link row of a table, found by the patient's key, with what `db` (the write's own
// connection, inside its transaction) reads of it now.
common::LigneSuivie lienLu(const QString& base, const QString& table, const QString& cle, const QStringList& colonnes,
                           common::NumeroPatient patient, Database* db) {
    // The key column goes into the condition as text and the patient's number as a bound value;
    // cle must therefore stay a fixed name from this code and never a typed text.
    common::LigneSuivie l{base,     table,       QStringLiteral("[%1] = ?").arg(cle), {Variant(patient.valeur())},
                          colonnes, std::nullopt};
    // During a write the row is read through the same connection, which sees the values just
    // written before they are committed. Without db the description goes to LitLigneSuivie for
    // reading.
    if (db) l.lue = common::LitLigneLue(*db, table, cle, Variant(patient.valeur()), colonnes);
    return db ? l : common::LitLigneSuivie(std::move(l));
}
common::LigneSuivie lienFamilial(common::NumeroPatient patient, Database* db = nullptr) {
    return lienLu(Bases::Lienfam(), QStringLiteral("TabLienFam"), QStringLiteral("NumPat"), colonnesLienFamilial(),
                  patient, db);
}
common::LigneSuivie lienAssure(common::NumeroPatient patient, Database* db = nullptr) {
    return lienLu(Bases::LienAssurSocial(), QStringLiteral("LiensAssSocial"), QStringLiteral("NumPatient"),
                  colonnesLienAssure(), patient, db);
}

// Tells whether the patient exists and, when noms is given, fills his names; the link row in it
// stays empty until the write sets it.
bool litNoms(common::NumeroPatient cptid, NomsLien* noms) {
    Database db(Bases::Patient());
    Recordset rs =
        db.openRecordset(QStringLiteral("select Nom, Prenom from TabPat where Cptid = ?"), {Variant(cptid.valeur())});
    if (!rs.hasCurrentRow()) return false;
    if (noms) *noms = {common::TexteValeur(rs.field(0)), common::TexteValeur(rs.field(1)), {}};
    return true;
}
}  // namespace

ResultatLien EnregistreLienFamilial(common::NumeroPatient patient, const QString& nomPatient,
                                    const QString& prenomPatient, common::NumeroPatient chef, NomsLien* choisi) {
    NomsLien noms;
    if (!litNoms(chef, &noms)) return ResultatLien::ChoisiAbsent;
    // Checked after the names are read, so a patient who chooses himself but no longer exists
    // gives ChoisiAbsent, not LuiMeme.
    if (chef == patient) return ResultatLien::LuiMeme;
    // The patient read inside the write: one deleted on another workstation gets no link.
    common::UnitePatient u({Bases::Lienfam()}, patient);
    u.exigePresent();
    Database& db = u.base(Bases::Lienfam());
    // The rules and the write run in a lambda called at once, so that each refusal returns from
    // the lambda and still reaches the commit below. A refused link commits a unit in which
    // nothing was written.
    const ResultatLien r = [&] {
        // The chosen head must not have a row of his own, and below, nobody may point to the
        // patient. Together they keep families one level deep: with 12 pointing to 7, neither 15
        // to 12 nor 7 to 20 is accepted.
        if (db.scalar(QStringLiteral("select count(*) from TabLienFam where NumPat = ?"), {Variant(chef.valeur())})
                .toLong() > 0)
            return ResultatLien::ChoisiDejaMembre;
        if (db.scalar(QStringLiteral("select count(*) from TabLienFam where NumLien = ?"), {Variant(patient.valeur())})
                .toLong() > 0)
            return ResultatLien::PatientDejaChef;
        // A link set by choosing a patient (an action, not a form written back), its rules checked in this
        // transaction.
        const platform::db::WriteWithoutComparison sansComparaisonLienChoisi(platform::db::NoComparisonNeeded::Action,
                                                                             {QStringLiteral("TabLienFam")});
        // Update first, insert only when no row was touched: this keeps one row per patient.
        // Choosing another head replaces the old one and leaves the patient's own names in the row
        // as they were.
        const long long n =
            db.execute(QStringLiteral("update TabLienFam set NumLien = ?, Nom = ?, Prenom = ? where NumPat = ?"),
                       {Variant(chef.valeur()), Variant(noms.nom), Variant(noms.prenom), Variant(patient.valeur())});
        if (n == 0)
            db.execute(QStringLiteral("insert into TabLienFam (NumPat, NLienFam, PLienfam, NumLien, Nom, Prenom) "
                                      "values (?, ?, ?, ?, ?, ?)"),
                       {Variant(patient.valeur()), Variant(coupe(nomPatient, 20)), Variant(coupe(prenomPatient, 15)),
                        Variant(chef.valeur()), Variant(coupe(noms.nom, 20)), Variant(coupe(noms.prenom, 15))});
        // Read back after the write, so the token holds what the table really stores, cut names
        // included, and a later removal compares like with like.
        noms.lue = lienFamilial(patient, &db);
        if (choisi) *choisi = noms;
        return ResultatLien::Enregistre;
    }();
    u.commit();
    return r;
}

// Works as the family link does but without its rules: the patient may be his own insured person,
// and an insured person may have a link of his own.
ResultatLien EnregistreLienAssure(common::NumeroPatient patient, const QString& nomPatient,
                                  const QString& prenomPatient, common::NumeroPatient assure, NomsLien* choisi) {
    NomsLien noms;
    if (!litNoms(assure, &noms)) return ResultatLien::ChoisiAbsent;
    common::UnitePatient u({Bases::LienAssurSocial()}, patient);
    u.exigePresent();
    Database& db = u.base(Bases::LienAssurSocial());
    {
        // A link set by choosing a patient (an action, not a form written back).
        const platform::db::WriteWithoutComparison sansComparaisonLienChoisi(platform::db::NoComparisonNeeded::Action,
                                                                             {QStringLiteral("LiensAssSocial")});
        const long long n =
            db.execute(QStringLiteral("update LiensAssSocial set NumAssurSocial = ?, NomAssSocial = ?, "
                                      "PrenomAssSocial = ? where NumPatient = ?"),
                       {Variant(assure.valeur()), Variant(noms.nom), Variant(noms.prenom), Variant(patient.valeur())});
        if (n == 0)
            db.execute(
                QStringLiteral("insert into LiensAssSocial (NumPatient, NomPatient, PrenomPatient, NumAssurSocial, "
                               "NomAssSocial, PrenomAssSocial) values (?, ?, ?, ?, ?, ?)"),
                {Variant(patient.valeur()), Variant(coupe(nomPatient, 20)), Variant(coupe(prenomPatient, 15)),
                 Variant(assure.valeur()), Variant(coupe(noms.nom, 20)), Variant(coupe(noms.prenom, 15))});
        noms.lue = lienAssure(patient, &db);
    }
    u.commit();
    // Filled after the commit, so a write that throws leaves the caller's names untouched.
    if (choisi) *choisi = noms;
    return ResultatLien::Enregistre;
}

common::LigneSuivie LitLienFamilial(common::NumeroPatient patient) { return lienFamilial(patient); }
common::LigneSuivie LitLienAssure(common::NumeroPatient patient) { return lienAssure(patient); }

namespace {
// A token with nothing read means the patient had no link, and the base isn't even opened.
// Otherwise the comparison and the delete share one transaction, so no other write can slip
// between them.
common::EtatLigneLue supprimeLien(const common::LigneSuivie& lue) {
    if (!lue.lue) return common::EtatLigneLue::LigneAbsente;
    Database db(lue.base);
    return db.inWriteTransaction([&] { return common::SupprimeLignesSuivies(db, {lue}); });
}
}  // namespace

common::EtatLigneLue SupprimeLienFamilial(const common::LigneSuivie& lue) { return supprimeLien(lue); }
common::EtatLigneLue SupprimeLienAssure(const common::LigneSuivie& lue) { return supprimeLien(lue); }

// With rows 12 to 7 and 15 to 7, asking for 12 lists 7, 12 and 15; asking for 7, who has no row,
// lists 12 and 15 without 7 himself.
std::vector<LigneFamille> LitListeFamille(common::NumeroPatient patient) {
    std::vector<LigneFamille> l;
    Database db(Bases::Lienfam());
    long long chef = patient.valeur();
    {
        Recordset rs = db.openRecordset(QStringLiteral("select Nom, Prenom, NumLien from TabLienFam where NumPat = ?"),
                                        {Variant(patient.valeur())});
        if (rs.hasCurrentRow()) {
            // The head's names come from the copy in the member's row, not from TabPat.
            l.push_back(
                {common::TexteValeur(rs.field(0)), common::TexteValeur(rs.field(1)), common::TexteValeur(rs.field(2))});
            chef = rs.field(2).toLong();
        }
    }
    db.forEachRow(QStringLiteral("select NLienFam, PLienfam, NumPat from TabLienFam where NumLien = ?"),
                  {Variant(chef)}, [&](const platform::db::Row& r) {
                      l.push_back({r.text(0), r.text(1), r.text(2)});
                  });
    return l;
}

std::vector<MembreActesNonValides> LitMembresActesNonValides(common::NumeroPatient patientEnCours,
                                                             long long praticien) {
    std::vector<common::NumeroPatient> famille;
    {
        Database db(Bases::Lienfam());
        Recordset lien = db.openRecordset(QStringLiteral("select NumLien from TabLienFam where NumPat = ?"),
                                          {Variant(patientEnCours.valeur())});
        const bool membre = lien.hasCurrentRow() && !lien.field(0).isNull();
        // A patient without a row, or whose link can't be read as a patient number, is taken as
        // the head himself.
        const common::NumeroPatient tete =
            (membre ? common::LitNumeroPatient(lien, 0) : std::nullopt).value_or(patientEnCours);
        if (membre) famille.push_back(tete);
        db.forEachRow(QStringLiteral("select NumPat from TabLienFam where NumLien = ?"), {Variant(tete.valeur())},
                      [&](const platform::db::Row& r) {
                          if (const auto n = common::LitNumeroPatient(r, 0)) famille.push_back(*n);
                      });
    }
    // The acts of every other member, read together.
    std::vector<common::NumeroPatient> autres;
    std::vector<Params> lectures;
    for (const common::NumeroPatient m : famille) {
        // The patient is among his head's members when he has a row, so he is dropped here.
        // autres[i] and lectures[i] stay in step, and the index given to the reading callback
        // below refers to both.
        if (m == patientEnCours) continue;
        autres.push_back(m);
        lectures.push_back({Variant(m.valeur()), Variant(praticien)});
    }
    std::vector<char> enAttente(autres.size(), 0);
    Database actes(Bases::Actes());
    actes.forEachRowOfEach(QStringLiteral("select MontantEuros, CodeSecu, Validé from Actes where NumPatient = ? and "
                                          "clng(NumPraticien) = ?"),
                           lectures, [&](size_t i, const platform::db::Row& r) {
                               // One pending act is enough; the member's remaining rows are
                               // skipped.
                               if (enAttente[i]) return;
                               const QString montant = common::trimSpaces(r.text(0));
                               const auto v = Variant(montant).tryDouble();
                               // Amounts under half a cent count as zero: 0.004 is zero, 0.01 is
                               // not. An empty amount is zero as well, while a text that isn't a
                               // number counts as an amount.
                               const bool nonNul = !montant.isEmpty() && !(v && qAbs(*v) < 0.005);
                               if (nonNul && !common::trimSpaces(r.text(1)).isEmpty() && !r.value(2).toBool())
                                   enAttente[i] = 1;
                           });
    std::vector<MembreActesNonValides> membres;
    Database patients(Bases::Patient());
    for (size_t i = 0; i < autres.size(); ++i) {
        if (!enAttente[i]) continue;
        const common::NumeroPatient m = autres[i];
        MembreActesNonValides a{m, QString(), QString()};
        Recordset rs = patients.openRecordset(QStringLiteral("select Nom, Prenom from TabPat where Cptid = ?"),
                                              {Variant(m.valeur())});
        // A member with pending acts but no TabPat row is still reported, with empty names.
        if (rs.hasCurrentRow()) {
            a.nom = common::TexteValeur(rs.field(0));
            a.prenom = common::TexteValeur(rs.field(1));
        }
        membres.push_back(a);
    }
    return membres;
}

}  // namespace patient
