/*
 * Gathers the text blocks that head a printed document from the parameter, print-parameter and
 * patient databases. Lookups of a person go through one helper that returns the columns in the
 * order asked for, and LitEnTeteDocument joins them by position, so the column lists and the
 * indices must change together. A person without a row leaves his block empty, while the place and
 * date line is built in every case.
 */
#include "common/documents/EnTeteDocument.h"

#include "common/donnees/Bases.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

#include <QStringList>

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

namespace {

// The first row's columns by name, or nothing.
std::optional<std::vector<QString>> premiereLigne(const QString& base, const QString& sql, long long cle,
                                                  const QStringList& colonnes) {
    std::optional<std::vector<QString>> valeurs;
    Database db(base);
    db.forEachRow(sql, {Variant(cle)}, [&](const Row& r) {
        // The callback does not stop the iteration, so rows after the first are passed over by
        // testing whether one was kept.
        if (valeurs) return;
        valeurs.emplace();
        for (const QString& c : colonnes) {
            const int i = r.columnIndex(c);
            // An absent column still takes its place as an empty text; skipping it would shift the
            // indices the callers use.
            valeurs->push_back(i < 0 ? QString() : r.text(i));
        }
    });
    return valeurs;
}

}  // namespace

std::optional<std::vector<QString>> LitIdentitePatientDocument(long long numPatient) {
    return premiereLigne(
        Bases::Patient(), QStringLiteral("select * from TabPat where clng(Cptid)=?"), numPatient,
        {QStringLiteral("Titre"), QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("Adresse1"),
         QStringLiteral("Adresse2"), QStringLiteral("CodePostal"), QStringLiteral("Ville")});
}

std::optional<std::vector<QString>> LitIdentitePraticienDocument(long long praticien) {
    return premiereLigne(Bases::Param(), QStringLiteral("select * from Praticien where clng(codeprat)=?"), praticien,
                         {QStringLiteral("Titre"), QStringLiteral("Nom"), QStringLiteral("Prenom")});
}

QString LitVilleCabinet() {
    QString ville;
    bool lu = false;
    Database db(Bases::Param());
    db.forEachRow(QStringLiteral("select Ville from Cabinet"), {}, [&](const Row& r) {
        // A flag rather than a test on `ville`: a first row with an empty town must still win over
        // a later row.
        if (lu) return;
        lu = true;
        ville = r.text(0);
    });
    return ville;
}

QString DateDuJourDocument() { return platform::ui::services().now().date().toString(QStringLiteral("dd/MM/yyyy")); }

EnTeteDocument LitEnTeteDocument(long long numPatient, long long praticien) {
    EnTeteDocument e;
    {
        Database db(Bases::ParamImpression());
        db.forEachRow(QStringLiteral("select LgPerso from Parametres where clng(codeprat)=? order by NumLigne asc"),
                      {Variant(praticien)}, [&](const Row& r) {
                          const QString l = r.text(0);
                          // Empty lines are dropped only while nothing has been gathered: rows "",
                          // "A", "", "B" give "A\n\nB".
                          if (e.entete.isEmpty() && l.isEmpty()) return;
                          if (!e.entete.isEmpty()) e.entete += QLatin1Char('\n');
                          e.entete += l;
                      });
    }
    const QString deux = QStringLiteral("  ");
    // The separators are put in whether or not the parts are empty, so an empty second address
    // line still leaves its own blank line and the town stays on the fourth.
    if (const auto p = LitIdentitePatientDocument(numPatient))
        e.patient = (*p)[0] + deux + (*p)[1] + deux + (*p)[2] + QLatin1Char('\n') + (*p)[3] + QLatin1Char('\n') +
                    (*p)[4] + QLatin1Char('\n') + (*p)[5] + deux + (*p)[6];
    // The indices run 0, 2, 1 because the row comes as Titre, Nom, Prenom and the first name is
    // shown before the name.
    if (const auto p = LitIdentitePraticienDocument(praticien)) e.praticien = (*p)[0] + deux + (*p)[2] + deux + (*p)[1];
    e.lieuDate = QStringLiteral("A ") + LitVilleCabinet() + QStringLiteral(", le ") + DateDuJourDocument();
    return e;
}

}  // namespace common
