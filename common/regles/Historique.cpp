// The history table of the workstation: rebuild, running balances, all patients' balances.
#include "common/regles/Historique.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/regles/SoldePatient.h"

#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteCheck.h"
#include "platform/db/dialect/JetCollation.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace common {

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Recordset;
using platform::db::Row;

namespace {

// Amount with two decimals, halves away from zero; "-0,00" never comes out.
QString formate(Currency montant, bool milliers) {
    const std::int64_t brut = montant.raw();
    const bool negatif = brut < 0;
    const std::int64_t centimes = ((negatif ? -brut : brut) + 50) / 100;
    QString entier = QString::number(centimes / 100);
    const QLocale locale;
    if (milliers) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = entier.size() - 3; i > 0; i -= 3) entier.insert(i, sep);
    }
    QString r;
    r.reserve(entier.size() + 4);
    if (negatif && centimes != 0) r += QLatin1Char('-');
    r += entier;
    r += locale.decimalPoint();
    r += QChar(u'0' + int(centimes % 100 / 10));
    r += QChar(u'0' + int(centimes % 10));
    return r;
}

// The columns of a streamed source by name, looked up once, at its first row (3265 for a missing one).
class Colonnes {
public:
    Colonnes(std::initializer_list<const char*> noms) : noms_(noms) {}
    const Colonnes& de(const Row& r) {
        if (index_.empty()) {
            index_.reserve(noms_.size());
            for (const char* nom : noms_) {
                const int i = r.columnIndex(QString::fromUtf8(nom));
                if (i < 0) throw DbError::make(DbError::FieldNotFound, QString::fromUtf8(nom));
                index_.push_back(i);
            }
        }
        return *this;
    }
    int operator[](int k) const { return index_[size_t(k)]; }

private:
    std::vector<const char*> noms_;
    std::vector<int> index_;
};

// The patient's rows of one shared database, selected through its TEST row and read one by one.
void selectionPatient(const QString& chemin, const QString& requete, NumeroPatient numPatient,
                      const std::function<void(const Row&)>& ligne) {
    Database db(chemin);
    db.forEachWithParameter(numPatient.valeur(), QStringLiteral("select * from ") + requete, ligne);
}

// The columns of a history row, in the order of InsertionHisto.
enum ColonneHisto {
    hNumLigneHisto,
    hDateActe,
    hHeure,
    htypeligne,
    hLibelle,
    hCodeSecu,
    hCodeSoin,
    hCoefficient,
    hMontantFrancs,
    hMontantEuros,
    hNumerosDent,
    hNumPraticien,
    hNumPatient,
    hValide,
    hretienlettress,
    hCodefamille,
    hSolde,
    hAFaire,
    hNombre
};
const QString InsertionHisto = QStringLiteral(
    "insert into AffichageHisto (NumLigneHisto, DateActe, Heure, typeligne, Libellé, CodeSecu, CodeSoin, Coefficient, "
    "MontantFrancs, MontantEuros, NumerosDent, NumPraticien, NumPatient, Validé, retienlettress, Codefamille, Solde, "
    "AFaire) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A value as a text column of the history receives it (Null stays Null).
Variant enTexte(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return Variant::null();
    return v.toText();
}

// One history row: the text columns as given, the two yes/no columns False unless given.
class LigneAEcrire {
public:
    LigneAEcrire(NumeroPatient numPatient, int typeLigne) : valeurs_(hNombre, Variant::null()) {
        valeurs_[htypeligne] = QString::number(typeLigne);
        valeurs_[hNumPatient] = numPatient.texte();
        valeurs_[hValide] = false;
        valeurs_[hAFaire] = false;
    }
    LigneAEcrire& texte(ColonneHisto c, const Variant& v) {
        valeurs_[c] = enTexte(v);
        return *this;
    }
    // The field of a streamed row as a text (Null stays Null).
    LigneAEcrire& texte(ColonneHisto c, const Row& r, int colonne) {
        valeurs_[c] = r.isNull(colonne) ? Variant::null() : Variant(r.text(colonne));
        return *this;
    }
    LigneAEcrire& vide(std::initializer_list<ColonneHisto> colonnes) {
        for (ColonneHisto c : colonnes) valeurs_[c] = QString();
        return *this;
    }
    LigneAEcrire& ouiNon(ColonneHisto c, const Row& r, int colonne) {
        valeurs_[c] = r.value(colonne).toBool();
        return *this;
    }
    void ajouteA(std::vector<platform::db::Params>& lignes) { lignes.push_back(std::move(valeurs_)); }

private:
    platform::db::Params valeurs_;
};

}  // namespace

