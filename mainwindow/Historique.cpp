// The history table of the workstation: rebuild, running balances, all patients' balances.
#include "mainwindow/Historique.h"

#include "common/FenetrePrincipale.h"
#include "common/Globals.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/dialect/JetCollation.h"
#include "platform/ui/Form.h"
#include "platform/ui/Services.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;

namespace {

// Gathers one patient's acts, comments, prescriptions and payments into the local AffichageHisto
// table, reads that table back in a fixed order and keeps account balances. RemplitAffichageHisto
// empties the table and copies the four sources into it as typed rows; litHisto then works on
// whatever the table holds, so the fill has to come first. Balances follow one sign rule, acts
// subtract and payments add, both in the running Solde of the history and in the MontantHis total
// of each patient. RecalculeSoldesPatients goes straight to the shared databases and does not
// touch AffichageHisto. Amounts pass between text and Currency through LitMontant and
// FormateSolde, so stored balances share one format.
QString texte(const Variant& v) { return v.toText(); }

// Amount with two decimals, halves away from zero; "-0,00" never comes out.
QString formate(Currency montant, bool milliers) {
    // The raw value counts ten-thousandths: 12345 gives (12345 + 50) / 100 = 123 centimes, "1,23"
    // with a comma locale, while 12350 gives 124. The rounding is done on the absolute value
    // because integer division truncates toward zero.
    const std::int64_t brut = montant.raw();
    const bool negatif = brut < 0;
    const std::int64_t centimes = ((negatif ? -brut : brut) + 50) / 100;
    QString entier = QString::number(centimes / 100);
    const QLocale locale;
    if (milliers) {
        const QString sep = locale.groupSeparator();
        // Separators go in from the right, so the positions still to be visited on the left do not
        // shift: "1234567" is cut at 4, then at 1. The test i > 0 keeps a separator from landing
        // in front of a three-digit number.
        for (qsizetype i = entier.size() - 3; i > 0; i -= 3) entier.insert(i, sep);
    }
    QString r = entier + locale.decimalPoint() + QStringLiteral("%1").arg(centimes % 100, 2, 10, QLatin1Char('0'));
    // The sign is decided after rounding: a raw value of -30 rounds to 0 centimes and comes out
    // without a minus.
    if (negatif && centimes != 0) r.prepend(QLatin1Char('-'));
    return r;
}

// The patient's rows of one shared database, selected through its TEST row.
Recordset selectionPatient(const QString& fichier, const QString& requete, long long numPatient) {
    // The file name brings its own leading backslash. The query name is joined into the SQL as it
    // stands, so it must be a plain identifier; the patient number travels as a parameter.
    Database db(CheminFichiers + fichier);
    return db.selectWithParameter(numPatient, QStringLiteral("select * from ") + requete);
}

// The fields of a recordset by name, each name looked up once.
class Champs {
public:
    // Keeps a reference to the recordset, which must therefore outlive this object.
    explicit Champs(const Recordset& rs) : rs_(rs) {}
    Variant operator[](const char* nom) {
        // Keys are compared by address, not by content, so names should be string literals, which
        // also stay valid as long as the index. The same name at another address only costs a
        // second lookup.
        auto it = index_.constFind(nom);
        if (it == index_.constEnd()) {
            const int i = rs_.fieldIndex(QString::fromUtf8(nom));
            // A missing column raises an error here instead of reading as Null, so a changed
            // source query stops the copy.
            if (i < 0) throw DbError::make(DbError::FieldNotFound, QString::fromUtf8(nom));
            it = index_.insert(nom, i);
        }
        return rs_.field(*it);
    }

private:
    const Recordset& rs_;
    QHash<const char*, int> index_;
};

// The columns of a history row, in the order of InsertionHisto.
enum ColonneHisto {
    // These values index the parameters of InsertionHisto and the array of names in litHisto. A
    // column added or moved must change in all three places; hNombre stays last so that it equals
    // the number of columns, 18.
    hNumLigneHisto, hDateActe, hHeure, htypeligne, hLibelle, hCodeSecu, hCodeSoin, hCoefficient, hMontantFrancs,
    hMontantEuros, hNumerosDent, hNumPraticien, hNumPatient, hValide, hretienlettress, hCodefamille, hSolde, hAFaire,
    hNombre
};
const QString InsertionHisto = QStringLiteral(
    "insert into AffichageHisto (NumLigneHisto, DateActe, Heure, typeligne, Libellé, CodeSecu, CodeSoin, Coefficient, "
    "MontantFrancs, MontantEuros, NumerosDent, NumPraticien, NumPatient, Validé, retienlettress, Codefamille, Solde, "
    "AFaire) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A value as a text column of the history receives it (Null stays Null).
Variant enTexte(const Variant& v) {
    // Keeps an absent source value distinct from an empty text, a difference compareCle relies on
    // when sorting.
    if (v.isNull() || v.isEmpty()) return Variant::null();
    return v.toText();
}

// One history row: the text columns as given, the two yes/no columns False unless given.
class LigneAEcrire {
public:
    // Every column starts as Null, so a source only sets what it has, and the row always carries
    // one value per placeholder.
    LigneAEcrire(long long numPatient, int typeLigne) : valeurs_(hNombre, Variant::null()) {
        valeurs_[htypeligne] = QString::number(typeLigne);
        valeurs_[hNumPatient] = QString::number(numPatient);
        valeurs_[hValide] = false;
        valeurs_[hAFaire] = false;
    }
    LigneAEcrire& texte(ColonneHisto c, const Variant& v) {
        valeurs_[c] = enTexte(v);
        return *this;
    }
    LigneAEcrire& vide(std::initializer_list<ColonneHisto> colonnes) {
        // For columns that have no meaning for a kind of row: they receive a default QString in
        // place of the Null set by the constructor.
        for (ColonneHisto c : colonnes) valeurs_[c] = QString();
        return *this;
    }
    LigneAEcrire& ouiNon(ColonneHisto c, const Variant& v) {
        valeurs_[c] = v.toBool();
        return *this;
    }
    // Moves the values out, so this must be the last call of the chain; the row is not to be used
    // afterwards.
    void ajouteA(std::vector<platform::db::Params>& lignes) { lignes.push_back(std::move(valeurs_)); }

private:
    platform::db::Params valeurs_;
};

}  // namespace

QString CheminActesEffectues() { return CheminProgramme + QStringLiteral("\\Fichiers\\ActesEffectues.mdb"); }

// No thousands separator: this is the form stored in Solde and MontantHis, and the one litHisto
// compares against the stored text.
QString FormateSolde(Currency montant) { return formate(montant, false); }
QString FormateTotal(Currency montant) { return formate(montant, true); }

// Gives nullopt for a text that is not a number, which lets the balance loops pass over it without
// an error.
std::optional<Currency> LitMontant(const QString& texte) {
    const auto d = platform::parseNumber(texte);
    if (!d) return std::nullopt;
    return Currency::fromDouble(*d);
}

// A blank text means patient 1, and surrounding spaces are ignored (" 42 " gives 42). Any other
// text that is not a number raises error 13.
long long NumeroPatientHisto(const QString& numPatientEnCours) {
    const QString t = numPatientEnCours.trimmed();
    if (t.isEmpty()) return 1;
    const auto n = Variant(t).tryLong();
    if (!n) throw DbError(13, QStringLiteral("Type incompatible : le n° de patient « %1 » n'est pas un nombre.").arg(t),
                          QStringLiteral("Molvex"));
    return *n;
}

void RemplitAffichageHisto(long long numPatient) {
    Database histo(CheminActesEffectues());
    // One transaction for the writes of the workstation's table; what was copied before an error
    // is kept, as when each row is written on its own.
    histo.beginTransaction();
    try {
        // The table holds one patient at a time, so the previous patient's rows go before anything
        // is copied.
        histo.execute(QStringLiteral("delete from AffichageHisto"));
        std::vector<platform::db::Params> lignes;
        // The lines of each source are written as soon as they are read.
        const auto ecrit = [&] {
            // Clearing after the write lets the next source reuse the vector without inserting the
            // same rows again.
            histo.executeMany(InsertionHisto, lignes);
            lignes.clear();
        };

        Recordset actes = selectionPatient(QStringLiteral("\\Actes.mdb"), QStringLiteral("RequêteActe"), numPatient);
        Champs a(actes);
        for (; !actes.eof(); actes.moveNext()) {
            // The second argument is the row type that litHisto tests later: 1 act, 2 comment, 3
            // prescription, 4 payment.
            LigneAEcrire(numPatient, 1)
                .texte(hDateActe, a["DateActe"])
                .texte(hLibelle, texte(a["Libellé"]) + QStringLiteral("  ") + texte(a["lateinte"]) +
                                     QStringLiteral("  ") + texte(a["laface"]))
                .texte(hCodeSecu, a["CodeSecu"])
                .texte(hCoefficient, a["Coefficient"])
                .texte(hMontantFrancs, a["MontantFrancs"])
                .texte(hMontantEuros, a["MontantEuros"])
                .texte(hNumPraticien, a["NumPraticien"])
                .texte(hNumerosDent, a["NumerosDent"])
                .ouiNon(hValide, a["Validé"])
                .texte(hNumLigneHisto, a["NumActe"])
                .texte(hretienlettress, a["retienlettress"])
                .texte(hCodeSoin, a["CodeSoin"])
                .texte(hCodefamille, a["Codefamille"])
                .texte(hHeure, a["Heure"])
                .texte(hSolde, a["Solde"])
                .ouiNon(hAFaire, a["AFaire"])
                .ajouteA(lignes);
        }
        actes.close();
        ecrit();

        Recordset com = selectionPatient(QStringLiteral("\\commentaires.mdb"), QStringLiteral("RequeteCommentaire"), numPatient);
        Champs c(com);
        for (; !com.eof(); com.moveNext()) {
            LigneAEcrire(numPatient, 2)
                .texte(hDateActe, c["DateCommentaire"])
                .texte(hLibelle, c["Libellé"])
                .vide({hCodeSecu, hCoefficient, hMontantFrancs, hMontantEuros, hCodefamille, hSolde})
                .texte(hNumPraticien, c["NumPraticien"])
                .texte(hNumerosDent, c["NumDent"])
                .texte(hNumLigneHisto, c["NumCommentaire"])
                .texte(hHeure, c["Heure"])
                .ajouteA(lignes);
        }
        com.close();
        ecrit();

        Recordset presc = selectionPatient(QStringLiteral("\\Prescriptions.mdb"), QStringLiteral("RequêtePrescription"), numPatient);
        Champs p(presc);
        for (; !presc.eof(); presc.moveNext()) {
            // A prescription has no coefficient of its own, so its quantity is shown in that
            // column.
            LigneAEcrire(numPatient, 3)
                .texte(hDateActe, p["DatePrescription"])
                .texte(hLibelle, p["Libellé"])
                .vide({hCodeSecu, hMontantFrancs, hMontantEuros, hNumerosDent, hCodefamille, hSolde})
                .texte(hCoefficient, p["Quantité"])
                .texte(hNumPraticien, p["NumPraticien"])
                .texte(hNumLigneHisto, p["NumPrescription"])
                .texte(hHeure, p["Heure"])
                .ajouteA(lignes);
        }
        presc.close();
        ecrit();

        Recordset regl = selectionPatient(QStringLiteral("\\Reglements.mdb"), QStringLiteral("RequêteReglement"), numPatient);
        Champs r(regl);
        for (; !regl.eof(); regl.moveNext()) {
            // Payments carry amounts and a balance like acts do. The Solde copied here is the
            // stored one; litHisto replaces it when balances are requested.
            LigneAEcrire(numPatient, 4)
                .texte(hDateActe, r["DateReglement"])
                .texte(hLibelle, texte(r["Libellé"]) + QStringLiteral("  Cpt n°") + texte(r["CompteBanque"]))
                .vide({hCodeSecu, hCoefficient, hNumerosDent, hCodefamille})
                .texte(hMontantFrancs, r["MontantFrancs"])
                .texte(hMontantEuros, r["MontantEuros"])
                .texte(hNumPraticien, r["NumPraticien"])
                .texte(hNumLigneHisto, r["NumReglement"])
                .texte(hHeure, r["Heure"])
                .texte(hSolde, r["Solde"])
                .ajouteA(lignes);
        }
        regl.close();
        ecrit();
    } catch (...) {
        // Commits on failure too, then passes the error on. What is kept goes by whole source: if
        // reading the prescriptions fails, the acts and comments are in the table, but
        // prescription lines still waiting in the vector are not.
        histo.commitTransaction();
        throw;
    }
    histo.commitTransaction();
}

namespace {

// Takes the column positions already resolved by the caller, so no name is searched per row. The
// array reference makes the compiler check that there are exactly hNombre of them.
LigneHisto ligneDe(const Recordset& rs, const int (&c)[hNombre]) {
    LigneHisto l;
    l.NumLigneHisto = rs.field(c[hNumLigneHisto]).toText();
    l.DateActe = rs.field(c[hDateActe]).toText();
    l.Heure = rs.field(c[hHeure]).toText();
    l.typeligne = rs.field(c[htypeligne]).toText();
    l.Libelle = rs.field(c[hLibelle]).toText();
    l.CodeSecu = rs.field(c[hCodeSecu]).toText();
    l.CodeSoin = rs.field(c[hCodeSoin]).toText();
    l.Coefficient = rs.field(c[hCoefficient]).toText();
    l.MontantFrancs = rs.field(c[hMontantFrancs]).toText();
    l.MontantEuros = rs.field(c[hMontantEuros]).toText();
    l.NumerosDent = rs.field(c[hNumerosDent]).toText();
    l.NumPraticien = rs.field(c[hNumPraticien]).toText();
    l.NumPatient = rs.field(c[hNumPatient]).toText();
    l.Valide = rs.field(c[hValide]).toBool();
    l.retienlettress = rs.field(c[hretienlettress]).toText();
    l.Codefamille = rs.field(c[hCodefamille]).toText();
    l.Solde = rs.field(c[hSolde]).toText();
    l.AFaire = rs.field(c[hAFaire]).toBool();
    return l;
}

// Text order of the history keys, as the database orders them: Null first, then the practice's
// collation (digits alone compare as they stand, which is the same order, only faster).
int compareCle(const Variant& a, const Variant& b) {
    const bool na = a.isNull() || a.isEmpty(), nb = b.isNull() || b.isEmpty();
    // Gives -1 when only a is Null, 1 when only b is, and 0 when both are.
    if (na || nb) return int(nb) - int(na);
    // Both values must hold text at this point; litHisto ensures it by converting other types when
    // it builds the keys.
    const QString& ta = *a.text();
    const QString& tb = *b.text();
    const auto chiffres = [](const QString& t) {
        for (QChar c : t)
            if (c < u'0' || c > u'9') return false;
        return true;
    };
    // The order remains textual, not numeric: "10" comes before "9".
    if (chiffres(ta) && chiffres(tb)) return QString::compare(ta, tb);
    return platform::db::dialect::jetCollate(ta, tb);
}

// The keys are kept apart from the display line because ligneDe turns everything into text, where
// a Null can no longer be recognised. The row id is what the balance update uses to find the row
// again.
struct LigneLue {
    LigneHisto ligne;
    Variant cles[4];  // DateActe, Heure, typeligne, NumLigneHisto as stored
    long long rowId = 0;
};

// Every line in history order (DateActe, Heure, typeligne, NumLigneHisto, as texts); with
// `soldes`, the running balances are written first.
std::vector<LigneHisto> litHisto(bool soldes) {
    Database histo(CheminActesEffectues());
    // Written as a lambda so that the same body can run either inside a write transaction or as a
    // plain read.
    const auto lit = [&] {
        Recordset rs = histo.openRecordset(QStringLiteral("select * from AffichageHisto"));
        static const char* const noms[hNombre] = {
            "NumLigneHisto", "DateActe", "Heure", "typeligne", "Libellé", "CodeSecu", "CodeSoin", "Coefficient",
            "MontantFrancs", "MontantEuros", "NumerosDent", "NumPraticien", "NumPatient", "Validé", "retienlettress",
            "Codefamille", "Solde", "AFaire"};
        int colonnes[hNombre];
        // Positions are found by name, so the physical column order of the table does not matter.
        for (int i = 0; i < hNombre; ++i) colonnes[i] = rs.fieldIndex(QString::fromUtf8(noms[i]));
        std::vector<LigneLue> lues;
        lues.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            LigneLue l;
            l.ligne = ligneDe(rs, colonnes);
            const auto cle = [&](ColonneHisto c) {
                const Variant v = rs.field(colonnes[c]);
                return v.isText() || v.isNull() ? v : Variant(v.toText());
            };
            l.cles[0] = cle(hDateActe);
            l.cles[1] = cle(hHeure);
            l.cles[2] = cle(htypeligne);
            l.cles[3] = cle(hNumLigneHisto);
            l.rowId = rs.rowId();
            lues.push_back(std::move(l));
        }
        // Stable, so rows whose four keys are equal stay in the order they were read; the first
        // key that differs decides.
        std::stable_sort(lues.begin(), lues.end(), [](const LigneLue& a, const LigneLue& b) {
            for (int k = 0; k < 4; ++k)
                if (const int c = compareCle(a.cles[k], b.cles[k])) return c < 0;
            return false;
        });
        std::vector<LigneHisto> lignes;
        lignes.reserve(lues.size());
        Currency solde;
        std::vector<platform::db::Params> changements;
        for (LigneLue& lue : lues) {
            // Only the display line is moved out; lue.rowId is still needed below for the update.
            lignes.push_back(std::move(lue.ligne));
            if (!soldes) continue;
            LigneHisto& l = lignes.back();
            const QString type = l.typeligne.trimmed();
            // Comments and prescriptions neither change the running balance nor receive one.
            if (type != QLatin1String("1") && type != QLatin1String("4")) continue;
            // An unreadable amount leaves the balance as it was, but the row still gets that
            // balance. An act of 100 followed by a payment of 60 gives -100,00 and then -40,00.
            if (const auto m = LitMontant(l.MontantEuros)) {
                if (type == QLatin1String("1")) solde -= *m;
                else solde += *m;
            }
            const QString texteSolde = FormateSolde(solde);
            // Rows already holding the right text are not queued, so repeating the calculation on
            // unchanged data writes nothing.
            if (l.Solde == texteSolde) continue;  // already right
            changements.push_back({texteSolde, lue.rowId});
            l.Solde = texteSolde;
        }
        if (!changements.empty())
            histo.executeMany(QStringLiteral("update AffichageHisto set Solde = ? where rowid = ?"), changements);
        return lignes;
    };
    // With balances, reading and updating share one write transaction, so the sums rest on the
    // same rows that are then updated.
    return soldes ? histo.inWriteTransaction(lit) : lit();
}

}  // namespace

