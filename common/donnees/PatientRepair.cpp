#include "common/donnees/PatientRepair.h"
#include "common/donnees/Bases.h"

#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"

#include "platform/ui/MousePointer.h"

#include <optional>

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

constexpr int kPremierNumerique = 29;  // index of MontantHis: from there on a Null becomes 0
constexpr int kLignesParTransaction = 500;

// The error of a row that could not be saved, saying which row and that the rows before it are kept.
platform::db::DbError FicheNonCorrigee(const platform::db::DbError& e, const Variant& cptid) {
    const QString fiche = cptid.isNull() || cptid.isEmpty()
                              ? QStringLiteral("une fiche patient")
                              : QStringLiteral("la fiche patient n° %1").arg(cptid.toText());
    return platform::db::DbError(
        e.number(),
        e.description() + QStringLiteral("\nLa vérification s'est arrêtée sur %1, qui n'a pas été "
                                         "corrigée ; les fiches corrigées avant elle sont enregistrées.")
                              .arg(fiche),
        e.source() + QStringLiteral("\r\nVerifiePatients"));
}

}  // namespace

const QStringList& ChampsVerifiesPatient() {
    static const QStringList champs{
        QStringLiteral("Prenom"),     QStringLiteral("Email"),     QStringLiteral("Portable"),
        QStringLiteral("LettreSS"),   QStringLiteral("Titre"),     QStringLiteral("Medecin"),
        QStringLiteral("Adresse1"),   QStringLiteral("Adresse2"),  QStringLiteral("CodePostal"),
        QStringLiteral("Ville"),      QStringLiteral("telephone"), QStringLiteral("PROFESSION"),
        QStringLiteral("Telephone1"), QStringLiteral("Poste"),     QStringLiteral("DateNais"),
        QStringLiteral("NomJF"),      QStringLiteral("CAM"),       QStringLiteral("NLienFam"),
        QStringLiteral("PLienfam"),   QStringLiteral("NumeroSS"),  QStringLiteral("AssureSocN"),
        QStringLiteral("AssureSocP"), QStringLiteral("AdrPar"),    QStringLiteral("TelephoneP"),
        QStringLiteral("Fax"),        QStringLiteral("mutuelle"),  QStringLiteral("Filler1"),
        QStringLiteral("Filler2"),    QStringLiteral("DateDerLg"), QStringLiteral("MontantHis"),
        QStringLiteral("TauxCam"),    QStringLiteral("TauxMut"),   QStringLiteral("PenChargeTp"),
        QStringLiteral("Option"),
    };
    return champs;
}

void VerifiePatients() {
    {
        platform::ui::HourglassGuard sablier;
        // The repair of damaged patient rows at the start, before any window shows them.
        const platform::db::WriteWithoutComparison sansComparaisonReparation(platform::db::NoComparisonNeeded::Upgrade,
                                                                             {QStringLiteral("TabPat")});
        Database db(Bases::Patient());
        Recordset rs = db.openRecordset(QStringLiteral("select * from TabPat "));
        const QStringList& champs = ChampsVerifiesPatient();
        std::vector<int> index;
        for (const QString& c : champs) {
            const int i = rs.fieldIndex(c);
            if (i < 0) throw platform::db::DbError::make(platform::db::DbError::FieldNotFound, c);
            index.push_back(i);
        }
        // Rows without a Null are left untouched (writing their own values back changes nothing);
        // the corrected rows are saved in groups of one transaction each. A row that cannot be saved
        // ends the walk: the rows corrected before it, in its group too, are committed first, then
        // the failure is raised with the row it stopped at.
        const int cle = rs.fieldIndex(QStringLiteral("Cptid"));
        std::optional<platform::db::DbError> echec;
        while (!rs.eof() && !echec) {
            db.inWriteTransaction([&] {
                for (int n = 0; n < kLignesParTransaction && !rs.eof(); rs.moveNext()) {
                    bool edite = false;
                    try {
                        for (int k = 0; k < static_cast<int>(index.size()); ++k) {
                            if (!rs.field(index[k]).isNull()) continue;
                            if (!edite) {
                                rs.edit();
                                edite = true;
                            }
                            rs.setField(index[k], k < kPremierNumerique ? Variant(QStringLiteral(" "))
                                                                        : Variant(QStringLiteral("0")));
                        }
                        if (edite) {
                            rs.update();
                            ++n;
                        }
                    } catch (const platform::db::DbError& e) {
                        if (edite) rs.cancelUpdate();
                        echec = FicheNonCorrigee(e, cle >= 0 ? rs.field(cle) : Variant());
                        return;  // commits the rows corrected so far
                    }
                }
            });
        }
        if (echec) throw *echec;
        rs.close();
    }
    platform::ui::services().msgBox(
        QStringLiteral("Opération vérification et correction Base de données Patients effectuée avec succès !"),
        platform::ui::vbOKOnly, QStringLiteral("Molvex"));
}

}  // namespace common
