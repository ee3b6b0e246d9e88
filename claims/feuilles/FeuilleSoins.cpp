/*
 * Turns rows of the act history into the lines, key-letter totals and amount of a care sheet or
 * its duplicate, and reads what the agreement request needs. Both collections follow the same
 * path: rows are read into memory as text, each care code is resolved to its family, the family
 * decides whether the line stays, and a kept line feeds the total, the key-letter table and the
 * line list together. The key-letter table must be emptied before the first act is added, because
 * an empty letter marks a free row. Catalogue lookups keep "code absent" (nothing) apart from
 * "family is Null" (a value), and callers rely on that difference. The default key letter lives
 * apart from the databases, in a small binary file per practitioner.
 */
#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/MontantsEnLettres.h"

#include "claims/socle/ActesLaisses.h"
#include "claims/socle/Etat.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/regles/LettresCles.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "common/programme/Session.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <map>
#include <set>

namespace claims {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using common::ArrondiDemiPair;
using common::EtatChemins;
using common::EtatFenetre;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::UnitOfWork;

namespace {

// The number a text begins with, as the family is read: blanks skipped, a sign, digits and at most
// one period; no number reads 0.
double nombreEnTete(const QString& s) {
    // Blanks are skipped wherever they stand, so "1 6" reads 16, while the first other character
    // ends the reading: "17a" gives 17 and "1.2.3" gives 1.2. A sign counts only before anything
    // else has been kept.
    QString lu;
    bool point = false, chiffres = false;
    for (QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && lu.isEmpty()) {
            lu += c;
        } else if (c.isDigit() && c.unicode() < 128) {
            // The test on the character code keeps out the other Unicode digits that isDigit
            // accepts; they end the number.
            lu += c;
            chiffres = true;
        } else if (c == QLatin1Char('.') && !point) {
            lu += c;
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or period leaves no digit, and gives 0 without a conversion being tried.
    return chiffres ? lu.toDouble() : 0.0;
}

// Pads on the right and never cuts: "D" becomes "D" and two blanks, "SPR" and longer texts stay
// whole.
QString completeTrois(const QString& s) { return s.size() >= 3 ? s : s + QString(3 - s.size(), QLatin1Char(' ')); }

// A stored amount as a number; a text that is none counts 0.
Currency montantDe(const QString& s) {
    const auto v = Variant(common::trimSpaces(s)).tryDouble();
    return v ? Currency::fromDouble(*v) : Currency();
}

// Just the first two characters of the code name the file, so codes that share them share one
// record.
QString cheminDerniereLettreCle(const QString& pratEnCours) {
    return EtatChemins.CheminFichiers + QStringLiteral("\\Fichlc.") + pratEnCours.left(2);
}

}  // namespace

short ClasseColonneFamille(const Variant& famille) {
    if (famille.isNull()) return 0;
    // An empty value goes through the text reading and gives 0, hence class 1, whereas Null has
    // already left with class 0.
    const double n = famille.isText() || famille.isEmpty() ? nombreEnTete(common::TexteValeur(famille)) : famille.toDouble();
    if (n == 16) return 4;
    if (n == 17) return 3;
    if (n == 19) return 2;
    if (n == 18) return 5;
    // The bounds are compared as real numbers, so a value between two of them, such as 5.5 or
    // 15.5, falls through to class 0.
    if ((n >= 0 && n <= 5) || (n >= 6 && n <= 12) || n == 13 || n == 14 || n == 15) return 1;
    return 0;
}

// The letter is trimmed before the comparison with "SPR", but the coefficient must be exactly "67"
// or "57" to add the wording. "D" and "3" give "D  3  ", six characters, so the coefficients of
// successive lines start at the same place.
QString CalculeDesignation(const QString& codeSecu, const QString& coefficient) {
    QString d = completeTrois(codeSecu) + completeTrois(coefficient);
    if (common::trimSpaces(codeSecu) == QLatin1String("SPR")) {
        if (coefficient == QLatin1String("67"))
            d += QStringLiteral(" (Inlay Core à Clavette)");
        else if (coefficient == QLatin1String("57"))
            d += QStringLiteral(" (Inlay Core)");
    }
    return d;
}

// The empty letter is what frees a row for the add functions and ends the summary; the total's
// starting value is overwritten when the row is taken.
void VideTotauxLettresCles(TableLettresCles& t, bool totalZero) {
    for (int i = 0; i < 20; ++i) {
        t[i][0] = QString();
        t[i][1] = totalZero ? Variant(0LL) : Variant(QString());
    }
}

// Rows fill from the top without gaps, and the letter is matched exactly, without trimming. The
// letter passed must not be empty, or its row would still look free. Once 20 different letters are
// held, a further one is dropped silently.
void AjouteTotalLettreCle(TableLettresCles& t, const QString& codeSecu, const Variant& coefficient) {
    for (int i = 0; i < 20; ++i) {
        const QString lettre = common::TexteValeur(t[i][0]);
        if (lettre.isEmpty()) {
            // The first coefficient stays as text and unrounded, so a letter met once shows its
            // coefficient as stored; rounding starts with the second act.
            t[i][0] = codeSecu;
            t[i][1] = common::TexteValeur(coefficient);
            return;
        }
        if (lettre != codeSecu) continue;
        const auto c = Variant(common::trimSpaces(common::TexteValeur(coefficient))).tryDouble();
        if (!c) return;
        // The total is text after the first act and a whole number after the second, hence the two
        // ways of reading it. Coefficients 8.5 then 9 give 8 + 9 = 17, since the half goes to the
        // even number.
        const auto total =
            t[i][1].isText() ? Variant(common::trimSpaces(common::TexteValeur(t[i][1]))).tryDouble() : t[i][1].tryDouble();
        t[i][1] = static_cast<long long>(ArrondiDemiPair(*c, 0) + ArrondiDemiPair(total.value_or(0.0), 0));
        return;
    }
}

QString CalculeResumeLettresCles(const TableLettresCles& t) {
    QString r;
    for (int i = 0; i < 20; ++i) {
        const QString lettre = common::TexteValeur(t[i][0]);
        // The first empty letter can end the loop because the rows are filled in order.
        if (lettre.isEmpty()) break;
        r += QLatin1Char(' ') + lettre + common::TexteValeur(t[i][1]);
    }
    return r;
}

QString MontantPourLettres(Currency montant) { return common::FormateMontant(montant, 9, 2); }

QString MontantPourLettres(double montant) { return MontantPourLettres(Currency::fromDouble(montant)); }

QString TotalEnLettresEuros(Currency total) { return EurosEnLettres(MontantPourLettres(total)).trimmed(); }

QString TotalEnLettresFrancs(Currency total) {
    return FrancsEnLettres(MontantPourLettres(common::FrancsDe(total))).trimmed();
}

// ---------------------------------------------------------------------------------------------

QString CalculeMessageFeuilleVide(const QStringList& laissesDeCote) {
    return QStringLiteral("Aucun acte ne peut figurer sur cette feuille de soins. Actes laissés de côté :\n") +
           laissesDeCote.join(QLatin1Char('\n')) +
           QStringLiteral("\nUn acte y figure quand il a une lettre clé et un montant : choisissez son code dans le "
                          "fichier des actes (menu Fichiers --> Actes).");
}

QString CalculeMessageSansTarif(const QStringList& lettres) {
    return QStringLiteral("Les dépassements (ED) ne peuvent pas être marqués sur cette feuille : %1")
        .arg(common::RaisonLettresClesSansTarif(lettres));
}

// Works in two passes over the rows read: the first gathers the care codes so that their families
// come from one grouped read, the second sorts, counts and builds the lines. The 20-act limit
// applies before the family is known, so an unknown code or an orthodontic act uses up a place:
// with 3 such acts among the first 20 counted, the sheet gets 17 lines.
CollecteFeuilleSoins LitActesFeuilleSoins(long long praticien, bool salarie) {
    CollecteFeuilleSoins c;
    VideTotauxLettresCles(c.totaux);
    Database histo(BasesPoste::ActesEffectues());
    Database fisoin(Bases::Fisoin());

    // Holds the dates in their stored form, to be compared with the acts' stored dates before
    // these are converted for display.
    std::set<QString> joursOrdonnance;

    QString sql = QStringLiteral(
        "select NumLigneHisto, DateActe, CodeSecu, CodeSoin, Coefficient, MontantEuros, NumerosDent, NumPraticien, "
        "Libellé from AffichageHisto where typeligne = '1' and Validé = False and AFaire = False");
    platform::db::Params p;
    if (!salarie) {
        sql += QStringLiteral(" and clng(NumPraticien) = ?");
        p.push_back(Variant(praticien));
    }
    sql += QStringLiteral(" order by DateActe, clng(NumLigneHisto)");
    struct Ligne {
        QString numero, date, codeSecu, codeSoin, coefficient, montant, dent, prat, libelle;
    };
    std::vector<Ligne> rangs;
    // The prescriptions' days and the acts, read together.
    Database::forEachRowTogether(
        {{&histo,
          QStringLiteral("select DateActe from AffichageHisto where typeligne = '3' and clng(NumPraticien) = ?"),
          {Variant(praticien)},
          [&](const platform::db::Row& r) { joursOrdonnance.insert(r.text(0)); }},
         {&histo, sql, p, [&](const platform::db::Row& r) {
              // The positions follow both the columns of the select and the member order of Ligne;
              // a change to one must be carried to the other two.
              rangs.push_back(
                  {r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), r.text(7), r.text(8)});
          }}});
    // An act the sheet leaves out is named with why, so that a sheet left empty tells what happened.
    auto laisse = [&](const Ligne& l, const QString& raison) {
        c.laissesDeCote << NommeActeLaisse(l.date, l.codeSoin, l.libelle, raison);
    };

