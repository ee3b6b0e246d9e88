/*
 * Prepares a practitioner's day sheet and sends it to Word or describes it as a report.
 * CalculeImpressionJour folds the day into two halves side by side, each row pairing an earlier
 * time with a later one, and writes the appointments into the matching cells. The same rows then
 * feed either ImprimeJourWord, which fills, saves and prints a template, or DonneesImpressionJour,
 * whose column names must agree with the fields laid out by DefinitionImpressionJour. RouteWord
 * interprets the setting that tells the two routes apart.
 */
#include "appointments/ImpressionJour.h"

#include "appointments/ModelesCarnet.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/documents/ListeTableau.h"
#include "common/documents/NomsDates.h"
#include "platform/db/Database.h"
#include "platform/print/Report.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace appointments {

using common::EtatChemins;

using platform::Variant;
using platform::db::Database;

namespace carnet {

namespace {

const QString kDitto = QStringLiteral("''  ''  ''  ''");

int minutesDuJourImpression(const QTime& t) { return t.hour() * 60 + t.minute(); }
// The hour wraps at 24, so 1455 minutes reads "00:15"; callers that must tell the next day apart
// compare minutes, not this text.
QString hhmmImpression(int minutes) {
    return QStringLiteral("%1:%2")
        .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Rounds to a whole number, halves to the even number.
long long arrondiPairImpression(double q) {
    // 2.5 gives 2 and 3.5 gives 4, whereas std::round would give 3 for the first. The row count
    // depends on this choice when the day is not a whole number of steps.
    const double bas = std::floor(q);
    const double reste = q - bas;
    long long n = static_cast<long long>(bas);
    if (reste > 0.5 || (reste == 0.5 && (n % 2 != 0))) ++n;
    return n;
}

// Replaces a name repeated on consecutive rows by ditto marks. The last real name stays in
// precedent, so a third or fourth row still compares with it and not with the marks. An empty cell
// resets it: the same patient after a gap is printed in full again. The member pointer lets one
// routine serve both halves.
void ditto(std::vector<LigneImpression>& lignes, QString LigneImpression::*nom) {
    QString precedent = QStringLiteral("ZZZZZZ");
    for (LigneImpression& l : lignes) {
        QString& n = l.*nom;
        if (!n.isEmpty() && n == precedent)
            n = kDitto;
        else
            precedent = n;
    }
}

}  // namespace

// Rows run from 0 to n, and the right half starts one step after the last left time. From 08:00 to
// 19:00 by 15 minutes, q is 44 and n is 22: 23 rows, 08:00 to 13:30 on the left, 13:45 to 19:00 on
// the right, the last right cell staying empty. The end time itself gets a cell.
std::vector<LigneImpression> CalculeImpressionJour(int intervalle, const QTime& debut, const QTime& fin,
                                                   const std::vector<RendezVous>& rdvs) {
    std::vector<LigneImpression> lignes;
    // Guards the division below and the appointment loop, which would not advance with a zero
    // step.
    if (intervalle <= 0) return lignes;
    const int S = minutesDuJourImpression(debut), E = minutesDuJourImpression(fin);
    const double q = double(E - S) / intervalle;
    const long long n = arrondiPairImpression(q) / 2;
    if (n < 0) return lignes;
    const int R = S + int(n + 1) * intervalle;
    for (long long k = 0; k <= n; ++k) {
        LigneImpression l;
        l.Heure = hhmmImpression(S + int(k) * intervalle);
        const int droite = R + int(k) * intervalle;
        // A time past midnight is a time of the next day, later than the end.
        if (droite < 24 * 60 && droite <= E) l.HeurePM = hhmmImpression(droite);
        lignes.push_back(l);
    }
    for (const RendezVous& r : rdvs) {
        // Counted in minutes of the day: the steps never wrap round past midnight.
        for (int t = minutesDuJourImpression(r.HeureDebut); t < minutesDuJourImpression(r.HeureFin); t += intervalle) {
            // The end is exclusive: 09:00 to 09:30 by 15 minutes fills 09:00 and 09:15. Cells are
            // found by comparing the time text, and a later appointment in the list overwrites an
            // earlier one on the same cell.
            const QString h = hhmmImpression(t);
            for (LigneImpression& l : lignes) {
                if (l.Heure == h) {
                    l.NomPatient = r.Nom + QLatin1Char(' ') + r.Prenom;
                    l.PrenomPatient = r.Description;
                    break;
                }
                if (l.HeurePM == h) {
                    l.NomPatientPM = r.Nom + QLatin1Char(' ') + r.Prenom;
                    l.PrenomPatientPM = r.Description;
                    break;
                }
            }
        }
    }
    // Must follow the filling, since it replaces names. Each half is treated alone, so a name
    // carried from the foot of the left half to the top of the right is written out again.
    ditto(lignes, &LigneImpression::NomPatient);
    ditto(lignes, &LigneImpression::NomPatientPM);
    return lignes;
}

std::vector<RendezVous> LitRendezVousJour(const QDate& jour, const QString& numPraticien) {
    std::vector<RendezVous> v = LitRendezVous(jour, jour, numPraticien, kTousFauteuils);
    // In the order they were added: a later one prints over an earlier one.
    std::stable_sort(v.begin(), v.end(), [](const RendezVous& a, const RendezVous& b) { return a.RefRDV < b.RefRDV; });
    return v;
}

// The first configuration recorded for the chair wins; no match gives nullopt, leaving the caller
// to choose what to do.
std::optional<Configuration> LitConfigurationFauteuil(const QString& numPraticien, int fauteuil) {
    for (const ConfigEnregistree& e : LitConfigsPraticien(numPraticien))
        if (e.Fauteuil == fauteuil) return e.config;
    return std::nullopt;
}

// The locale is fixed, so day and month names are French whatever the machine's regional settings.
QString TexteJourImprime(const QDate& jour) {
    return QLocale(QLocale::French, QLocale::France).toString(jour, QStringLiteral("dddd dd MMMM yyyy"));
}

// These names must exist in the template, and the last two are selected again by ImprimeJourWord.
QStringList SignetsImpressionJour() {
    return {QStringLiteral("DebTableau"), QStringLiteral("NomDocteur"), QStringLiteral("DateJourImprimé")};
}

// Returns the saved document's name, or an empty string on failure with the reason in erreur. The
// order is fill, heading, save, print: when printing fails the result is empty although the file
// has already been saved.
QString ImprimeJourWord(const std::vector<LigneImpression>& lignes, const QString& nomDocteur, const QDate& jour,
                        QString* erreur) {
    platform::word::WordDocument doc;
    // The error text is read before the document is closed; erreur may be null here.
    const auto echec = [&] {
        if (erreur) *erreur = doc.error();
        doc.close();
        return QString();
    };
    std::vector<QStringList> cellules;
    // Names and descriptions are cut to 27 characters.
    for (const LigneImpression& l : lignes)
        cellules.push_back({l.Heure.trimmed(), l.NomPatient.trimmed().left(27), l.PrenomPatient.trimmed().left(27),
                            l.HeurePM.trimmed(), l.NomPatientPM.trimmed().left(27), l.PrenomPatientPM.trimmed().left(27)});
    // The table ends with the day's last row.
    if (!common::OuvreEtRemplitTableau(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ImpCarnetRDV.doc"),
                                       SignetsImpressionJour(), cellules, erreur))
        return QString();
    if (!doc.selectBookmark(QStringLiteral("NomDocteur")) || !doc.typeText(nomDocteur) ||
        !doc.selectBookmark(QStringLiteral("DateJourImprimé")) || !doc.typeText(TexteJourImprime(jour)))
        return echec();
    const QString nom = common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                                       QStringLiteral("ImpCarnetRDV"), erreur);
    if (nom.isEmpty()) {
        doc.close();
        return QString();
    }
    if (!doc.printOut(1)) return echec();
    doc.close();
    return platform::word::docxName(nom);
}

platform::print::ReportDefinition DefinitionImpressionJour(const QString& nomDocteur, const QDate& jour) {
    using namespace platform::print;
    ReportDefinition d;
    d.title = QStringLiteral("Impression Carnet Rendez-Vous");
    d.leftMargin = 300;
    d.topMargin = 300;
    FontSpec titre;
    titre.name = QStringLiteral("Arial");
    titre.size = 14;
    titre.bold = true;
    FontSpec gras;
    gras.name = QStringLiteral("Arial");
    gras.size = 10;
    gras.bold = true;
    FontSpec normal;
    normal.name = QStringLiteral("Arial");
    normal.size = 9;
    d.pageHeader.height = 1500;
    d.pageHeader.controls = {
        reportLabel(QStringLiteral("Label3"), QStringLiteral("CARNET DE RENDEZ-VOUS"), 0, 0, 10800, 400, titre,
                    Align::Center),
        reportLabel(QStringLiteral("Label1"), nomDocteur, 0, 500, 10800, 300, gras, Align::Center),
        reportLabel(QStringLiteral("Label2"), TexteJourImprime(jour), 0, 850, 10800, 300, gras, Align::Center),
        reportLine(QStringLiteral("Line1"), 0, 1350, 10800, 0)};
    d.detail.height = 330;
    // Each field starts 60 units inside its column's left edge in bords below, and its width stops
    // at or before the next edge: 760 + 2040 = 2800. Moving a column means changing x, w and bords
    // together.
    const double x[6] = {60, 760, 2860, 5460, 6160, 8260};
    const double w[6] = {640, 2040, 2540, 640, 2040, 2500};
    const char* const champs[6] = {"Heure",   "NomPatient",   "PrenomPatient",
                                   "HeurePM", "NomPatientPM", "PrenomPatientPM"};
    const char* const noms[6] = {"txtHeure",   "txtNomPatient", "txtPrenomPatient",
                                 "txtHeurePM", "txtNomPatPM",   "txtPrenomPatPm"};
    // Columns 0 and 3 are the times, hence bold.
    for (int k = 0; k < 6; ++k)
        d.detail.controls.push_back(reportField(QString::fromLatin1(noms[k]), QString::fromLatin1(champs[k]), x[k], 40,
                                                w[k], 260, k % 3 == 0 ? gras : normal));
    // Ruling: the row's foot and the columns' edges.
    d.detail.controls.push_back(reportLine(QStringLiteral("Line2"), 0, 320, 10800, 0));
    // The vertical lines are as tall as the detail band, 330, so they join from one row to the
    // next.
    const double bords[7] = {0, 700, 2800, 5400, 6100, 8200, 10800};
    for (int k = 0; k < 7; ++k)
        d.detail.controls.push_back(reportLine(QStringLiteral("Line%1").arg(k + 3), bords[k], 0, 0, 330));
    return d;
}

// Values follow the order of columns; a change to one list must be made in the other.
platform::print::ReportData DonneesImpressionJour(const std::vector<LigneImpression>& lignes) {
    platform::print::ReportData data;
    data.columns = {QStringLiteral("Heure"),   QStringLiteral("NomPatient"),   QStringLiteral("PrenomPatient"),
                    QStringLiteral("HeurePM"), QStringLiteral("NomPatientPM"), QStringLiteral("PrenomPatientPM")};
    for (const LigneImpression& l : lignes)
        data.rows.push_back({Variant(l.Heure), Variant(l.NomPatient), Variant(l.PrenomPatient), Variant(l.HeurePM),
                             Variant(l.NomPatientPM), Variant(l.PrenomPatientPM)});
    return data;
}

// Accepts the French and English words in any case, and -1 or 1. Anything else, an empty setting
// included, is false.
bool RouteWord(const QString& pratWordRDV) {
    const QString t = pratWordRDV.trimmed();
    return t.compare(QStringLiteral("Vrai"), Qt::CaseInsensitive) == 0 ||
           t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("-1") ||
           t == QStringLiteral("1");
}

}  // namespace carnet

}  // namespace appointments
