/*
 * Reads, checks and rewrites the key-letter table, and converts its amounts to and from text.
 * LitLettresCles() returns the slots, the rows beyond them and the table as read;
 * EnregistreLettresCles() takes the same structure back, checks the letters, compares the table
 * inside the write transaction and replaces its rows. Refusals come back as values that the
 * message functions turn into text. A caller that edits the slots must keep enSurplus and lue from
 * the reading: without the first the surplus rows would be deleted, without the second nothing is
 * compared.
 */
#include "acts/catalogue/GesCodeSSTarifs.h"

#include "common/donnees/Bases.h"
#include "common/textes/Montants.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"

namespace acts {

using platform::Currency;
using platform::Variant;
using platform::db::Database;

namespace {

// An amount of none becomes a default Currency, so both columns receive a number and not Null.
Variant montantStockeLettreCle(const std::optional<Currency>& m) { return Variant(m.value_or(Currency())); }

}  // namespace

// The outer optional says whether the text could be read, the inner one whether it holds an
// amount. An empty box gives a value containing none; text such as "abc" gives no value at all.
std::optional<std::optional<Currency>> LitMontantLettreCle(const QString& texte, const std::optional<Currency>& lu) {
    const QString t = texte.trimmed();
    // Tested before parsing, so an untouched box returns the stored value itself and not one
    // rebuilt from its displayed text.
    if (t == TexteMontantLettreCle(lu)) return lu;
    if (t.isEmpty()) return std::optional<Currency>();
    if (const auto m = common::LitMontantSaisi(t)) return m;
    return std::nullopt;
}

QString TexteMontantLettreCle(const std::optional<Currency>& montant) {
    return montant ? common::TexteMontant(*montant) : QString();
}

QString MessageMontantLettreCle(const QString& texte, int slot) {
    return QStringLiteral("Le montant « %1 » de la ligne %2 n'est pas un chiffre : tapez un montant en euros, deux "
                          "décimales au plus (12,5 ou 2,41). Rien n'a été enregistré.")
        .arg(texte.trimmed())
        .arg(slot + 1);
}

LettresCles LitLettresCles() {
    LettresCles l;
    // Read before the values shown, so that a save made between the two is told, never lost.
    l.lue = common::LitLigneSuivie({common::Bases::CodeSecuSociale(),
                                    QStringLiteral("CodesSS"),
                                    QString(),
                                    {},
                                    {QStringLiteral("Code"), QStringLiteral("Montant"), QStringLiteral("MontantSaisi")},
                                    {}});
    int slot = 0;
    Database db(common::Bases::CodeSecuSociale());
    db.forEachRow(QStringLiteral("select Code, Montant, MontantSaisi from CodesSS"), {},
                  [&](const platform::db::Row& r) {
                      // A row skipped here is in neither list, so the next save, which rewrites
                      // the table from both, does not keep it.
                      if (r.isNull(0) || r.text(0).isEmpty()) return;
                      const SlotLettreCle s{r.text(0), r.value(1).tryCurrency(), r.value(2).tryCurrency()};
                      // With 22 lettered rows the first twenty fill slots 0 to 19 and the last two
                      // go to enSurplus.
                      if (slot < kNombreLettresCles)
                          l.cases[size_t(slot++)] = s;
                      else
                          l.enSurplus.push_back(s);
                  });
    return l;
}

// vues holds the surplus letters only; slots are compared with the slots before them, which gives
// the position of the first holder. With "a" in slot 2 and "A " in slot 5 the result is slot 5,
// autreSlot 2. Empty codes are skipped, so several slots may be free.
std::optional<RefusLettresCles> VerifieLettresCles(const LettresCles& l) {
    QStringList vues;
    for (const SlotLettreCle& s : l.enSurplus) vues << s.Code.trimmed().toUpper();
    for (int i = 0; i < kNombreLettresCles; ++i) {
        const SlotLettreCle& s = l.cases[size_t(i)];
        const QString lettre = s.Code.trimmed().toUpper();
        if (!lettre.isEmpty()) {
            for (int j = 0; j < i; ++j)
                if (l.cases[size_t(j)].Code.trimmed().toUpper() == lettre)
                    return RefusLettresCles{RefusLettresCles::MemeLettre, i, j, s.Code.trimmed()};
            if (vues.contains(lettre)) return RefusLettresCles{RefusLettresCles::MemeLettre, i, -1, s.Code.trimmed()};
        }
    }
    return std::nullopt;
}

std::optional<RefusLettresCles> EnregistreLettresCles(const LettresCles& l) {
    if (auto refus = VerifieLettresCles(l)) return refus;
    std::vector<platform::db::Params> lignes;
    for (const SlotLettreCle& s : l.cases)
        lignes.push_back(
            {Variant(s.Code.trimmed()), montantStockeLettreCle(s.Montant), montantStockeLettreCle(s.MontantSaisi)});
    for (const SlotLettreCle& s : l.enSurplus)
        lignes.push_back({Variant(s.Code), montantStockeLettreCle(s.Montant), montantStockeLettreCle(s.MontantSaisi)});
    Database db(common::Bases::CodeSecuSociale());
    Database::WriteTransaction t(db);
    // The comparison belongs to the same transaction as the delete and the inserts. Returning here
    // leaves it uncommitted, before anything has been written.
    if (l.lue && common::VerifieLignesSuivies(db, {*l.lue}) != common::EtatLigneLue::LigneInchangee)
        return RefusLettresCles{RefusLettresCles::ChangeeAilleurs, 0, -1, QString()};
    db.execute(QStringLiteral("delete from CodesSS"));
    db.executeMany(QStringLiteral("insert into CodesSS (Code, Montant, MontantSaisi) values (?, ?, ?)"), lignes);
    t.commit();
    return std::nullopt;
}

QString MessageRefusLettresCles(const RefusLettresCles& r) {
    if (r.autreSlot < 0)
        return QStringLiteral(
                   "La lettre clé « %1 » de la ligne %2 existe déjà dans le fichier des lettres clés. "
                   "Rien n'a été enregistré.")
            .arg(r.texte)
            .arg(r.slot + 1);
    return QStringLiteral("La lettre clé « %1 » figure deux fois (lignes %2 et %3). Rien n'a été enregistré.")
        .arg(r.texte)
        .arg(r.autreSlot + 1)
        .arg(r.slot + 1);
}

}  // namespace acts