QString CheminActesEffectues() { return BasesPoste::ActesEffectues(); }

QString FormateSolde(Currency montant) { return formate(montant, false); }
QString FormateTotal(Currency montant) { return formate(montant, true); }

std::optional<Currency> LitMontant(const QString& texte) {
    // The usual amount ("1234", "-12,50", "7.5"): read exactly in ten-thousandths, which gives what
    // rounding the number read as a double gives for so few digits. Anything else goes the long way.
    const qsizetype n = texte.size();
    const QChar* c = texte.constData();
    qsizetype i = 0;
    const bool negatif = n > 0 && c[0] == u'-';
    if (n > 0 && (c[0] == u'-' || c[0] == u'+')) i = 1;
    std::int64_t unites = 0;
    int entiers = 0;
    for (; i < n && c[i] >= u'0' && c[i] <= u'9' && entiers < 10; ++i, ++entiers)
        unites = unites * 10 + (c[i].unicode() - u'0');
    if (entiers > 0 && entiers < 10) {
        int decimales = 0;
        std::int64_t fraction = 0;
        bool simple = i == n;
        if (!simple && (c[i] == u',' || c[i] == u'.')) {
            for (++i; i < n && c[i] >= u'0' && c[i] <= u'9' && decimales < 5; ++i, ++decimales)
                fraction = fraction * 10 + (c[i].unicode() - u'0');
            simple = i == n && decimales > 0 && decimales <= 4;
        }
        if (simple) {
            for (int d = decimales; d < 4; ++d) fraction *= 10;
            const std::int64_t brut = unites * 10000 + fraction;
            return Currency::fromRaw(negatif ? -brut : brut);
        }
    }
    const auto d = platform::parseNumber(texte);
    if (!d) return std::nullopt;
    return Currency::tryFromDouble(*d);
}

