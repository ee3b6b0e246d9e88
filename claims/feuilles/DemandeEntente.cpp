/*
 * Prepares the texts of an "Entente" request, computes a code from the day's date and records a
 * comment for a patient. CalculeCotation relies on FormateCoefficientEntente for its numbers, and
 * CalculeCodeDuJour works from the two settings that LitReglagesCodeService reads from
 * CodeService.ini. The calculations touch no database; EnregistreCommentaireEntente alone writes,
 * storing the text its caller gives it and then announcing the change.
 */
#include "claims/feuilles/DemandeEntente.h"

#include "common/donnees/Bases.h"
#include "common/programme/Changements.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Montants.h"
#include "common/textes/Texte.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <cmath>

namespace claims {

using platform::Variant;
using platform::db::Database;

namespace {
QString sansBlancsGauche(const QString& t) {
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    return t.mid(i);
}
}  // namespace

QString FormateCoefficientEntente(const QString& texte) {
    const double v = common::TexteVersDouble(texte);
    // Zero is handled apart because the removal of the leading zero below is meant for fractions:
    // 0.5 becomes ".5" and -0.5 becomes "-.5".
    if (v == 0) return QStringLiteral("0");
    // Fifteen significant digits hide the binary tail of a double, and the 'g' format drops
    // trailing zeros: 2.50 gives "2.5".
    QString s = QString::number(v, 'g', 15);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QString CalculeCotation(const QString& cotTotal, const std::array<QString, 6>& coeff) {
    // The added blank ends the key letter even when nothing follows it. "SC 12" is cut to "SC ",
    // and coefficients "5", empty and "2.5" then give "SC 5 + 2.5".
    QString t = cotTotal + QLatin1Char(' ');
    // The key letter: up to the first blank of the left-trimmed text, counted from the very start.
    const int p = int(sansBlancsGauche(t).indexOf(QLatin1Char(' '))) + 1;
    if (p > 0) t = t.left(p);
    for (std::size_t i = 0; i < coeff.size(); ++i) {
        // A blank coefficient is skipped, but a typed "0" is kept and written as "0".
        if (common::trimSpaces(coeff[i]).isEmpty()) continue;
        t = common::trimSpaces(t) + (i == 0 ? QStringLiteral(" ") : QStringLiteral(" + ")) +
            FormateCoefficientEntente(coeff[i]);
    }
    // Without Coeff1 the first "+" follows the key letter: it goes.
    const int plus = int(sansBlancsGauche(t).indexOf(QLatin1Char('+'))) + 1;
    // The position counts from 1: in "SC + 5" the sign stands at 4, and the text becomes "SC 5".
    if (plus == 4 || plus == 5)
        t = common::trimSpaces(t.left(plus - 1)) + QLatin1Char(' ') + common::trimSpaces(t.mid(plus));
    return t;
}

std::optional<QString> CalculeCommentaireEntente(const CommentaireEntente& c) {
    // The order matters: codes[i] labels textes[i] and goes with coeff[i], so the three lists must
    // stay aligned.
    static const char* const codes[] = {"PRH", "PRB", "COI", "TEN", "PBM", "CP ou DM"};
    const QString debut = QStringLiteral("Entente : ");
    if (c.NbrDemande.isEmpty() || c.NbrDemande == QLatin1String("1")) {
        const QString lettres = common::trimSpaces(c.CotTotal.left(3));
        QString liste;
        for (std::size_t i = 0; i < c.textes.size(); ++i) {
            if (c.textes[i].isEmpty()) continue;
            // With "12" as first text, "5" as first coefficient and "SC 12" as CotTotal, this adds
            // " PRH 12 SC5". Empty texts are left out along with their coefficient.
            liste += QLatin1Char(' ') + QString::fromLatin1(codes[i]) + QLatin1Char(' ') + c.textes[i] +
                     QLatin1Char(' ') + lettres + common::trimSpaces(c.coeff[i]);
        }
        return debut + liste;
    }
    if (c.NbrDemande == QLatin1String("2") || c.NbrDemande == QLatin1String("3"))
        return debut + QStringLiteral("EP") + c.NbrDemande + QLatin1Char(' ') + c.Nature + QLatin1Char(' ') + c.Siege +
               QLatin1Char(' ') + c.Coeff7;
    // Any other request number has no comment text, which the caller must tell apart from an empty
    // list.
    return std::nullopt;
}

std::optional<long long> CalculeCodeDuJour(const QDate& jour, const ReglagesCodeService& r) {
    if (r.diviseur == 0 || !jour.isValid()) return std::nullopt;
    // For 14 July the day counts as 714; with a multiplier of 5 and a divisor of 4, 3570 / 4 =
    // 892.5 gives 892. Converting before multiplying avoids integer overflow in the product.
    const long double produit = (long double)(jour.month() * 100 + jour.day()) * (long double)r.multiplicateur;
    return (long long)std::floor(produit / (long double)r.diviseur);
}

std::optional<ReglagesCodeService> LitReglagesCodeService() {
    QFile f(platform::fs::nativePath(common::EtatChemins.CheminFichiers + QStringLiteral("\\CodeService.ini")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    std::optional<long long> m, d;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        const QString cle = common::trimSpaces(l.section(QLatin1Char('='), 0, 0));
        bool ok = false;
        const long long v = common::trimSpaces(l.section(QLatin1Char('='), 1)).toLongLong(&ok);
        // Lines whose value is no whole number, section titles included, are passed over. If a key
        // is repeated, its last readable value wins.
        if (!ok) continue;
        if (cle.compare(QLatin1String("Multiplicateur"), Qt::CaseInsensitive) == 0) m = v;
        if (cle.compare(QLatin1String("Diviseur"), Qt::CaseInsensitive) == 0) d = v;
    }
    // Both settings are needed. A divisor of 0 is accepted here and turned away by
    // CalculeCodeDuJour.
    if (!m || !d) return std::nullopt;
    return ReglagesCodeService{*m, *d};
}

long long EnregistreCommentaireEntente(common::NumeroPatient patient, long long numPraticien, const QString& libelle,
                                       const QDateTime& quand, bool ligneHisto) {
    const QString date = quand.date().toString(QStringLiteral("yyyyMMdd"));
    const QString heure = quand.time().toString(QStringLiteral("hhmmss"));
    const QString histo = common::BasesPoste::ActesEffectues();
    QStringList fichiers{common::Bases::Commentaires()};
    // The history database joins the unit only when a line is to be written there, so both inserts
    // share one commit.
    if (ligneHisto) fichiers << histo;
    common::UnitePatient u(fichiers, patient);
    u.exigePresent();
    Database& comm = u.base(common::Bases::Commentaires());
    comm.execute(QStringLiteral("insert into Commentaires (DateCommentaire, Libellé, NumPatient, NumPraticien, "
                                "NumDent, Heure) values (?, ?, ?, ?, ?, ?)"),
                 {Variant(date), Variant(libelle), Variant(patient.valeur()), Variant(numPraticien), Variant(QString()),
                  Variant(heure)});
    // The key must be read right after the insert into Commentaires: it is returned to the caller
    // and links the AffichageHisto line through NumLigneHisto.
    const long long cle = comm.lastInsertRowId();
    if (ligneHisto)
        u.base(histo).execute(
            QStringLiteral("insert into AffichageHisto (NumLigneHisto, DateActe, Libellé, typeligne, NumPraticien, "
                           "CodeSoin, NumerosDent, Heure) values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {Variant(QString::number(cle)), Variant(date), Variant(libelle), Variant(QStringLiteral("2")),
             Variant(QString::number(numPraticien)), Variant(QString()), Variant(QString()), Variant(heure)});
    u.commit();
    // Announced after the commit, so that whoever rereads the patient's data on this signal finds
    // the new rows.
    common::AnnonceChangement(patient, ligneHisto ? common::Changement::LignesHisto : common::Changement::Historique);
    return cle;
}

}  // namespace claims
