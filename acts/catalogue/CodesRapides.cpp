/*
 * Keeps the pinned codes and colours of the act line's and quote line's buttons in two separate
 * pairs of databases, the FenetreCodesRapides argument choosing the pair. The reading functions
 * open a Database of their own, while a pin or a delete opens one UnitOfWork over the colour and
 * code bases. Inside it, the row the editor read is compared first, then the colour row and the
 * code row are written, and the commit comes last. A refused comparison returns false before any
 * write, whereas a database failure leaves as an exception.
 */
#include "acts/catalogue/CodesRapides.h"

#include "common/donnees/Bases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"

namespace acts {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::UnitOfWork;

namespace {

// The same choice serves to open the unit of work and to fetch a base from it, so both must go
// through this function and name the same file.
QString baseCodes(FenetreCodesRapides f) {
    return f == FenetreCodesRapides::LigneActe ? Bases::PSoinUse() : Bases::PsoinuseDevis();
}
QString baseCouleurs(FenetreCodesRapides f) {
    return f == FenetreCodesRapides::LigneActe ? Bases::CouleurActe() : Bases::CouleurActeDevis();
}

// Changes the first colour row of that practitioner and button, or adds one. The stored
// CodePraticien is compared as a number, so a row holding "01" is found with numero 1. The text
// codePraticien is written only into a new row; an existing row keeps the one it has.
void ecritCouleur(Database& db, long long numero, const QString& codePraticien, const QString& indice,
                  CouleurBouton c) {
    Recordset rs =
        db.openRecordset(QStringLiteral("select * from CouleurActe where clng(CodePraticien) = ? and IndexActe = ?"),
                         {Variant(numero), Variant(indice)});
    if (rs.hasCurrentRow()) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setField(QStringLiteral("CodePraticien"), Variant(codePraticien));
        rs.setField(QStringLiteral("IndexActe"), Variant(indice));
    }
    // The three parts are stored as decimal text: a red of 255 is written "255".
    rs.setField(QStringLiteral("Red"), Variant(QString::number(c.rouge)));
    rs.setField(QStringLiteral("Green"), Variant(QString::number(c.vert)));
    rs.setField(QStringLiteral("Blue"), Variant(QString::number(c.bleu)));
    rs.update();
}

// Works as ecritCouleur does, on the code row: only `code` changes in an existing row, and the
// practitioner's number and the button's index are set once, when the row is added.
void ecritCode(Database& db, long long numero, const QString& indice, const QString& code) {
    Recordset rs =
        db.openRecordset(QStringLiteral("select * from PsoinPrat where clng(numeroPraticien) = ? and Indice = ?"),
                         {Variant(numero), Variant(indice)});
    if (rs.hasCurrentRow()) {
        rs.edit();
    } else {
        rs.addNew();
        rs.setField(QStringLiteral("numeroPraticien"), Variant(numero));
        rs.setField(QStringLiteral("Indice"), Variant(indice));
    }
    rs.setField(QStringLiteral("code"), Variant(code));
    rs.update();
}

// The SQL given must take two parameters in this order, the practitioner's number and the button's
// index as text. Only the first row found is deleted, and finding none is not an error, so a
// button with a code but no colour can still be emptied.
void supprimePremier(Database& db, const QString& sql, long long numero, const QString& indice) {
    Recordset rs = db.openRecordset(sql, {Variant(numero), Variant(indice)});
    if (rs.hasCurrentRow()) rs.deleteRow();
}

}  // namespace

QStringList LitCodesBouton(FenetreCodesRapides fenetre, long long numero, int indice) {
    QStringList codes;
    Database db(baseCodes(fenetre));
    db.forEachRow(QStringLiteral("select distinct code from PsoinPrat where numeroPraticien = ? and Indice = ?"),
                  {Variant(numero), Variant(QString::number(indice))},
                  [&](const platform::db::Row& r) { codes << r.text(0); });
    return codes;
}

QStringList LitCodesActesPraticien(long long numero) {
    QStringList codes;
    Database db(Bases::Fisoin());
    db.forEachRow(
        QStringLiteral("select distinct code from fisoinparprat where clng(numeroPraticien) = ? order by code"),
        {Variant(numero)}, [&](const platform::db::Row& r) { codes << r.text(0); });
    return codes;
}

// Counts the rows rather than reading one, so a code present several times in the catalogue
// answers true just as a single one does.
bool CodeAuCatalogue(long long numero, const QString& code) {
    Database db(Bases::Fisoin());
    return db.scalar(QStringLiteral("select count(*) from fisoinparprat where numeroPraticien = ? and code = ?"),
                     {Variant(numero), Variant(code)})
               .toLong() > 0;
}

