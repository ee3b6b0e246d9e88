/*
 * Finds the automatic payments of a period and prints their listing. LitReglementsAuto filters the
 * journal in SQL, checks each date again as a number and returns the rows sorted.
 * ImprimeListingReglementsAuto works on rows of text given by its caller, not on the database: it
 * fills the template's table, then the total and the two dates, and leaves saving and printing to
 * TermineDocumentFSE.
 */
#include "claims/transmission/ReglementsAuto.h"

#include "claims/socle/DocumentsFSE.h"
#include "common/documents/ListeTableau.h"
#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/programme/Globals.h"
#include "common/regles/Historique.h"
#include "platform/db/Database.h"
#include "platform/ui/MousePointer.h"
#include "platform/word/WordDocument.h"

#include <algorithm>

namespace claims {

using common::EtatChemins;

using platform::db::Database;
using platform::db::Row;

QStringList LitCodesPraticiensReglements() {
    QStringList codes;
    Database(common::Bases::Param())
        .forEachRow(QStringLiteral("select codeprat from Praticien"), {}, [&](const Row& r) { codes << r.text(0); });
    return codes;
}

std::vector<LigneReglementAuto> LitReglementsAuto(const QStringList& codes, const QString& debut, const QString& fin) {
    std::vector<LigneReglementAuto> lignes;
    bool okDebut = false, okFin = false;
    const long long d = debut.toLongLong(&okDebut), f = fin.toLongLong(&okFin);
    // An empty or non-numeric date ends here as well. Without the test on the codes, the query
    // would contain "in ()", which is not valid SQL.
    if (codes.isEmpty() || !okDebut || !okFin || d > f) return lignes;

    QString marques;
    platform::db::Params valeurs;
    for (const QString& c : codes) {
        // One mark per code: three codes give "?, ?, ?". The values are bound by position, so the
        // codes must go in before the two dates.
        marques += marques.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        valeurs.emplace_back(c);
    }
    // The journal's index on Rdate picks the period's rows by their text ("yyyymmdd"); each date read is
    // then compared as a whole number.
    valeurs.emplace_back(debut);
    valeurs.emplace_back(fin);
    // Keeps the numeric date for the sort, since the displayed text does not order by time:
    // "02/01/2024" sorts before "31/12/2023".
    struct Lu {
        long long date;
        LigneReglementAuto ligne;
    };
    std::vector<Lu> lus;
    Database(common::Bases::Recette())
        .forEachRow(QStringLiteral("select Rdate, Rcodepraticien, RNomPat, RPrenomPat, RNoPat, MontantEuro, Rlibelle "
                                   "from TabRecet where Rlibelle = 'automatique' and Rcodepraticien in (") +
                        marques + QStringLiteral(") and Rdate >= ? and Rdate <= ?"),
                    valeurs, [&](const Row& r) {
                        const QString date = r.text(0);
                        bool ok = false;
                        const long long n = date.trimmed().toLongLong(&ok);
                        // Compared as text, "202401150" lies between "20240101" and "20240131"; as
                        // a number it is far above the end and is dropped, as is a date that is no
                        // number.
                        if (!ok || n < d || n > f) return;
                        // Filled by position: the select's columns must keep the order of the
                        // fields of LigneReglementAuto.
                        lus.push_back({n,
                                       {common::InverseeVersDate(date), r.text(1), r.text(2), r.text(3), r.text(4),
                                        r.text(5), r.text(6)}});
                    });
    // Latest first; one day's payments in the journal's order.
    std::stable_sort(lus.begin(), lus.end(), [](const Lu& a, const Lu& b) { return a.date > b.date; });
    lignes.reserve(lus.size());
    // Only the lines are moved out; the numeric dates have served their purpose.
    for (Lu& l : lus) lignes.push_back(std::move(l.ligne));
    return lignes;
}

QString CalculeTotalReglementsAuto(const QStringList& montants) {
    platform::Currency total;
    for (const QString& m : montants)
        if (const auto v = common::LitMontant(m)) total = total + *v;
    return common::FormateSolde(total);
}

// The last three names are those filled by ImprimeListingReglementsAuto, while "Début" marks where
// the table starts; a bookmark added there must be added here to be checked beforehand.
QStringList SignetsListingReglementsAuto() {
    return {QStringLiteral("Début"), QStringLiteral("Total"), QStringLiteral("DateD"), QStringLiteral("DateF")};
}

bool ImprimeListingReglementsAuto(const std::vector<QStringList>& lignes, const QString& dateDebut,
                                  const QString& dateFin) {
    const QString quoi = QStringLiteral("le listing des règlements automatiques");
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    platform::word::WordDocument doc;
    QStringList montants;
    std::vector<QStringList> cellules;
    for (const QStringList& l : lignes) {
        QStringList c;
        // value gives an empty text beyond the end of a row, so a short row still fills seven
        // cells. Column 5 below is the amount.
        for (int k = 0; k < 7; ++k) c << l.value(k);
        cellules.push_back(c);
        montants << l.value(5);
    }
    // The table ends with the last payment's row.
    QString refus;
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminFichiers + QStringLiteral("\\LISTINGREGLEMENTS.doc"),
                                       SignetsListingReglementsAuto(), cellules, &refus))
        return EchecDocumentFSE(quoi, refus);
    const std::pair<const char*, QString> signets[] = {
        {"Total", CalculeTotalReglementsAuto(montants)}, {"DateD", dateDebut}, {"DateF", dateFin}};
    // typeText writes at the selection, so each bookmark is selected first. The first failure ends
    // the listing with the document's own error, before anything is saved by TermineDocumentFSE.
    for (const auto& [signet, valeur] : signets)
        if (!doc.selectBookmark(QString::fromUtf8(signet)) || !doc.typeText(valeur))
            return EchecDocumentFSE(quoi, doc.error());
    return TermineDocumentFSE(doc, QStringLiteral("ListingRegl"), quoi);
}

}  // namespace claims