    // A line the sheet counts: a key letter and an amount that is not zero.
    auto comptee = [](const Ligne& l) {
        // Repeats the tests of the main loop below and must stay in step with them. If they
        // diverged the result would hold, since a missing family is read singly there, but the
        // grouped read would lose its use.
        if (common::EstVide(l.codeSecu) || common::EstVide(l.montant)) return false;
        const Currency montant = montantDe(l.montant);
        // An amount that is not a number is not taken for zero: such a line counts, adds 0 to the
        // total and gets no "ED".
        return !(Variant(common::trimSpaces(l.montant)).tryDouble() && montant.raw() > -50 && montant.raw() < 50);
    };
    // The families of the care codes of the lines the sheet counts (20 at most), read together.
    QStringList codesSoins;
    int comptees = 0;
    for (const Ligne& l : rangs) {
        if (!comptee(l)) continue;
        if (++comptees > 20) break;
        if (!codesSoins.contains(l.codeSoin)) codesSoins << l.codeSoin;
    }
    std::map<QString, std::optional<Variant>> familles = LitFamillesCodes(praticien, codesSoins);
    // Shared by the zero-amount test and the "ED" test, so that each key letter's value is read
    // once at most for the whole sheet.
    std::map<QString, common::ValeurLettreCle> tarifs;
    Database codes(Bases::CodeSecuSociale());
    int compte = 0;
    for (const Ligne& l : rangs) {
        if (common::EstVide(l.codeSecu)) {
            laisse(l, RaisonSansLettreCle(l.codeSoin));
            continue;
        }
        if (common::EstVide(l.montant)) {
            laisse(l, QStringLiteral("acte sans montant"));
            continue;
        }
        // A zero amount (one that shows "0,00") is no act of the sheet.
        const Currency montant = montantDe(l.montant);
        if (Variant(common::trimSpaces(l.montant)).tryDouble() && montant.raw() > -50 && montant.raw() < 50) {
            // A key letter without its value gives a zero amount: the sheet says which letter to set.
            auto t = tarifs.find(l.codeSecu);
            if (t == tarifs.end()) t = tarifs.emplace(l.codeSecu, common::LitValeurLettreCle(codes, l.codeSecu)).first;
            laisse(l, RaisonMontantNul(l.codeSecu, t->second.sansTarif()));
            continue;
        }
        // Counted after the two exclusions above, so acts left aside take no place. The loop stops
        // at the 21st act, and what follows it is not examined, not even to be named as left out.
        if (++compte > 20) {
            c.tropDActes = true;
            break;
        }
        // The grouped read covers the same first 20 counted lines, so the single read serves only
        // a code it did not include.
        auto f = familles.find(l.codeSoin);
        if (f == familles.end()) f = familles.emplace(l.codeSoin, LitFamilleCode(praticien, l.codeSoin)).first;
        if (!f->second) {
            // Nothing removes duplicates here: a code carried by two lines is listed twice.
            c.codesInconnus << l.codeSoin;
            continue;
        }
        const Variant famille = *f->second;
        // Orthodontic acts go to the agreement forms, "Assimilation" acts to none: not acts left out.
        if (nombreEnTete(common::TexteValeur(famille)) == 17 || ClasseColonneFamille(famille) == 2) continue;

        // Placed after the last exclusion, so the key-letter totals cover exactly the acts that
        // become lines.
        AjouteTotalLettreCle(c.totaux, l.codeSecu, Variant(l.coefficient));
        LigneFeuilleSoins ligne;
        ligne.numLigne = Variant(l.numero).toLong();
        ligne.famille = common::TexteValeur(famille);
        ligne.montant = l.montant;
        ligne.coefficient = l.coefficient;
        ligne.date = common::InverseeVersDate(l.date);
        ligne.dent = l.dent;
        ligne.designation = CalculeDesignation(l.codeSecu, l.coefficient);
        ligne.praticien = QStringLiteral("%1").arg(Variant(l.prat).toLong(), 2, 10, QLatin1Char('0'));
        ligne.ordonnance = joursOrdonnance.count(l.date) != 0;
        // Above the tariff: "ED". A key letter whose tariff is not set marks nothing and is named.
        auto t = tarifs.find(l.codeSecu);
        if (t == tarifs.end()) t = tarifs.emplace(l.codeSecu, common::LitValeurLettreCle(codes, l.codeSecu)).first;
        if (t->second.sansTarif() && !c.lettresSansTarif.contains(common::trimSpaces(l.codeSecu)))
            c.lettresSansTarif << common::trimSpaces(l.codeSecu);
        const auto coef = Variant(common::trimSpaces(l.coefficient)).tryCurrency();
        const bool montantLu = Variant(common::trimSpaces(l.montant)).tryDouble().has_value();
        // The mark needs a known tariff, a readable coefficient and a readable amount; when one is
        // missing the line stays unmarked, as it was initialised.
        if (t->second.valeur && coef && montantLu) ligne.depassement = DepasseTarif(montant, *coef, *t->second.valeur);
        ligne.montantEuros = montant;
        c.total = c.total + montant;
        c.lignes.push_back(ligne);
    }
    // One prescription mark a day: the first line of the date keeps it.
    for (std::size_t i = 1; i < c.lignes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (c.lignes[j].date == c.lignes[i].date) c.lignes[i].ordonnance = false;
    return c;
}

void AjouteTotalLettreCleDuplicata(TableLettresCles& t, const QString& codeSecu, const Variant& coefficient) {
    // Read before the search because both branches need it. Unlike the sheet's version, a first
    // coefficient that is no number is stored as 0, so the summary shows "D0" and not the
    // unreadable text.
    const auto c = Variant(common::trimSpaces(common::TexteValeur(coefficient))).tryDouble();
    for (int i = 0; i < 20; ++i) {
        const QString lettre = common::TexteValeur(t[i][0]);
        if (lettre.isEmpty()) {
            t[i][0] = codeSecu;
            t[i][1] = c ? Variant(common::TexteValeur(coefficient)) : Variant(0LL);
            return;
        }
        if (lettre != codeSecu) continue;
        const auto total =
            t[i][1].isText() ? Variant(common::trimSpaces(common::TexteValeur(t[i][1]))).tryDouble() : t[i][1].tryDouble();
        t[i][1] = static_cast<long long>((c ? ArrondiDemiPair(*c, 0) : 0.0) + ArrondiDemiPair(total.value_or(0.0), 0));
        return;
    }
}

// Unlike the sheet's collection, the limit of 20 applies to acts actually kept, orthodontic acts
// stay in, and no prescription or "ED" mark is set.
CollecteDuplicata LitActesDuplicata(long long praticien, const QString& lettre, int annee) {
    CollecteDuplicata c;
    VideTotauxLettresCles(c.totaux);
    Database histo(BasesPoste::ActesEffectues());
    std::vector<std::array<QString, 7>> rangs;
    histo.forEachRow(QStringLiteral("select NumLigneHisto, DateActe, CodeSecu, CodeSoin, Coefficient, MontantEuros, "
                                    "NumerosDent from AffichageHisto where typeligne = '1' and clng(NumPraticien) = ? "
                                    "and ucase(retienlettress) = ? and Validé = True order by DateActe"),
                     {Variant(praticien), Variant(lettre.toUpper())}, [&](const platform::db::Row& r) {
                         rangs.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6)});
                     });
    // Keeps absent codes too, so a code missing from the catalogue is looked up once however many
    // acts carry it.
    std::map<QString, std::optional<Variant>> familles;
    for (const auto& l : rangs) {
        auto f = familles.find(l[3]);
        if (f == familles.end()) f = familles.emplace(l[3], LitFamilleCode(praticien, l[3])).first;
        if (!f->second || ClasseColonneFamille(*f->second) == 2) continue;
        // With 2026 as the year, an act of 2024 is kept (difference 2) and one of 2023 is passed
        // over (difference 3). A date that does not begin with a year reads 0 and is passed over
        // as well.
        if (annee - l[1].left(4).toInt() >= 3) continue;
        // Tested after the filters and before adding, so the flag is raised only when a 21st act
        // would really have been kept.
        if (c.lignes.size() == 20) {
            c.tropDActes = true;
            break;
        }
        // Dates stored as year, month, day sort as text in calendar order, so no conversion is
        // needed.
        if (l[1] > c.derniereDate) c.derniereDate = l[1];
        AjouteTotalLettreCleDuplicata(c.totaux, l[2], Variant(l[4]));
        LigneFeuilleSoins ligne;
        ligne.numLigne = Variant(l[0]).toLong();
        ligne.famille = common::TexteValeur(*f->second);
        ligne.montant = l[5];
        ligne.coefficient = l[4];
        ligne.date = common::InverseeVersDate(l[1]);
        ligne.dent = l[6];
        ligne.designation = completeTrois(l[2]) + completeTrois(l[4]);
        ligne.praticien = QStringLiteral("%1").arg(praticien, 2, 10, QLatin1Char('0'));
        ligne.montantEuros = montantDe(l[5]);
        c.total = c.total + ligne.montantEuros;
        c.lignes.push_back(ligne);
    }
    return c;
}

