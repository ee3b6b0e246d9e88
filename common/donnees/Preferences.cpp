/*
 * Moves yes/no options between the preference table and a window's check boxes, and gives single
 * options to other code. The practitioner's code is turned into a column position, and the row's
 * numero picks the option. Loading returns the column as it was read; handing that value back to
 * the save lets it notice that the stored column has changed and write nothing. Loading, the
 * one-argument reader and the rounding take the practitioner from the session, while the save
 * takes the code shown in the window.
 */
#include "common/donnees/Preferences.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/textes/Montants.h"
#include "platform/db/Database.h"
#include "platform/ui/Services.h"

#include <cstdlib>

namespace common {

using platform::Currency;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

Database ouvrePreferences() { return Database(Bases::FiPreference()); }

// The current practitioner's code; there is none to read before the main window exists.
QString praticienEnCours() {
    if (!FenetrePrincipale) throw Erreurs::VariableObjetNonDefinie();
    return CodePratEnCours();
}

// The option number is an int, so the query can be built by joining text. The first matching row
// answers; with none, an error is raised rather than the option being read as no.
bool litOption(Database& db, int numero, int colonne) {
    Recordset rs =
        db.openRecordset(QStringLiteral("select * from Preference where numero =") + QString::number(numero));
    if (!rs.hasCurrentRow()) throw DbError::make(DbError::NoCurrentRecord);
    const bool oui = rs.field(colonne).toBool();
    rs.close();
    return oui;
}

}  // namespace

int ColonnePreference(const QString& codePraticien) {
    // The leading number of the text, blanks before it skipped ("01" is 1, "" is 0).
    int i = 0;
    while (i < codePraticien.size() && codePraticien[i] == QLatin1Char(' ')) ++i;
    long n = 0;
    // Stopping once n reaches 100000 keeps a long run of digits from overflowing the int: 1234567
    // stops at 123456 and gives column 123457.
    while (i < codePraticien.size() && codePraticien[i].isDigit() && n < 100000)
        n = n * 10 + codePraticien[i++].digitValue();
    return static_cast<int>(n) + 1;
}

// Refuses at the first check that fails: the code, then the column, then the rows in order, so
// only the lowest missing number is named.
Resultat<void> VerifiePreferences(const QString& codePraticien) {
    const auto refus = [](const QString& phrase) {
        return Refus{.phrase = phrase,
                     .boite = platform::ui::vbOKOnly | platform::ui::vbCritical,
                     .titre = QStringLiteral("Préférences")};
    };
    const QString code = codePraticien.trimmed();
    // With at most two characters toInt cannot overflow. A code that fails here leaves n at 0,
    // which the range test below refuses; 1 and 01 are both accepted.
    bool chiffres = !code.isEmpty() && code.size() <= 2;
    for (const QChar c : code) chiffres = chiffres && c.isDigit();
    const int n = chiffres ? code.toInt() : 0;
    if (n < 1 || n > 20)
        return refus(QStringLiteral("Le praticien « %1 » n'a pas de préférences : seuls les codes 01 à 20 en ont.")
                         .arg(code));
    Database db = ouvrePreferences();
    Recordset rs = db.openRecordset(QStringLiteral("select * from Preference"));
    if (ColonnePreference(code) >= rs.fieldCount())
        return refus(QStringLiteral("Le fichier des préférences n'a pas de colonne pour le praticien %1.").arg(code));
    // One entry more than there are options, so that numero is itself the index; entry 0 stays
    // unused.
    QList<bool> presente(NbPreferences + 1, false);
    for (; !rs.eof(); rs.moveNext()) {
        const auto k = rs.field(QStringLiteral("numero")).tryLong();
        if (k && *k >= 1 && *k <= NbPreferences) presente[int(*k)] = true;
    }
    for (int k = 1; k <= NbPreferences; ++k)
        if (!presente[k])
            return refus(QStringLiteral("La préférence n° %1 manque dans le fichier des préférences : les "
                                        "préférences ne peuvent être ni affichées ni enregistrées.")
                             .arg(k));
    return {};
}

