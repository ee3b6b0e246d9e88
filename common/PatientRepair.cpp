/*
 * Walks the whole patient table and replaces Nulls in a fixed list of columns, with a space or "0"
 * depending on the column's place in that list. Column positions are resolved first, then the
 * corrections are saved in groups, each in its own write transaction. A success message follows
 * only when the walk ends without an exception.
 */
#include "common/PatientRepair.h"

#include "common/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

#include "platform/ui/Form.h"

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;

namespace {

// The hourglass over the whole program while the walk runs, the default pointer back afterwards
// (also when the walk fails).
class Sablier {
public:
    Sablier() { platform::ui::setScreenMousePointer(platform::ui::vbHourglass); }
    ~Sablier() { platform::ui::setScreenMousePointer(platform::ui::vbDefault); }
};

// Tied to the order of ChampsVerifiesPatient: adding or removing a name before MontantHis means
// changing this number too, or columns get the wrong filler.
constexpr int kPremierNumerique = 29;  // index of MontantHis: from there on a Null becomes 0
// Counts corrected rows, not rows read: with 1200 rows to correct, the groups hold 500, 500 and
// 200.
constexpr int kLignesParTransaction = 500;

}  // namespace

const QStringList& ChampsVerifiesPatient() {
    // Order matters here: the names before MontantHis receive a space, DateNais and DateDerLg
    // included, and those from MontantHis on receive "0".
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
        // The inner block ends before the final message, so the normal pointer is back when the
        // user has to answer it.
        Sablier sablier;
        Database db(CheminFichiers + QStringLiteral("\\Patient.mdb"));
        Recordset rs = db.openRecordset(QStringLiteral("select * from TabPat "));
        const QStringList& champs = ChampsVerifiesPatient();
        std::vector<int> index;
        for (const QString& c : champs) {
            const int i = rs.fieldIndex(c);
            // A missing column stops the work here, before any row has been changed.
            if (i < 0) throw platform::db::DbError::make(platform::db::DbError::FieldNotFound, c);
            index.push_back(i);
        }
        // Rows without a Null are left untouched (writing their own values back changes nothing);
        // the corrected rows are saved in groups, each group kept once saved.
        while (!rs.eof()) {
            db.inWriteTransaction([&] {
                // The cursor is shared by all the groups. moveNext runs before the limit is tested
                // again, so the next group starts on the row after the last corrected one. An
                // exception in a later group leaves the groups already saved in place.
                for (int n = 0; n < kLignesParTransaction && !rs.eof(); rs.moveNext()) {
                    bool edite = false;
                    for (int k = 0; k < static_cast<int>(index.size()); ++k) {
                        if (!rs.field(index[k]).isNull()) continue;
                        // The row is put in edit mode once, at its first Null, because setField
                        // needs it; further Nulls in the same row join the same update.
                        if (!edite) {
                            rs.edit();
                            edite = true;
                        }
                        rs.setField(index[k], k < kPremierNumerique ? Variant(QStringLiteral(" ")) : Variant(QStringLiteral("0")));
                    }
                    if (edite) {
                        rs.update();
                        ++n;
                    }
                }
            });
        }
        rs.close();
    }
    platform::ui::services().msgBox(
        QStringLiteral("Opération vérification et correction Base de données Patients effectuée avec succès !"),
        platform::ui::vbOKOnly, QStringLiteral("Molvex"));
}
