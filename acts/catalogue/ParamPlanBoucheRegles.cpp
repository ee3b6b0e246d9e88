/*
 * Reads and writes a practitioner's chart rules and material colours, with the look-up and the
 * writes of a save inside one write transaction. A rule save refuses blank input first, then
 * compares the stored row with the one the caller read earlier, and only then writes through a
 * helper that updates or inserts. Each refusal returns ahead of the first write and of the commit.
 */
#include "acts/catalogue/ParamPlanBoucheRegles.h"

#include "acts/ActesSoins.h"
#include "acts/catalogue/Catalogue.h"
#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"

namespace acts {

namespace Bases = common::Bases;
using common::TableReglesPlanBouche;
using common::VuePlanBouche;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The first row of the key, updated, or a new one. `remplace` false leaves an existing row as it is.
void ecritRegle(Database& db, const QString& table, const QString& code, const QString& prat, const QString& typeActe,
                long long couleur, bool remplace) {
    // The table name is joined to the text because a bound parameter can only stand for a value.
    // It comes from TableReglesPlanBouche, not from user input.
    Recordset rs = db.openRecordset(
        QStringLiteral("select * from ") + table + QStringLiteral(" where code = ? and clng(NumPrat) = ?"),
        {Variant(code), Variant(NumeroPraticien(prat))});
    if (rs.hasCurrentRow()) {
        // Returning before edit() leaves the row untouched. This is how a rule saved in the Actes
        // view fills gaps in the two other views without replacing a choice already made there.
        if (!remplace) return;
        rs.edit();
    } else {
        rs.addNew();
        // The key is written on a new row only. A row stored under "1" and found for "01"
        // therefore keeps "1".
        rs.setField(QStringLiteral("code"), Variant(code));
        rs.setField(QStringLiteral("NumPrat"), Variant(prat));
    }
    rs.setField(QStringLiteral("TypeActe"), Variant(typeActe));
    rs.setField(QStringLiteral("couleur"), Variant(couleur));
    rs.update();
}

}  // namespace

common::LigneSuivie LitLigneReglePlanBouche(VuePlanBouche vue, const QString& codePraticien, const QString& code) {
    // Same key condition as in ecritRegle, and the two columns an update there changes, so the
    // comparison covers what a save would overwrite.
    return common::LitLigneSuivie({Bases::ParamPlanBouche(),
                                   TableReglesPlanBouche(vue),
                                   QStringLiteral("code = ? and clng(NumPrat) = ?"),
                                   {Variant(code), Variant(NumeroPraticien(codePraticien))},
                                   {QStringLiteral("TypeActe"), QStringLiteral("couleur")},
                                   {}});
}

ReglePlanBoucheRefusee EnregistreReglePlanBouche(VuePlanBouche vue, const QString& codePraticien, const QString& code,
                                                 const QString& typeActe, long long couleur, bool tous,
                                                 const common::LigneSuivie* lue) {
    // Trimming serves the test only: a code of spaces is refused, while a code with a space around
    // it is stored with that space.
    if (code.trimmed().isEmpty() || typeActe.trimmed().isEmpty())
        return ReglePlanBoucheRefusee::CodeOuType;
    QStringList praticiens{codePraticien};
    // The practice's list replaces the single code, so the current practitioner is then reached
    // through that list.
    if (vue == VuePlanBouche::Actes && tous) praticiens = LitCodesPraticiens();
    Database db(Bases::ParamPlanBouche());
    Database::WriteTransaction t(db);
    // Compared inside the transaction, so that no other save can slip in between the check and the
    // writes. A null `lue` skips the comparison.
    if (lue && common::VerifieLignesSuivies(db, {*lue}) != common::EtatLigneLue::LigneInchangee)
        return ReglePlanBoucheRefusee::ChangeeAilleurs;
    for (const QString& p : praticiens) {
        // The rule given to every practitioner at once: an action over all of them, as chosen; the one the
        // window shows is compared above.
        std::optional<platform::db::WriteWithoutComparison> aTous;
        // The exemption ends with this turn of the loop. It names only the view's table because
        // ecritRegle, called below with `remplace` false, adds rows to the two others and never
        // changes one.
        if (p != codePraticien)
            aTous.emplace(platform::db::NoComparisonNeeded::Action,
                          std::initializer_list<QString>{TableReglesPlanBouche(vue)});
        ecritRegle(db, TableReglesPlanBouche(vue), code, p, typeActe, couleur, true);
        // From the Actes view, three practitioners mean three rules set here, then up to six added
        // below where none exist.
        if (vue != VuePlanBouche::Actes) continue;
        ecritRegle(db, TableReglesPlanBouche(VuePlanBouche::Traitement), code, p, typeActe, couleur, false);
        ecritRegle(db, TableReglesPlanBouche(VuePlanBouche::Initialisation), code, p, typeActe, couleur, false);
    }
    t.commit();
    return ReglePlanBoucheRefusee::Aucune;
}

bool EnregistreMatierePlanBouche(VuePlanBouche vue, const QString& codePraticien, const QString& libelle,
                                 long long couleur) {
    const auto code = common::CodeMatiereDuLibelle(libelle);
    // An unknown caption and an empty code both stop here, before the database is opened.
    if (!code || code->isEmpty()) return false;
    Database db(Bases::ParamPlanBouche());
    Database::WriteTransaction t(db);
    // One colour chosen for one material, set by its key: what the user chose, no other value written back.
    const platform::db::WriteWithoutComparison sansComparaisonCouleurChoisie(platform::db::NoComparisonNeeded::Action,
                                                                             {common::TableMatieresPlanBouche(vue)});
    Recordset rs = db.openRecordset(QStringLiteral("select * from ") + common::TableMatieresPlanBouche(vue) +
                                        QStringLiteral(" where Matières = ? and clng(NumPrat) = ?"),
                                    {Variant(*code), Variant(NumeroPraticien(codePraticien))});
    if (rs.hasCurrentRow()) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setField(QStringLiteral("NumPrat"), Variant(codePraticien));
    }
    // Written on an existing row too, so its caption follows the current list of materials.
    rs.setField(QStringLiteral("Matières"), Variant(*code));
    rs.setField(QStringLiteral("MatièresEntières"), Variant(libelle));
    rs.setField(QStringLiteral("couleur"), Variant(couleur));
    rs.update();
    t.commit();
    return true;
}

QStringList LitCodesPlanBouche(const QString& codePraticien) {
    QStringList codes;
    Database db(Bases::Fisoin());
    // These codes come from another database than the rules, so a code can be offered that has no
    // rule yet.
    db.forEachRow(QStringLiteral("select distinct code from fisoinparprat where clng(numeroPraticien) = ?"),
                  {Variant(NumeroPraticien(codePraticien))}, [&](const platform::db::Row& r) { codes << r.text(0); });
    return codes;
}

}  // namespace acts