void RemplitAffichageHisto(NumeroPatient numPatient) {
    Database histo(CheminActesEffectues());
    histo.setScratch();
    // One transaction for the writes of the workstation's table; what was copied before an error
    // is kept, as when each row is written on its own.
    // AffichageHisto is the history work table of this workstation, rebuilt from the stored lines.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    histo.beginTransaction();
    try {
        histo.execute(QStringLiteral("delete from AffichageHisto"));
        std::vector<platform::db::Params> lignes;
        // The lines of each source are written as soon as they are read.
        const auto ecrit = [&] {
            histo.executeMany(InsertionHisto, lignes);
            lignes.clear();
        };

        // Each source is read row by row (its TEST write and its read in one transaction of its file),
        // then its lines are written.
        Colonnes ca{"DateActe",       "Libellé",      "lateinte",     "laface",      "CodeSecu", "Coefficient",
                    "MontantFrancs",  "MontantEuros", "NumPraticien", "NumerosDent", "Validé",   "NumActe",
                    "retienlettress", "CodeSoin",     "Codefamille",  "Heure",       "Solde",    "AFaire"};
        enum {
            aDate,
            aLibelle,
            aTeinte,
            aFace,
            aCodeSecu,
            aCoefficient,
            aFrancs,
            aEuros,
            aPraticien,
            aDent,
            aValide,
            aNumero,
            aLettre,
            aCodeSoin,
            aFamille,
            aHeure,
            aSolde,
            aAFaire
        };
        selectionPatient(Bases::Actes(), QStringLiteral("RequêteActe"), numPatient, [&](const Row& r) {
            const Colonnes& a = ca.de(r);
            QString libelle = r.text(a[aLibelle]);
            libelle.reserve(libelle.size() + 40);
            libelle += QLatin1String("  ");
            libelle += r.text(a[aTeinte]);
            libelle += QLatin1String("  ");
            libelle += r.text(a[aFace]);
            LigneAEcrire(numPatient, 1)
                .texte(hDateActe, r, a[aDate])
                .texte(hLibelle, libelle)
                .texte(hCodeSecu, r, a[aCodeSecu])
                .texte(hCoefficient, r, a[aCoefficient])
                .texte(hMontantFrancs, r, a[aFrancs])
                .texte(hMontantEuros, r, a[aEuros])
                .texte(hNumPraticien, r, a[aPraticien])
                .texte(hNumerosDent, r, a[aDent])
                .ouiNon(hValide, r, a[aValide])
                .texte(hNumLigneHisto, r, a[aNumero])
                .texte(hretienlettress, r, a[aLettre])
                .texte(hCodeSoin, r, a[aCodeSoin])
                .texte(hCodefamille, r, a[aFamille])
                .texte(hHeure, r, a[aHeure])
                .texte(hSolde, r, a[aSolde])
                .ouiNon(hAFaire, r, a[aAFaire])
                .ajouteA(lignes);
        });
        ecrit();

        Colonnes cc{"DateCommentaire", "Libellé", "NumPraticien", "NumDent", "NumCommentaire", "Heure"};
        enum { cDate, cLibelle, cPraticien, cDent, cNumero, cHeure };
        selectionPatient(Bases::Commentaires(), QStringLiteral("RequeteCommentaire"), numPatient, [&](const Row& r) {
            const Colonnes& c = cc.de(r);
            LigneAEcrire(numPatient, 2)
                .texte(hDateActe, r, c[cDate])
                .texte(hLibelle, r, c[cLibelle])
                .vide({hCodeSecu, hCoefficient, hMontantFrancs, hMontantEuros, hCodefamille, hSolde})
                .texte(hNumPraticien, r, c[cPraticien])
                .texte(hNumerosDent, r, c[cDent])
                .texte(hNumLigneHisto, r, c[cNumero])
                .texte(hHeure, r, c[cHeure])
                .ajouteA(lignes);
        });
        ecrit();

        Colonnes cp{"DatePrescription", "Libellé", "Quantité", "NumPraticien", "NumPrescription", "Heure"};
        enum { pDate, pLibelle, pQuantite, pPraticien, pNumero, pHeure };
        selectionPatient(Bases::Prescriptions(), QStringLiteral("RequêtePrescription"), numPatient, [&](const Row& r) {
            const Colonnes& p = cp.de(r);
            LigneAEcrire(numPatient, 3)
                .texte(hDateActe, r, p[pDate])
                .texte(hLibelle, r, p[pLibelle])
                .vide({hCodeSecu, hMontantFrancs, hMontantEuros, hNumerosDent, hCodefamille, hSolde})
                .texte(hCoefficient, r, p[pQuantite])
                .texte(hNumPraticien, r, p[pPraticien])
                .texte(hNumLigneHisto, r, p[pNumero])
                .texte(hHeure, r, p[pHeure])
                .ajouteA(lignes);
        });
        ecrit();

        Colonnes cr{"DateReglement", "Libellé",      "CompteBanque", "MontantFrancs", "MontantEuros",
                    "NumPraticien",  "NumReglement", "Heure",        "Solde"};
        enum { rDate, rLibelle, rCompte, rFrancs, rEuros, rPraticien, rNumero, rHeure, rSolde };
        selectionPatient(Bases::Reglements(), QStringLiteral("RequêteReglement"), numPatient, [&](const Row& r) {
            const Colonnes& g = cr.de(r);
            QString libelle = r.text(g[rLibelle]);
            libelle += QStringLiteral("  Cpt n°");
            libelle += r.text(g[rCompte]);
            LigneAEcrire(numPatient, 4)
                .texte(hDateActe, r, g[rDate])
                .texte(hLibelle, libelle)
                .vide({hCodeSecu, hCoefficient, hNumerosDent, hCodefamille})
                .texte(hMontantFrancs, r, g[rFrancs])
                .texte(hMontantEuros, r, g[rEuros])
                .texte(hNumPraticien, r, g[rPraticien])
                .texte(hNumLigneHisto, r, g[rNumero])
                .texte(hHeure, r, g[rHeure])
                .texte(hSolde, r, g[rSolde])
                .ajouteA(lignes);
        });
        ecrit();
    } catch (...) {
        histo.commitTransaction();
        throw;
    }
    histo.commitTransaction();
}