LigneSuivie ChargePreferences(FenetrePreferences& fenetre) {
    const int colonne = ColonnePreference(praticienEnCours());
    Database db = ouvrePreferences();
    Recordset rs = db.openRecordset(QStringLiteral("select * from Preference"));
    // The practitioner's column as read (read again, as stored, for the save's check).
    LigneSuivie lue{Bases::FiPreference(), QStringLiteral("Preference"), QString(), {}, {}, {}};
    // Without this column colonnes stays empty, the loop below reads no row and the boxes stay
    // clear.
    if (colonne < rs.fieldCount()) {
        lue.colonnes << rs.fieldName(colonne);
        lue = LitLigneSuivie(lue);
    }
    // Box k shows the row numbered k (the first such row); a box without a row stays clear.
    QList<bool> vu(NbPreferences + 1, false);
    // Clearing first keeps a check already shown in the window from staying on a box whose row is
    // missing.
    for (int k = 1; k <= NbPreferences; ++k) fenetre.CliCmDPreference(k, 0);
    for (; !rs.eof() && colonne < rs.fieldCount(); rs.moveNext()) {
        const auto k = rs.field(QStringLiteral("numero")).tryLong();
        if (!k || *k < 1 || *k > NbPreferences || vu[int(*k)]) continue;
        vu[int(*k)] = true;
        fenetre.CliCmDPreference(int(*k), rs.field(colonne).toBool() ? 1 : 0);
    }
    rs.close();
    return lue;
}

// Returns false only when the stored column no longer matches lue; other failures are raised. With
// lue null the boxes are written without any comparison.
bool EnregistrePreferences(const FenetrePreferences& fenetre, const LigneSuivie* lue) {
    const int colonne = ColonnePreference(fenetre.CPPref());
    Database db = ouvrePreferences();
    bool ecrit = true;
    db.inWriteTransaction([&] {
        Recordset rs = db.openRecordset(QStringLiteral("select * from Preference"));
        if (colonne >= rs.fieldCount()) throw DbError::make(DbError::FieldNotFound);
        // Checked only when the window shows the column it writes.
        if (lue && lue->colonnes.size() == 1 && lue->colonnes.front() == rs.fieldName(colonne) &&
            VerifieLignesSuivies(db, {*lue}) != EtatLigneLue::LigneInchangee) {
            // Leaving the lambda here ends the transaction with nothing written, since the check
            // comes before the first edit.
            ecrit = false;
            return;
        }
        // Row k (the first numbered k) takes box k; a missing row undoes the whole save.
        QList<bool> ecrite(NbPreferences + 1, false);
        for (; !rs.eof(); rs.moveNext()) {
            const auto k = rs.field(QStringLiteral("numero")).tryLong();
            if (!k || *k < 1 || *k > NbPreferences || ecrite[int(*k)]) continue;
            ecrite[int(*k)] = true;
            rs.edit();
            rs.setField(colonne, fenetre.CliCmDPreference(int(*k)) == 1);
            rs.update();
        }
        rs.close();
        // Missing rows are known only once the table has been walked, when other rows are already
        // updated; the exception leaving the transaction is what undoes them.
        for (int k = 1; k <= NbPreferences; ++k)
            if (!ecrite[k]) throw DbError::make(DbError::NoCurrentRecord);
    });
    return ecrit;
}

bool LitOptionPreference(int numero, const QString& codePraticien) {
    Database db = ouvrePreferences();
    return litOption(db, numero, ColonnePreference(codePraticien.left(2)));
}

bool LitOptionPreference(int numero) { return LitOptionPreference(numero, praticienEnCours()); }

Currency ArronditMontant(Currency& montant) {
    const int colonne = ColonnePreference(praticienEnCours().left(2));
    bool tronque = false;
    bool arrondi = false;
    {
        Database db = ouvrePreferences();
        // Both options are read before montant is touched, so a failed read cannot leave it half
        // treated. Truncation wins when both are on.
        tronque = litOption(db, 3, colonne);
        arrondi = litOption(db, 4, colonne);
    }
    // The cents as the amount is written with two decimals.
    const QString texte = FormateMontant(montant, 9, 2);
    const int centimes = texte.right(2).toInt();
    const double fraction = TexteVersDouble(FormateCentimes(centimes));

    // raw counts ten-thousandths: 12.51 is 125100, which gives 12 here, and its fraction 0.51 then
    // takes the rounding to 13. Integer division drops toward zero, so -12.51 first gives -12 and
    // the remainder of -5100 lowers it to -13.
    std::int64_t entier = montant.raw() / 10000;
    if (montant.raw() % 10000 != 0 && montant.raw() < 0) --entier;  // the largest whole number not above it
    if (tronque)
        montant = Currency::fromUnits(entier);
    else if (arrondi)
        montant = Currency::fromUnits(fraction > 0.5 ? entier + 1 : entier);
    return montant;
}

}  // namespace common