// Describes the row by its base, table, condition and followed column, so that a later write can
// compare it again within its own transaction. Only `code` is followed: a change of the button's
// colour alone does not make the comparison fail.
common::LigneSuivie LitLigneCodeBouton(FenetreCodesRapides fenetre, long long numero, int indice) {
    return common::LitLigneSuivie({baseCodes(fenetre),
                                   QStringLiteral("PsoinPrat"),
                                   QStringLiteral("clng(numeroPraticien) = ? and Indice = ?"),
                                   {Variant(numero), Variant(QString::number(indice))},
                                   {QStringLiteral("code")},
                                   {}});
}

// False means only that the row given in `lue` no longer holds what was read. True covers a
// completed write and also the case where `tous` finds no practitioner. Without `lue` nothing is
// compared and the pin replaces whatever is stored.
bool EnregistreCodeRapide(FenetreCodesRapides fenetre, long long numero, const QString& codePraticien, int indice,
                          const QString& code, CouleurBouton couleur, bool tous, bool codeATous,
                          const common::LigneSuivie* lue) {
    const QString i = QString::number(indice);
    // The list is read before the unit of work opens, from a base that takes no part in the
    // transaction. When it is empty the function ends here, without touching the code or colour
    // bases.
    QStringList praticiens;
    if (tous) {
        Database param(Bases::Param());
        param.forEachRow(QStringLiteral("select distinct codeprat from Praticien"), {},
                         [&](const platform::db::Row& r) { praticiens << r.text(0); });
        if (praticiens.isEmpty()) return true;
    }
    UnitOfWork u({baseCouleurs(fenetre), baseCodes(fenetre)});
    // Compared inside the same unit of work as the writes and ahead of them, so a refusal leaves
    // with nothing written.
    if (lue && common::VerifieLignesSuivies(u, {*lue}) != common::EtatLigneLue::LigneInchangee) return false;
    Database& couleurs = u.base(baseCouleurs(fenetre));
    Database& codes = u.base(baseCodes(fenetre));
    // The colour the user picks for the button, set by its key: no other value written back.
    const platform::db::WriteWithoutComparison sansComparaisonCouleurChoisie(platform::db::NoComparisonNeeded::Action,
                                                                             {QStringLiteral("CouleurActe")});
    if (!tous) {
        ecritCouleur(couleurs, numero, codePraticien, i, couleur);
        ecritCode(codes, numero, i, code);
    } else {
        // The code given to every practitioner's button at once: an action over all of them, as chosen.
        const platform::db::WriteWithoutComparison sansComparaisonCodeATousLesPraticiens(
            platform::db::NoComparisonNeeded::Action, {QStringLiteral("PsoinPrat")});
        // With the codes "01" and "02", the colour goes to practitioners 1 and 2. The code follows
        // them when codeATous is true; otherwise each turn writes the row of `numero`, the second
        // turn setting the same code again.
        for (const QString& p : praticiens) {
            const long long n = NumeroPraticien(p);
            ecritCouleur(couleurs, n, p, i, couleur);
            ecritCode(codes, codeATous ? n : numero, i, code);
        }
    }
    u.commit();
    return true;
}

// Follows the same order as a pin: compare, write both bases, commit. True is also returned when
// the button had no row to delete, provided the comparison, if one was asked for, found the row
// unchanged.
bool SupprimeCodeRapide(FenetreCodesRapides fenetre, long long numero, int indice, const common::LigneSuivie* lue) {
    const QString i = QString::number(indice);
    UnitOfWork u({baseCouleurs(fenetre), baseCodes(fenetre)});
    if (lue && common::VerifieLignesSuivies(u, {*lue}) != common::EtatLigneLue::LigneInchangee) return false;
    // The button's colour goes with its code, compared above.
    const platform::db::WriteWithoutComparison sansComparaisonCouleurDuBouton(platform::db::NoComparisonNeeded::Action,
                                                                              {QStringLiteral("CouleurActe")});
    supprimePremier(u.base(baseCouleurs(fenetre)),
                    QStringLiteral("select * from CouleurActe where clng(CodePraticien) = ? and IndexActe = ?"), numero,
                    i);
    supprimePremier(u.base(baseCodes(fenetre)),
                    QStringLiteral("select * from PsoinPrat where clng(numeroPraticien) = ? and Indice = ?"), numero,
                    i);
    // Both deletions wait for this commit, so that a failure on the code row does not leave a
    // button that has lost only its colour.
    u.commit();
    return true;
}

}  // namespace acts