// Wanted only for its effect on the table; the lines read are dropped.
void CalculeSoldesHisto() { litHisto(true); }

std::vector<LigneHisto> CalculeSoldesEtLitHisto() { return litHisto(true); }

std::vector<LigneHisto> LitAffichageHisto() { return litHisto(false); }

long long RecalculeSoldesPatients(int lotPatients) {
    // A batch of zero would never move the recordset forward, and the loop below would not end.
    if (lotPatients < 1) lotPatients = 1;
    // The sums of every patient in one pass over each table.
    QHash<long long, Currency> soldes;
    {
        Database actes(CheminFichiers + QStringLiteral("\\Actes.mdb"));
        Recordset rs = actes.openRecordset(QStringLiteral("select NumPatient, MontantEuros, AFaire from Actes"));
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.field(2).toBool()) continue;  // planned, not performed
            const auto patient = rs.field(0).tryLong();
            if (!patient) continue;
            // A patient gets an entry only once a readable amount is found; the first access
            // starts from zero.
            if (const auto m = LitMontant(rs.field(1).toText())) soldes[*patient] -= *m;
        }
    }
    {
        Database regl(CheminFichiers + QStringLiteral("\\Reglements.mdb"));
        Recordset rs = regl.openRecordset(QStringLiteral("select NumPatient, MontantEuros from Règlements"));
        for (; !rs.eof(); rs.moveNext()) {
            const auto patient = rs.field(0).tryLong();
            if (!patient) continue;
            if (const auto m = LitMontant(rs.field(1).toText())) soldes[*patient] += *m;
        }
    }
    Database patients(CheminFichiers + QStringLiteral("\\Patient.mdb"));
    Recordset rs = patients.openRecordset(QStringLiteral("select Cptid,MontantHis from TabPat"));
    long long ecrits = 0;
    while (!rs.eof()) {
        // Each batch has its own transaction while the recordset keeps its position between them:
        // 250 patients in lots of 100 make batches of 100, 100 and 50. The end is tested again
        // inside because the last batch may be short.
        patients.inWriteTransaction([&] {
            for (int n = 0; n < lotPatients && !rs.eof(); ++n, rs.moveNext()) {
                const auto cptid = rs.field(0).tryLong();
                // Patients without any entry, or whose Cptid is not a number, are written with a
                // zero balance, which replaces an older total.
                const Currency solde = cptid ? soldes.value(*cptid) : Currency();
                rs.edit();
                rs.setField(1, FormateSolde(solde));
                rs.update();
                ++ecrits;
            }
        });
    }
    // Counts the patient rows written, including those whose balance did not change.
    return ecrits;
}

