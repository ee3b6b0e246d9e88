/*
 * Reads the catalogue, tariffs, quick codes and options the act windows need, and records their
 * acts. Amounts come from a key letter's tariff and a coefficient, or from the catalogue's own
 * fee. A change of an act starts with LitActe, whose `lue` is handed back to EnregistreActe so
 * that a change made elsewhere in between is noticed. EnregistreActe then moves the balance,
 * writes the act and its history row in one unit, and announces the change after the commit. The
 * history row carries the act's number, which is how a later change finds it again.
 */
#include "acts/ActesSoins.h"

#include "acts/ReglesActes.h"
#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/regles/LettresCles.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/BoiteMontant.h"
#include "common/textes/Dates.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

namespace acts {

namespace Bases = common::Bases;
using common::CheminActesEffectues;
using common::DateVersInversee;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::UnitOfWork;

// A code that is no number does not fail: it becomes practitioner 0, and the queries below then
// look for that practitioner's rows.
long long NumeroPraticien(const QString& codePraticien) {
    return Variant(codePraticien.trimmed()).tryLong().value_or(0);
}

namespace {

// A stored amount, Null or no number counting 0.
Currency montantStocke(const Variant& v) { return v.tryCurrency().value_or(Currency()); }

}  // namespace

// The fields are read by position, so the column order of the select and the indexes 0 to 7 must
// change together. The amount stays a Variant, as stored, and is interpreted only by
// HonoraireCatalogue. `lue` is left at its default here.
std::optional<LigneCatalogue> LitCodeCatalogue(const QString& codePraticien, const QString& code) {
    Database db(Bases::Fisoin());
    Recordset rs = db.openRecordset(
        QStringLiteral(
            "select code, Libelle, complet2, codess, quantite, Montant, famindex, Matiere from fisoinparprat "
            "where numeroPraticien = ? and code = ?"),
        {Variant(NumeroPraticien(codePraticien)), Variant(code)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    LigneCatalogue l;
    l.code = common::TexteValeur(rs.field(0));
    l.Libelle = common::TexteValeur(rs.field(1));
    l.complet2 = common::TexteValeur(rs.field(2));
    l.codess = common::TexteValeur(rs.field(3));
    l.quantite = common::TexteValeur(rs.field(4));
    l.Montant = rs.field(5);
    l.famindex = common::TexteValeur(rs.field(6));
    l.Matiere = common::TexteValeur(rs.field(7));
    return l;
}

// Nothing means the key letter is unknown; a known letter whose amounts are Null or unreadable
// still gives a result, with 0 in their place. Both calculations below rely on that difference.
std::optional<TarifCodeSS> LitTarifCodeSS(const QString& code) {
    Database db(Bases::CodeSecuSociale());
    Recordset rs = db.openRecordset(QStringLiteral("select Montant, MontantSaisi from CodesSS where Code = ?"),
                                    {Variant(code.trimmed())});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return TarifCodeSS{montantStocke(rs.field(0)), montantStocke(rs.field(1))};
}

// Goes through trimmed text, so that a blank amount counts as no number. Only 0 is turned away
// here: a negative amount would be returned as it is.
std::optional<Currency> HonoraireCatalogue(const LigneCatalogue& ligne) {
    const auto m = Variant(common::TexteValeur(ligne.Montant).trimmed()).tryCurrency();
    if (!m || m->raw() == 0) return std::nullopt;
    return m;
}

// An amount of 0 that is present is stored as text, not as Null; read back by HonoraireCatalogue,
// it means no own fee just as Null does.
Variant MontantCatalogueStocke(const std::optional<Currency>& montant) {
    return montant ? Variant(common::TexteMontant(*montant)) : Variant::null();
}

Currency CalculeMontantSS(const Variant& codeSS, const Variant& coefficient, std::optional<bool> autreTarif) {
    const Currency coef = coefficient.tryCurrency().value_or(Currency::fromUnits(1));
    const auto tarif = LitTarifCodeSS(common::TexteValeur(codeSS));
    if (!tarif) return Currency();
    // With a national tariff of 2.00 and another one of 3.00, an absent `autreTarif` or a ticked
    // box takes 3.00 and an unticked box 2.00. When the other tariff is 0, the national 2.00 is
    // taken in all three cases.
    const bool autre = tarif->MontantSaisi.raw() != 0 && autreTarif.value_or(true);
    return common::CalculeTarifActe(coef, autre ? tarif->MontantSaisi : tarif->Montant);
}

// Differs from CalculeMontantSS in what it does when it cannot answer: with the box ticked and no
// other tariff set it gives nothing instead of falling back on the national one, and an unknown
// key letter gives nothing instead of 0. The caller can then tell "leave the amount" from a real
// amount of 0.
std::optional<Currency> CalculeMontantActe(const QString& codeSS, Currency coefficient, bool autreTarif) {
    const auto tarif = LitTarifCodeSS(codeSS);
    if (!tarif) return std::nullopt;
    if (autreTarif) {
        if (tarif->MontantSaisi.raw() == 0) return std::nullopt;
        return common::CalculeTarifActe(coefficient, tarif->MontantSaisi);
    }
    return common::CalculeTarifActe(coefficient, tarif->Montant);
}

// The catalogue is asked first, and a code that is unknown or outside the "EXT" family returns
// before the history is opened. `aujourdhui` must be in the form DateVersInversee gives, since
// remplitHisto stores DateActe that way and the query compares for equality. TypeLigne '1' is the
// value remplitHisto gives to act lines.
bool DeuxiemeExtractions(const QString& codePraticien, const QString& code, const QString& aujourdhui) {
    const auto ligne = LitCodeCatalogue(codePraticien, code.toUpper());
    if (!ligne || CodeFamille(ligne->famindex) != QLatin1String("EXT")) return false;
    Database db(CheminActesEffectues());
    return !db.scalar(QStringLiteral("select NumLigneHisto from AffichageHisto where CodeSoin = ? and DateActe = ? "
                                     "and TypeLigne = '1'"),
                      {Variant(code.toUpper()), Variant(aujourdhui)})
                .isNull();
}

// The prefix "A%1" becomes "A[%]1*": the bracketed sign is plain text, and only the closing star
// is a wildcard. An empty prefix gives "*".
QString MotifPrefixe(const QString& prefixe) {
    // Each wildcard of either style stands for itself between brackets.
    QString motif;
    for (const QChar c : prefixe) {
        if (QStringLiteral("*?#[%_").contains(c))
            motif += QLatin1Char('[') + c + QLatin1Char(']');
        else
            motif += c;
    }
    return motif + QLatin1Char('*');
}

// A blank prefix takes the query without LIKE, which also keeps rows whose code is Null. The trim
// serves for that test only: a prefix such as " A" is searched with its leading blank.
std::vector<std::pair<QString, QString>> LitCodesCatalogue(const QString& codePraticien, const QString& prefixe) {
    std::vector<std::pair<QString, QString>> codes;
    Database db(Bases::Fisoin());
    auto ajoute = [&](const platform::db::Row& r) { codes.emplace_back(r.text(0), r.text(1)); };
    const Variant prat(NumeroPraticien(codePraticien));
    if (prefixe.trimmed().isEmpty()) {
        db.forEachRow(QStringLiteral("select code, libelle from fisoinparprat where clng(numeroPraticien) = ? "
                                     "order by code"),
                      {prat}, ajoute);
    } else {
        db.forEachRow(QStringLiteral("select code, libelle from fisoinparprat where clng(numeroPraticien) = ? "
                                     "and code like ? order by code"),
                      {prat, Variant(MotifPrefixe(prefixe))}, ajoute);
    }
    return codes;
}

// `fenetre` picks both databases, so the codes and colours returned belong to the same window. The
// two lists are read independently: an index may have a code without a colour or the reverse, and
// an index stored twice appears twice. The caller has to match them by `indice`.
CodesRapides LitCodesRapides(FenetreCodesRapides fenetre, const QString& codePraticien) {
    CodesRapides r;
    const bool acte = fenetre == FenetreCodesRapides::LigneActe;
    const long long prat = NumeroPraticien(codePraticien);
    {
        Database db(acte ? Bases::PSoinUse() : Bases::PsoinuseDevis());
        db.forEachRow(QStringLiteral("select code, Indice from PsoinPrat where numeroPraticien = ?"), {Variant(prat)},
                      [&](const platform::db::Row& row) {
                          const auto i = Variant(row.text(1).trimmed()).tryLong();
                          if (i) r.codes.push_back({int(*i), row.text(0)});
                      });
    }
    {
        Database db(acte ? Bases::CouleurActe() : Bases::CouleurActeDevis());
        db.forEachRow(QStringLiteral("select IndexActe, Red, Green, Blue from CouleurActe "
                                     "where clng(CodePraticien) = ?"),
                      {Variant(prat)}, [&](const platform::db::Row& row) {
                          const auto i = Variant(row.text(0).trimmed()).tryLong();
                          if (!i) return;
                          r.couleurs.push_back({int(*i), int(row.value(1).toLong()), int(row.value(2).toLong()),
                                                int(row.value(3).toLong())});
                      });
    }
    return r;
}

namespace {
// Table and column names cannot be bound as parameters, so they are put into the text of the
// query; they must come from literals in the code, as in the two callers below. The practitioner's
// code is bound as it is given, without NumeroPraticien. A missing row or a Null value counts as
// an option switched off.
bool option(const QString& table, const QString& colonne, const QString& codePraticien) {
    Database db(Bases::PreferencesKORSA());
    const Variant v = db.scalar(QStringLiteral("select %1 from %2 where CodePraticien = ?").arg(colonne, table),
                                {Variant(codePraticien)});
    return !v.isNull() && v.toBool();
}
}  // namespace

bool LitAutreActeVide(const QString& codePraticien) {
    return option(QStringLiteral("AutreActeVide"), QStringLiteral("ValeurBoolean"), codePraticien);
}

bool LitModifActe(const QString& codePraticien) {
    return option(QStringLiteral("ModifActe"), QStringLiteral("ModifActe"), codePraticien);
}

// The caller keeps `lue` and passes it to EnregistreActe. The column list below repeats the one of
// colonnesActe without "Solde": a column added there must be added here as well, or a change made
// to it on another workstation would go unnoticed.
std::optional<ActeStocke> LitActe(long long numero) {
    // The columns a change writes back (its balance aside: the patient's, moved by every write of his),
    // read before the values shown, so that a change made between the two is told, never lost.
    common::LigneSuivie lue = common::LitLigneSuivie(
        {Bases::Actes(),
         QStringLiteral("Actes"),
         QStringLiteral("NumActe = ?"),
         {Variant(numero)},
         {QStringLiteral("laface"), QStringLiteral("lateinte"), QStringLiteral("CodeProthesite"),
          QStringLiteral("DateActe"), QStringLiteral("Libellé"), QStringLiteral("CodeSecu"),
          QStringLiteral("Coefficient"), QStringLiteral("MontantFrancs"), QStringLiteral("MontantEuros"),
          QStringLiteral("NumPatient"), QStringLiteral("NumPraticien"), QStringLiteral("NumerosDent"),
          QStringLiteral("AFaire"), QStringLiteral("Codefamille"), QStringLiteral("CodeSoin"), QStringLiteral("Heure")},
         {}});
    Database db(Bases::Actes());
    Recordset rs = db.selectWithParameter(numero, QStringLiteral("select * from RequeteModifActe"));
    // Also reached for an act deleted before the read: the tracked row taken above is then dropped
    // with the rest.
    if (!rs.hasCurrentRow()) return std::nullopt;
    ActeStocke a;
    a.NumActe = rs[QStringLiteral("NumActe")].toLong();
    a.DateActe = common::TexteValeur(rs[QStringLiteral("DateActe")]);
    a.NumPraticien = common::TexteValeur(rs[QStringLiteral("NumPraticien")]);
    a.CodeSoin = common::TexteValeur(rs[QStringLiteral("CodeSoin")]);
    a.CodeProthesite = rs[QStringLiteral("CodeProthesite")];
    a.CodeSecu = common::TexteValeur(rs[QStringLiteral("CodeSecu")]);
    a.Libelle = common::TexteValeur(rs[QStringLiteral("Libellé")]);
    a.Codefamille = common::TexteValeur(rs[QStringLiteral("Codefamille")]);
    a.NumerosDent = common::TexteValeur(rs[QStringLiteral("NumerosDent")]);
    a.laface = rs[QStringLiteral("laface")];
    a.lateinte = rs[QStringLiteral("lateinte")];
    a.Coefficient = rs[QStringLiteral("Coefficient")];
    a.MontantFrancs = common::TexteValeur(rs[QStringLiteral("MontantFrancs")]);
    a.MontantEuros = common::TexteValeur(rs[QStringLiteral("MontantEuros")]);
    a.AFaire = rs[QStringLiteral("AFaire")].toBool();
    a.lue = std::move(lue);
    return a;
}

// The francs are computed from the euros at each write and never taken from the window. The act
// row and the history row both get their amounts here, so the two rows carry the same texts.
MontantsStockes MontantsActeStockes(Currency euros) {
    return {common::FormateMontant(euros, 9, 2).trimmed(), common::FrancsStockes(euros)};
}

// "Couronne " with shade "A2" and faces "MO" gives "Couronne  A2  MO". The separators stay even
// when shade and faces are empty, so the label then ends in four blanks.
QString LibelleHistoActe(const QString& libelle, const QString& teinte, const QString& faces) {
    return libelle.trimmed() + QStringLiteral("  ") + teinte + QStringLiteral("  ") + faces;
}

namespace {

// Used only when an existing act is changed; a new one goes in through a plain insert.
const Database::TwinEdit EditionActe{QStringLiteral("Requetetransferrequeteactes1"), QStringLiteral("Actes1"),
                                     QStringLiteral("NumActe"), QStringLiteral("RequeteMAJActe")};

// The act's columns and values, in the order the act row is filled.
std::vector<std::pair<QString, Variant>> colonnesActe(const ActeSaisi& a, const QString& codeFamille,
                                                      const QString& solde) {
    // Serves both the insert and the change of an act, so a column added here reaches both. The
    // change compares these names with "Heure", "Solde" and "NumPatient" to treat them apart;
    // renaming one of them here alone would break that.
    return {{QStringLiteral("laface"), a.faces},
            {QStringLiteral("lateinte"), a.teinte},
            {QStringLiteral("CodeProthesite"), a.codeProthesiste},
            {QStringLiteral("DateActe"), DateVersInversee(a.dateSoin)},
            {QStringLiteral("Libellé"), a.libelle.trimmed()},
            {QStringLiteral("CodeSecu"), a.codeSS.trimmed().toUpper()},
            {QStringLiteral("Coefficient"), a.coefficient.trimmed()},
            {QStringLiteral("MontantFrancs"), MontantsActeStockes(a.montant).francs},
            {QStringLiteral("MontantEuros"), MontantsActeStockes(a.montant).euros},
            {QStringLiteral("NumPatient"), common::NumeroOu(a.patient, 0)},
            {QStringLiteral("NumPraticien"), a.praticien},
            {QStringLiteral("NumerosDent"), a.dents},
            {QStringLiteral("AFaire"), a.aFaire},
            {QStringLiteral("Codefamille"), codeFamille},
            {QStringLiteral("CodeSoin"), a.codeSoin.trimmed()},
            {QStringLiteral("Heure"), a.heure},
            {QStringLiteral("Solde"), solde}};
}

// Fills the history row from the same entry as the act row, with two differences: the label also
// holds shade and faces, and the patient's number is written as text. The time is set on a new row
// only; a change leaves the one already there.
void remplitHisto(Recordset& rs, const ActeSaisi& a, const QString& codeFamille, const QString& solde, bool nouveau) {
    rs.setField(QStringLiteral("DateActe"), DateVersInversee(a.dateSoin));
    rs.setField(QStringLiteral("Libellé"), LibelleHistoActe(a.libelle, a.teinte, a.faces));
    rs.setField(QStringLiteral("CodeSecu"), a.codeSS.trimmed().toUpper());
    rs.setField(QStringLiteral("CodeSoin"), a.codeSoin.trimmed());
    rs.setField(QStringLiteral("Coefficient"), a.coefficient.trimmed());
    const MontantsStockes m = MontantsActeStockes(a.montant);
    rs.setField(QStringLiteral("MontantFrancs"), m.francs);
    rs.setField(QStringLiteral("MontantEuros"), m.euros);
    rs.setField(QStringLiteral("NumPatient"), QString::number(common::NumeroOu(a.patient, 0)));
    rs.setField(QStringLiteral("NumPraticien"), a.praticien);
    rs.setField(QStringLiteral("NumerosDent"), a.dents);
    rs.setField(QStringLiteral("typeligne"), QStringLiteral("1"));
    rs.setField(QStringLiteral("Codefamille"), codeFamille);
    if (nouveau) rs.setField(QStringLiteral("Heure"), a.heure);
    rs.setField(QStringLiteral("Solde"), solde);
    rs.setField(QStringLiteral("AFaire"), a.aFaire);
}

}  // namespace

// The order matters: patient and old act are checked before anything is written, the balance is
// moved next because both rows store the new balance, then come the act and its history row. A
// return or an exception before the commit leaves nothing recorded, even when the balance was
// already moved inside the unit.
ResultatActe EnregistreActe(const ActeSaisi& a, std::optional<long long> numero, const common::LigneSuivie* lue) {
    ResultatActe r;
    r.montant = a.montant;
    const QString date = DateVersInversee(a.dateSoin);
    // The act's family in the current practitioner's catalogue (read before the unit: no write).
    const auto ligne = LitCodeCatalogue(a.pratEnCours, a.codeSoin);
    // A code missing from that catalogue does not stop the recording: the act is stored with an
    // empty family. The catalogue is the one of `pratEnCours`, which may differ from `praticien`,
    // the practitioner written on the act.
    const QString codeFamille = ligne ? ligne->famindex : QString();

    // The act, the patient's balance, the reminder level and the history row: one unit, for a patient
    // TabPat still holds.
    common::UnitePatient u({Bases::Actes(), Bases::Patient(), Bases::RelancesKorsa(), CheminActesEffectues()},
                           a.patient, common::UnitePatient::SeulementLePatient{});
    // Refuses a missing patient by exception, ahead of every write. From here on this number is
    // used for the balance, the last-line date and the announcement.
    const common::NumeroPatient patient = u.exigePresent();
    Database& actes = u.base(Bases::Actes());
    // What the act took off the balance before the change: nothing for a new act, nor for a planned one.
    Currency retire;
    // Left at 0 for a new act. For a change it becomes what the old act counted for, so that the
    // balance moves by the difference only.
    if (numero) {
        Recordset avant = actes.openRecordset(
            QStringLiteral("select MontantEuros, AFaire from Actes where NumActe = ?"), {Variant(*numero)});
        if (!avant.hasCurrentRow()) return r;  // removed since the window opened: nothing is written
        // The stored amount as the history reads it: an amount that is no number took nothing off.
        const std::optional<Currency> ancien = avant.field(0).tryCurrency();
        // The result shows an unreadable old amount as 0, whereas PartActeDansSolde below gets the
        // optional itself and can still tell it from a stored 0.
        r.ancien = ancien.value_or(Currency());
        const bool prevuAvant = avant.field(1).toBool();
        avant.close();
        // Checked inside the unit and before the first write, so that the row compared is the row
        // about to be changed. Without `lue` the check is skipped and the last write wins.
        if (lue && common::VerifieLignesSuivies(u.unite(), {*lue}) != common::EtatLigneLue::LigneInchangee) {
            r.changeeAilleurs = true;
            return r;
        }
        // A done act of 50.00 changed to 60.00 gives 50.00 here, and the balance then moves by
        // 50.00 - 60.00 = -10.00. Turned back to planned, it moves by +50.00; a new done act of
        // 50.00 moves it by -50.00.
        retire = common::PartActeDansSolde(ancien, prevuAvant);
        r.numActe = *numero;
    }

    // The history row is this workstation's work table.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    // The patient's balance, read and written back within the unit: a planned act counts in it once done.
    if (const auto b = common::AjouteAuSolde(u.base(Bases::Patient()), u.base(Bases::RelancesKorsa()), patient,
                                             retire - common::PartActeDansSolde(r.montant, a.aFaire))) {
        // Set only when the balance was found. Otherwise `solde` stays empty, and the act and its
        // history row are still written with that empty text.
        r.solde = common::FormateSolde(*b);
        r.soldeModifie = true;
        // A new act is the patient's last line when it is later than the one he has.
        if (!numero) {
            // The patient's date of last line, read and moved forward in the one transaction.
            const platform::db::WriteWithoutComparison sansComparaisonDerniereLigne(
                platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("TabPat")});
            Recordset pat = u.base(Bases::Patient())
                                .openRecordset(QStringLiteral("select DateDerLg from TabPat where Cptid = ?"),
                                               {Variant(patient.valeur())});
            // A row that cannot be found takes the act's own date, which makes the test below
            // false and avoids an edit without a row.
            const QString derniere = pat.hasCurrentRow() ? common::TexteValeur(pat.field(0)) : date;
            // Both dates are year-first texts, so comparing the texts compares the days:
            // "20240131" comes before "20240201". An act entered with an earlier date leaves the
            // stored one as it is.
            if (derniere.isEmpty() || derniere < date) {
                pat.edit();
                pat.setField(0, date);
                pat.update();
            }
        }
    }

    Database& histo = u.base(CheminActesEffectues());
    if (!numero) {
        // Added by a statement: a recordset on the table would read every act first.
        QStringList noms, marques;
        platform::db::Params valeurs;
        // Names, marks and values grow together in one loop, which keeps each "?" facing its
        // column. The names go between brackets; the values are all bound.
        for (const auto& [nom, v] : colonnesActe(a, codeFamille, r.solde)) {
            noms << QLatin1Char('[') + nom + QLatin1Char(']');
            marques << QStringLiteral("?");
            valeurs.push_back(v);
        }
        actes.execute(QStringLiteral("insert into Actes (%1) values (%2)")
                          .arg(noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                      valeurs);
        // Read straight after the insert, before another one on this connection could replace it.
        // It becomes the history row's NumLigneHisto, the only link between the two rows.
        r.numActe = actes.lastInsertRowId();
        // The condition is never true: the recordset opens with the table's columns and no row,
        // which is all addNew needs.
        Recordset h = histo.openRecordset(QStringLiteral("select * from AffichageHisto where 1 = 0"));
        h.addNew();
        h.setField(QStringLiteral("NumLigneHisto"), QString::number(r.numActe));
        remplitHisto(h, a, codeFamille, r.solde, true);
        h.update();
    } else {
        // A false answer returns a fresh ResultatActe instead of `r`, which already holds a new
        // balance and number that will not be recorded.
        if (!actes.editThroughTwin(*numero, EditionActe, [&](Recordset& rs) {
                // An act validated unchanged keeps its time: the history orders a day's lines by it,
                // and a new time would move the act below the payment that settled it. Each value is
                // compared in its stored form, as the row converts it; the balance follows the amount,
                // and the patient is not the twin's (an act never changes patient).
                bool change = false;
                // The old value must be read before setField, since the comparison looks at the
                // same field again after it. "Heure" is skipped in the loop and written last, once
                // it is known whether another column changed.
                for (const auto& [nom, v] : colonnesActe(a, codeFamille, r.solde)) {
                    if (nom == QLatin1String("Heure")) continue;
                    const Variant avant = rs.field(nom);
                    rs.setField(nom, v);
                    if (nom != QLatin1String("Solde") && nom != QLatin1String("NumPatient") && !(rs.field(nom) == avant))
                        change = true;
                }
                if (change) rs.setField(QStringLiteral("Heure"), a.heure);
            }))
            return ResultatActe{};
        Recordset h = histo.openRecordset(
            QStringLiteral("select * from AffichageHisto where NumLigneHisto = ? and typeligne = '1'"),
            {Variant(QString::number(*numero))});
        // The history is a work table that may not show this act; the change is then recorded in
        // the act row alone.
        if (h.hasCurrentRow()) {
            h.edit();
            remplitHisto(h, a, codeFamille, r.solde, false);
            h.update();
        }
    }
    // The announcement follows the commit, so that whatever reloads on it reads the recorded rows.
    // `enregistre` too turns true only after a commit that did not throw.
    u.commit();
    r.enregistre = true;
    // The history, its totals and the balance, as a fresh opening of the patient shows them.
    common::AnnonceChangement(patient, common::Changement::LignesHisto);
    return r;
}

bool SupprimeLignePlan(long long numero) {
    Database db(Bases::Traitement());
    // NumActe is a counter key (AUTOINCREMENT), never handed out again: the line the chart shows, or none.
    const platform::db::WriteWithoutComparison sansComparaisonParCompteur(platform::db::NoComparisonNeeded::CounterKey,
                                                                          {QStringLiteral("Actes")});
    // The number of rows deleted gives the answer: deleting the same line a second time returns
    // false and is no error.
    return db.execute(QStringLiteral("delete from Actes where NumActe = ?"), {Variant(numero)}) > 0;
}

}  // namespace acts