std::optional<std::array<QString, 2>> LitRadiosPraticien(long long praticien) {
    Database param(Bases::Param());
    Recordset rs = param.openRecordset(
        QStringLiteral("select noradio, noradiopano from Praticien where clng(codeprat) = ?"), {Variant(praticien)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return std::array<QString, 2>{common::TexteValeur(rs.field(0)), common::TexteValeur(rs.field(1))};
}

std::optional<LigneHistoActe> LitLigneHistoActe(long long numero) {
    Database histo(BasesPoste::ActesEffectues());
    // The number is bound as text, as the column holds it; the sheet's query has to convert that
    // same column to sort it.
    Recordset rs = histo.openRecordset(
        QStringLiteral("select MontantEuros, CodeSecu, Coefficient, CodeSoin from AffichageHisto where "
                       "NumLigneHisto = ? and typeligne = '1'"),
        {Variant(QString::number(numero))});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return LigneHistoActe{rs.field(0), rs.field(1), rs.field(2), rs.field(3)};
}

// Each code is entered with nothing first, so one without a catalogue row is still in the result
// and the caller can tell it from a code not asked for.
std::map<QString, std::optional<Variant>> LitFamillesCodes(long long praticien, const QStringList& codesSoins) {
    std::map<QString, std::optional<Variant>> familles;
    std::vector<platform::db::Params> lectures;
    // Runs parallel to the list of reads: the index handed back with a row finds its code here, so
    // both lists must grow together.
    std::vector<QString> lus;  // the code of each read
    for (const QString& code : codesSoins)
        if (familles.emplace(code, std::nullopt).second) {
            lectures.push_back({Variant(praticien), Variant(code)});
            lus.push_back(code);
        }
    Database fisoin(Bases::Fisoin());
    fisoin.forEachRowOfEach(QStringLiteral("select famindex from fisoinparprat where numeroPraticien = ? and code = ?"),
                            lectures, [&](size_t i, const platform::db::Row& r) {
                                std::optional<Variant>& f = familles[lus[i]];
                                // The first row of a code wins, as in the single read. A Null
                                // family fills the entry too, and a later row does not replace it.
                                if (!f) f = r.value(0);
                            });
    return familles;
}

std::optional<Variant> LitFamilleCode(long long praticien, const QString& code) {
    Database fisoin(Bases::Fisoin());
    Recordset rs = fisoin.openRecordset(
        QStringLiteral("select famindex from fisoinparprat where numeroPraticien = ? and code = ?"),
        {Variant(praticien), Variant(code)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return rs.field(0);
}

std::optional<IdentitePatientEntente> LitIdentitePatientEntente(long long patient) {
    Database db(Bases::Patient());
    Recordset rs = db.openRecordset(
        QStringLiteral("select Nom, Prenom, DateNais, NumeroSS from TabPat where Cptid = ?"), {Variant(patient)});
    if (!rs.hasCurrentRow()) return std::nullopt;
    return IdentitePatientEntente{common::TexteValeur(rs.field(0)), common::TexteValeur(rs.field(1)), common::TexteValeur(rs.field(2)), common::TexteValeur(rs.field(3))};
}

// Only the initial of the first name changes case: "dupont" and "marie" give "DUPONT  Marie",
// while "MARIE" stays as typed. The first name is not trimmed in front, so a leading blank would
// count as its initial.
QString CalculeNomPrenomEntente(const IdentitePatientEntente& p) {
    return common::trimSpaces(p.nom).toUpper() + QStringLiteral("  ") + p.prenom.left(1).toUpper() +
           common::rtrimSpaces(p.prenom.mid(1, 20));
}

QString LitDerniereLettreCle(const QString& pratEnCours) {
    QFile f(platform::fs::nativePath(cheminDerniereLettreCle(pratEnCours)));
    // Opening for reading and writing is what creates a missing file; the second attempt serves a
    // file that may only be read.
    if (!f.open(QIODevice::ReadWrite) && !f.open(QIODevice::ReadOnly)) return {};
    const QByteArray r = f.read(8);
    if (r.size() < 2) return {};
    // The length is stored low byte first, and the unsigned casts keep a byte above 127 from
    // turning negative. It is capped at 6, the room left in the 8-byte record, so a damaged length
    // cannot reach past it.
    const int n = qMin(6, int(quint8(r[0])) | (int(quint8(r[1])) << 8));
    return QString::fromLatin1(r.mid(2, n));
}

bool EcritDerniereLettreCle(const QString& pratEnCours, const QString& texte) {
    const QByteArray t = common::trimSpaces(texte).toLatin1();
    // Checked before the file is opened, so a refusal touches nothing on disk. The length is that
    // of the trimmed text.
    if (t.size() > 6) return false;
    QFile f(platform::fs::nativePath(cheminDerniereLettreCle(pratEnCours)));
    if (!f.open(QIODevice::ReadWrite)) return false;
    // Opening did not truncate the file, so the full 8 bytes are written to cover the previous
    // record. "SPR" gives 3, 0, the three letters and three zero bytes, leaving no trace of a
    // longer earlier text.
    QByteArray r(8, '\0');
    r[0] = char(t.size());
    r.replace(2, t.size(), t);
    return f.write(r) == r.size();
}

}  // namespace claims