// Returns false when the user declines, with nothing recalculated, and true once the recalculation
// has finished; errors go through to the caller.
bool CalculSoldePatients() {
    using namespace platform::ui;
    const int reponse = services().msgBox(QStringLiteral("Attention cette procédure peut durée plus d'une heure !") +
                                              QLatin1Char('\n') + QStringLiteral("Etes-vous sur de vouloir continuer ?"),
                                          vbYesNo, QStringLiteral("Attention"));
    if (reponse == vbNo) return false;
    setScreenMousePointer(vbHourglass);
    try {
        RecalculeSoldesPatients();
    } catch (...) {
        // The pointer is restored before the error leaves, otherwise the hourglass would stay on
        // screen.
        setScreenMousePointer(vbDefault);
        throw;
    }
    setScreenMousePointer(vbDefault);
    return true;
}

void RemplitAffichageHisto() {
    // Both the window and its patient number field must exist before the text is read; if either
    // is absent, error 91 is raised and the table keeps its current rows.
    if (!FenetrePrincipale || !FenetrePrincipale->NumPatientEnCours)
        throw DbError(91, QStringLiteral("Variable objet ou variable de bloc With non définie."), QStringLiteral("Molvex"));
    RemplitAffichageHisto(NumeroPatientHisto(FenetrePrincipale->NumPatientEnCours->text()));
}