namespace {

// The history keys of a line (DateActe, Heure, typeligne, NumLigneHisto): each a stored text or Null.
struct ClesLigne {
    const QString* texte[4];
    quint8 nul = 0;       // bit k: key k is Null
    quint8 chiffres = 0;  // bit k: key k holds digits only
};

bool queDesChiffres(const QString& t) {
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Text order of the history keys, as the database orders them: Null first, then the practice's
// collation (digits alone compare as they stand, which is the same order, only faster).
int compareCle(const ClesLigne& a, const ClesLigne& b, int k) {
    const quint8 bit = quint8(1u << k);
    const bool na = a.nul & bit, nb = b.nul & bit;
    if (na || nb) return int(nb) - int(na);
    const QString& ta = *a.texte[k];
    const QString& tb = *b.texte[k];
    if ((a.chiffres & bit) && (b.chiffres & bit)) return QString::compare(ta, tb);
    return platform::db::dialect::jetCollate(ta, tb);
}

// Every line in history order (DateActe, Heure, typeligne, NumLigneHisto, as texts); with
// `soldes`, the running balances are written first.
std::vector<LigneHisto> litHisto(bool soldes) {
    Database histo(CheminActesEffectues());
    histo.setScratch();
    const auto lit = [&] {
        // Sized from the start: the lines are many and large.
        const size_t nombre = size_t(
            std::max<long long>(0, histo.scalar(QStringLiteral("select count(*) from AffichageHisto")).toLong()));
        std::vector<LigneHisto> lues;
        lues.reserve(nombre);
        std::vector<quint8> nuls;  // per line: bit k when key k (DateActe, Heure, typeligne, NumLigneHisto) is Null
        nuls.reserve(nombre);
        std::vector<long long> rowIds;
        rowIds.reserve(nombre);
        Colonnes colonnes{"NumLigneHisto", "DateActe",     "Heure",       "typeligne",     "Libellé",
                          "CodeSecu",      "CodeSoin",     "Coefficient", "MontantFrancs", "MontantEuros",
                          "NumerosDent",   "NumPraticien", "NumPatient",  "Validé",        "retienlettress",
                          "Codefamille",   "Solde",        "AFaire"};
        histo.forEachRow(QStringLiteral("select * from AffichageHisto"), {}, [&](const Row& r) {
            const Colonnes& c = colonnes.de(r);
            LigneHisto& l = lues.emplace_back();
            l.NumLigneHisto = r.text(c[hNumLigneHisto]);
            l.DateActe = r.text(c[hDateActe]);
            l.Heure = r.text(c[hHeure]);
            l.typeligne = r.text(c[htypeligne]);
            l.Libelle = r.text(c[hLibelle]);
            l.CodeSecu = r.text(c[hCodeSecu]);
            l.CodeSoin = r.text(c[hCodeSoin]);
            l.Coefficient = r.text(c[hCoefficient]);
            l.MontantFrancs = r.text(c[hMontantFrancs]);
            l.MontantEuros = r.text(c[hMontantEuros]);
            l.NumerosDent = r.text(c[hNumerosDent]);
            l.NumPraticien = r.text(c[hNumPraticien]);
            l.NumPatient = r.text(c[hNumPatient]);
            l.Valide = r.value(c[hValide]).toBool();
            l.retienlettress = r.text(c[hretienlettress]);
            l.Codefamille = r.text(c[hCodefamille]);
            l.Solde = r.text(c[hSolde]);
            l.AFaire = r.value(c[hAFaire]).toBool();
            quint8 nul = 0;
            const ColonneHisto cles[4] = {hDateActe, hHeure, htypeligne, hNumLigneHisto};
            for (int k = 0; k < 4; ++k)
                if (r.isNull(c[cles[k]])) nul |= quint8(1u << k);
            nuls.push_back(nul);
            rowIds.push_back(r.rowId());
        });

        // The keys are the texts just read (a Null key reads as the empty text).
        std::vector<ClesLigne> cles(lues.size());
        for (size_t i = 0; i < lues.size(); ++i) {
            ClesLigne& k = cles[i];
            const LigneHisto& l = lues[i];
            k.texte[0] = &l.DateActe;
            k.texte[1] = &l.Heure;
            k.texte[2] = &l.typeligne;
            k.texte[3] = &l.NumLigneHisto;
            k.nul = nuls[i];
            for (int j = 0; j < 4; ++j)
                if (queDesChiffres(*k.texte[j])) k.chiffres |= quint8(1u << j);
        }
        std::vector<quint32> ordre(lues.size());
        for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = quint32(i);
        std::stable_sort(ordre.begin(), ordre.end(), [&cles](quint32 a, quint32 b) {
            for (int k = 0; k < 4; ++k)
                if (const int c = compareCle(cles[a], cles[b], k)) return c < 0;
            return false;
        });

        if (soldes) {
            Currency solde;
            std::vector<platform::db::Params> changements;
            for (const quint32 i : ordre) {
                LigneHisto& l = lues[i];
                const QString type = l.typeligne.trimmed();
                if (type != QLatin1String("1") && type != QLatin1String("4")) continue;
                if (type == QLatin1String("1"))
                    solde -= PartActeDansSolde(LitMontant(l.MontantEuros), l.AFaire);
                else if (const auto m = LitMontant(l.MontantEuros))
                    solde += *m;
                QString texteSolde = FormateSolde(solde);
                if (l.Solde == texteSolde) continue;  // already right
                l.Solde = texteSolde;
                changements.push_back({std::move(texteSolde), rowIds[i]});
            }
            // Running balances of the history work table, computed from the stored lines.
            const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
                platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
            if (!changements.empty())
                histo.executeMany(QStringLiteral("update AffichageHisto set Solde = ? where rowid = ?"), changements);
        }

        // The lines put in history order where they are: line p takes the one read at ordre[p].
        std::vector<char> place(lues.size(), 0);
        for (size_t p = 0; p < lues.size(); ++p) {
            if (place[p]) continue;
            LigneHisto premiere = std::move(lues[p]);
            size_t q = p;
            for (;;) {
                const size_t depuis = ordre[q];
                place[q] = 1;
                if (depuis == p) {
                    lues[q] = std::move(premiere);
                    break;
                }
                lues[q] = std::move(lues[depuis]);
                q = depuis;
            }
        }
        return lues;
    };
    return soldes ? histo.inWriteTransaction(lit) : lit();
}

}  // namespace

void CalculeSoldesHisto() { litHisto(true); }

std::vector<LigneHisto> CalculeSoldesEtLitHisto() { return litHisto(true); }

std::vector<LigneHisto> LitAffichageHisto() { return litHisto(false); }

QSet<QString> LitActesPrevusHisto() {
    Database histo(CheminActesEffectues());
    histo.setScratch();
    QSet<QString> prevus;
    histo.forEachRow(
        QStringLiteral("select NumLigneHisto from AffichageHisto where typeligne = '1' and AFaire <> False"), {},
        [&](const Row& r) { prevus.insert(r.text(0)); });
    return prevus;
}

void RemplitAffichageHisto() {
    if (!FenetrePrincipale) throw Erreurs::VariableObjetNonDefinie();
    // No patient (a blank or unreadable number) has no history: the table is emptied.
    const auto numero = session().patient.numero();
    if (numero) {
        RemplitAffichageHisto(*numero);
        return;
    }
    // The history work table of this workstation, emptied.
    const platform::db::WriteWithoutComparison sansComparaisonHistoDuPoste(
        platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("AffichageHisto")});
    Database histo(CheminActesEffectues());
    histo.setScratch();
    histo.execute(QStringLiteral("delete from AffichageHisto"));
}

}  // namespace common
