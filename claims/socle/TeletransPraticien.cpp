/*
 * Reads a practitioner's Teletrans row into a struct whose trouve flag and Null values later
 * decide which settings count as missing. The trace and the current practitioner go through
 * callbacks of the shared claims context, each tested before it is called. The last functions
 * build the French sentences for a card image that was not read.
 */
#include "claims/socle/TeletransPraticien.h"

#include "common/donnees/Bases.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace claims {

using common::OuFichePraticien;
using common::ReglageTeletrans;

TeletransPraticien LitTeletransPraticien(const QString& codePraticien) {
    TeletransPraticien t;
    const auto numero = platform::Variant(codePraticien.trimmed()).tryLong();
    // A code that is no number leaves trouve false without opening the database.
    if (!numero) return t;
    platform::db::Database db(common::Bases::Teletrans());
    db.forEachRow(QStringLiteral("select nossordre, NumFact, codeWebFSE, NumCompteCMU, Lecteur from Teletrans "
                                 "where clng(codeprat) = ?"),
                  {platform::Variant(*numero)}, [&](const platform::db::Row& row) {
                      // Codes compare as numbers, so rows "1" and "01" would both match; the first
                      // one delivered is kept whole and the others are ignored.
                      if (t.trouve) return;
                      t.trouve = true;
                      t.nossordre = row.value(0);
                      t.NumFact = row.value(1);
                      t.codeWebFSE = row.value(2);
                      t.NumCompteCMU = row.value(3);
                      t.Lecteur = row.value(4);
                  });
    return t;
}

void TraceTeletrans(const QString& procedure, const QString& message) {
    const auto& ctx = platform::claims::claimsContext();
    if (ctx.trace) ctx.trace(procedure, 2, message);
}

QString PraticienEnCours() {
    const auto& ctx = platform::claims::claimsContext();
    return ctx.pratEnCours ? ctx.pratEnCours() : QString();
}

std::vector<ReglageTeletrans> ReglagesTeletransManquants(const TeletransPraticien& t,
                                                         const std::vector<ReglageTeletrans>& voulus, bool videManque) {
    // Without a row the values are all default ones, so the whole request is returned as missing.
    if (!t.trouve) return voulus;
    std::vector<ReglageTeletrans> manquants;
    for (const ReglageTeletrans r : voulus) {
        const platform::Variant& v = r == ReglageTeletrans::NumeroOrdre              ? t.nossordre
                                     : r == ReglageTeletrans::IdentifiantFacturation ? t.NumFact
                                     : r == ReglageTeletrans::CodeWebFSE             ? t.codeWebFSE
                                                                                     : t.Lecteur;
        // A reader "____" is one not set up.
        const bool pasLecteur = r == ReglageTeletrans::Lecteur && v.toText() == QLatin1String("____");
        // A Null or a "____" reader is missing whatever videManque says; an empty NumFact is
        // missing only when videManque is true.
        if (v.isNull() || pasLecteur || (videManque && v.toText().trimmed().isEmpty())) manquants.push_back(r);
    }
    return manquants;
}

QString CartePraticienNonLue(const QString& chemin) {
    // Both texts are filled in by a single arg call, so a "%2" inside the path is not taken for a
    // marker.
    return QStringLiteral("la carte du praticien n'a pas été lue (« %1 » introuvable ou illisible). Lisez-la avec le "
                          "bouton « Lire la carte CPS » de sa fiche : %2.")
        .arg(chemin, OuFichePraticien());
}

QString CartePraticienNonLuePour(const QString& codePraticien) {
    // The code goes into the file name as given: "01" looks for PS01.xml and "1" for PS1.xml,
    // although both find the same Teletrans row.
    QString phrase = CartePraticienNonLue(platform::claims::claimsContext().cheminXml + QStringLiteral("\\PS") +
                                          codePraticien + QStringLiteral(".xml"));
    phrase[0] = phrase[0].toUpper();
    return phrase;
}

}  // namespace claims
