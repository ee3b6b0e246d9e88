/*
 * Reads a patient's act lines into three sections, works out which rows a click marks, and turns
 * the marked lines into a fee note. ImprimeNoteHonoraires drives the output: it checks the patient
 * and the marks, picks the route, builds the rows with CalculeLignesHonoraires and hands those
 * same rows to routeWord or routeRapport. Both routes rewrite ImpHonoraire; the report then reads
 * the table back, while the Word document is filled from the rows in memory. The row format
 * depends on the route, so rows built for one must not be given to the other. The history comment
 * comes last, after a print that succeeded.
 */
#include "acts/honoraires/NotesHonoraires.h"

#include "acts/Commentaires.h"
#include "common/documents/ApplicationWord.h"
#include "common/documents/EnTeteWord.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/donnees/Bases.h"
#include "common/donnees/DossiersPatient.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Dates.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

#include <QHash>

namespace acts {

namespace Bases = common::Bases;
namespace BasesPoste = common::BasesPoste;
using common::DateVersInversee;
using common::EtatChemins;
using common::InverseeVersDate;

using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;
using namespace platform::print;
using namespace platform::ui;

namespace {

// Shown when the act's code is absent from the practitioner's catalogue, and also when the
// catalogue holds it with an empty full label.
const QString LibelleNonDefini = QStringLiteral("Libellé non défini pour le praticien en cours");
const QString TitreNoteHonoraires = QStringLiteral("Note d'Honoraires");

// A sum as the note writes it: the plain number, decimal comma, then " €".
QString texteSomme(Currency c) { return Variant(c).toText() + QStringLiteral(" €"); }

struct TextesSection {
    QString titre, total;
};
// The section indexes the arrays directly, so it must be 0 to 2 and both tables must keep the
// order of SectionHonoraires. The wordings differ by route: section 1 ends with "Total Prothèses
// :" in Word and "Total Prothèse :" in the report.
const TextesSection& textesSection(RouteHonoraires route, int section) {
    static const TextesSection word[3] = {{QStringLiteral("Soins :"), QStringLiteral("Total Soins :")},
                                          {QStringLiteral("Prothèses :"), QStringLiteral("Total Prothèses :")},
                                          {QStringLiteral("ODF :"), QStringLiteral("Total ODF :")}};
    static const TextesSection rapport[3] = {{QStringLiteral("SOINS :"), QStringLiteral("Total Soins :")},
                                             {QStringLiteral("PROTHESE :"), QStringLiteral("Total Prothèse :")},
                                             {QStringLiteral("ODF :"), QStringLiteral("Total ODF :")}};
    return route == RouteHonoraires::Word ? word[section] : rapport[section];
}

// One marked line in one of the three sections is enough to give false.
bool aucunActeMarque(const NoteHonoraires& note) {
    for (const auto& s : note.marques)
        if (!s.empty()) return false;
    return true;
}

}  // namespace

// The national code is tested first, so a "TO" line of family 8 is orthodontic, not prosthesis.
// The family arrives as text: " 14 " reads as 14 and gives prosthesis, while 13, a blank or a word
// falls through to care.
SectionHonoraires ClasseActeHonoraires(const QString& codeSecu, const QString& famille) {
    if (codeSecu == QStringLiteral("TO")) return SectionODF;
    const auto f = Variant(famille.trimmed()).tryLong();
    if (f && ((*f >= 6 && *f <= 12) || *f == 14)) return SectionProthese;
    return SectionSoins;
}

ActesHonoraires LitActesHonoraires(const std::optional<PeriodeHonoraires>& periode, const QString& codePraticien) {
    ActesHonoraires r;
    // The current practitioner's catalogue, read once: code upper-cased -> full label.
    QHash<QString, QString> libelles;
    // A practitioner code that is no number leaves the catalogue empty: the acts are still listed,
    // each with the "non défini" label.
    if (const auto prat = Variant(codePraticien.trimmed()).tryLong()) {
        Database fisoin(Bases::Fisoin());
        fisoin.forEachRow(QStringLiteral("select code, complet2 from fisoinparprat where clng(numeroPraticien) = ?"),
                          {*prat}, [&](const Row& l) {
                              // Upper-casing here and at the lookup makes the match ignore case.
                              // When several catalogue rows share a code, the first one read is
                              // kept.
                              const QString code = l.text(0).toUpper();
                              if (!libelles.contains(code)) libelles.insert(code, l.text(1));
                          });
    }
    // The callback reads these columns by position, 0 for DateActe to 9 for AFaire, so a new
    // column belongs at the end of the list.
    QString sql = QStringLiteral(
        "select DateActe, CodeSoin, CodeSecu, Coefficient, NumerosDent, retienlettress, MontantEuros, NumLigneHisto, "
        "Codefamille, AFaire from AffichageHisto where typeligne = '1' and ");
    platform::db::Params params;
    if (periode) {
        // DateActe is stored as "yyyymmdd" text, which sorts like the calendar; the period's
        // bounds must have the same form for these comparisons to hold.
        sql += QStringLiteral("DateActe >= ? and DateActe <= ?");
        params = {periode->debut, periode->fin};
    } else {
        sql += QStringLiteral("Validé <> 0");
    }
    sql += QStringLiteral(" order by DateActe desc, retienlettress desc");
    Database histo(BasesPoste::ActesEffectues());
    histo.forEachRow(sql, params, [&](const Row& l) {
        // AFaire decides whether the act counts. A line dropped here reaches neither a grid nor
        // the total.
        if (!common::ActeCompte(l.value(9).toBool())) return;
        ActeHonoraires a;
        a.date = InverseeVersDate(l.text(0));
        const auto libelle = libelles.constFind(l.text(1).toUpper());
        a.libelle = libelle == libelles.constEnd() || libelle->isEmpty() ? LibelleNonDefini : *libelle;
        a.code = l.text(2) + l.text(3);
        a.dent = l.text(4);
        a.lettre = l.text(5);
        // An amount that reads as a number is rewritten in its plain text form and added to the
        // total. One that doesn't is shown as stored and left out of the total;
        // CalculeLignesHonoraires refuses it later if the user marks it.
        const auto montant = Variant(l.text(6).trimmed()).tryCurrency();
        a.montant = montant ? Variant(*montant).toText() : l.text(6);
        if (montant) r.total += *montant;
        a.numLigne = l.text(7);
        a.famille = l.text(8);
        // std::move is just a cast: the strings are taken inside push_back, after a.famille has
        // been used to choose the section.
        r.sections[ClasseActeHonoraires(l.text(2), a.famille)].push_back(std::move(a));
    });
    return r;
}

// The sum stays exact until this point and becomes a double for display only. Two decimals are
// forced and the point becomes a comma, with no thousands separator: 1234.5 is written "1234,50
// €".
QString LibelleSoldeHonoraires(Currency total, const QDate& jour) {
    return QStringLiteral("Solde au ") + jour.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
           QString::number(total.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" €");
}

// Both lists describe the same grid and must have the same length, since a row's index is used in
// each. The result is in ascending order and contains the clicked row; a row outside the list
// gives an empty group.
std::vector<int> CalculeGroupeMarque(const std::vector<QString>& lettres, const std::vector<QString>& dates,
                                     int cliquee, bool parAnnee) {
    if (cliquee < 0 || cliquee >= int(lettres.size())) return {};
    const QString lettre = lettres[std::size_t(cliquee)];
    if (lettre.isEmpty()) return {cliquee};
    // The year is the last four characters of "dd/mm/yyyy". A date without a readable year counts
    // as year 0, so in the care grid it never groups with a row of an ordinary year.
    const auto annee = [&](int i) { return Variant(dates[std::size_t(i)].right(4)).tryLong().value_or(0); };
    const long long anneeCliquee = annee(cliquee);
    std::vector<int> groupe;
    for (int i = 0; i < int(lettres.size()); ++i) {
        if (lettres[std::size_t(i)] != lettre) continue;
        // Calendar years are compared, not elapsed time: for a click on an act of 2020, the same
        // letter is taken from 01/01/2018 to 31/12/2022, and an act of 31/12/2017 is left out.
        if (parAnnee && std::llabs(annee(i) - anneeCliquee) > 2) continue;
        groupe.push_back(i);
    }
    return groupe;
}

// Builds all the rows in memory and touches no database, so a refused amount leaves the previous
// content of ImpHonoraire in place. A detailed note with two care acts gives six rows: heading,
// two acts, section total, blank row, grand total. Without the detail it gives four.
std::optional<LignesHonoraires> CalculeLignesHonoraires(const NoteHonoraires& note, RouteHonoraires route,
                                                        const QDate& jour, QString* erreur) {
    LignesHonoraires r;
    // The span starts inverted so that the acts narrow it: premiere starts at jour and can only go
    // down, derniere starts below any real date and can only go up. With jour 15/03/2024 and acts
    // of 10/01/2024 and 03/02/2024, the result is 20240110 and 20240203.
    r.premiere = jour.toString(QStringLiteral("yyyyMMdd"));
    r.derniere = QStringLiteral("00000000");
    const bool word = route == RouteHonoraires::Word;
    // On the Word route dateacte always holds a value, an empty string for headings and totals,
    // because routeWord dereferences it without a test. On the report route it stays unset.
    const auto ligne = [&](QString libelle, QString dent, QString total, QString valeur, QString date = QString()) {
        LigneImpHonoraire l{word ? std::optional<QString>(date) : std::nullopt, std::move(libelle), std::move(dent),
                            std::move(total), std::move(valeur)};
        r.lignes.push_back(std::move(l));
    };
    Currency general;
    for (int s = 0; s < 3; ++s) {
        const auto& actes = note.marques[std::size_t(s)];
        // A section without marks gets neither heading nor total, rather than a total of zero.
        if (actes.empty()) continue;
        const TextesSection& t = textesSection(route, s);
        ligne(t.titre, QString(), QString(), QString());
        Currency somme;
        for (const ActeHonoraires& a : actes) {
            // The act carries its amount as text only, so it is read again here. Stopping at the
            // first unreadable one drops the rows already built; the caller may pass a null erreur
            // if it needs no message.
            const auto montant = Variant(a.montant.trimmed()).tryCurrency();
            if (!montant) {
                if (erreur)
                    *erreur = QStringLiteral(
                                  "Le montant « %1 » de l'acte du %2 (%3) n'est pas un nombre : la note "
                                  "d'honoraires n'a pas été faite.")
                                  .arg(a.montant, a.date, a.libelle);
                return std::nullopt;
            }
            // Without the detail, the act's own row is skipped but its amount and date still count
            // in the sums and the span below.
            if (note.detaillee) ligne(a.libelle + QStringLiteral("  ") + a.code, a.dent, QString(), a.montant, a.date);
            // In "yyyymmdd" form a plain text comparison gives the order of the dates, which
            // "dd/mm/yyyy" would not.
            const QString triable = DateVersInversee(a.date);
            if (triable < r.premiere) r.premiere = triable;
            if (triable > r.derniere) r.derniere = triable;
            somme += *montant;
        }
        // The Word table takes four cells per row, date, label, tooth and value, so the caption of
        // a total goes in the tooth cell. The report has a separate column for it.
        if (word)
            ligne(QString(), t.total, QString(), texteSomme(somme));
        else
            ligne(QString(), QString(), t.total, texteSomme(somme));
        general += somme;
    }
    ligne(QString(), QString(), QString(), QString());
    if (word)
        ligne(QString(), QStringLiteral("HONORAIRES :"), QString(), texteSomme(general));
    else
        ligne(QString(), QString(), QStringLiteral("HONORAIRES :"), texteSomme(general));
    return r;
}

void EcritImpHonoraire(const std::vector<LigneImpHonoraire>& lignes) {
    Database db(BasesPoste::ImpressionMolvex());
    // Emptying and refilling share one transaction so that a reader doesn't meet a half-written
    // note.
    db.inWriteTransaction([&] {
        // ImpHonoraire is the fee note print table of this workstation, refilled at each print.
        const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("ImpHonoraire")});
        db.execute(QStringLiteral("delete from ImpHonoraire"));
        // The numbering restarts at 0 for each note and is what DonneesNoteHonoraires sorts on, so
        // it must follow the order of the rows.
        long long n = 0;
        for (const LigneImpHonoraire& l : lignes) {
            // A row without a date leaves dateacte out of the insert instead of writing an empty
            // text into it.
            if (l.dateacte)
                db.execute(
                    QStringLiteral("insert into ImpHonoraire (NumLigne, dateacte, Libellé, NumDent, total, Valeur) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {n, *l.dateacte, l.libelle, l.numDent, l.total, l.valeur});
            else
                db.execute(QStringLiteral("insert into ImpHonoraire (NumLigne, Libellé, NumDent, total, Valeur) "
                                          "values (?, ?, ?, ?, ?)"),
                           {n, l.libelle, l.numDent, l.total, l.valeur});
            ++n;
        }
    });
}

TextesRapportHonoraires LitTextesRapportHonoraires(const NoteHonoraires& note, const LignesHonoraires& lignes,
                                                   const QString& codePraticien,
                                                   std::optional<common::NumeroPatient> patient, const QDate& jour) {
    using common::EchecEnTete;
    TextesRapportHonoraires t;
    const auto praticien = common::LitCodePraticien(codePraticien);
    // The letterhead from its first non-empty line; every later line adds a line feed and its text.
    for (const common::CelluleEnTete& l : common::LignesEnTete(praticien, 30, EchecEnTete::Arrete)) {
        // Absent cells count as empty. For the lines "", "Dr X", "" and "Rue Y" the result is "Dr
        // X", a blank line, then "Rue Y": leading blanks go, inner ones stay.
        const QString texte = l.value_or(QString());
        if (t.entete.isEmpty())
            t.entete = texte;
        else
            t.entete += QLatin1Char('\n') + texte;
    }
    // Null cells and empty ones are treated alike. The test keeps the practitioner's line from
    // being made of nothing but the separating spaces.
    const auto vide = [](const common::CellulesEnTete& c) {
        for (const auto& v : c)
            if (v && !v->isEmpty()) return false;
        return true;
    };
    QString nom;
    // This call also fills nom, which the period's sentence uses further down, so it has to come
    // first.
    t.patient = common::BlocPatientEnTete(patient, &nom);
    const common::CellulesEnTete p = common::PraticienEnTete(praticien, EchecEnTete::Arrete);
    if (!vide(p))
        t.praticien = p[0].value_or(QString()) + QStringLiteral("  ") + p[2].value_or(QString()) +
                      QStringLiteral("  ") + p[1].value_or(QString());
    t.lieuDate = QStringLiteral("A ") + common::VilleEnTete(EchecEnTete::Arrete).value_or(QString()) +
                 QStringLiteral(", le ") + jour.toString(QStringLiteral("dd/MM/yyyy"));
    t.titre = note.facture ? QStringLiteral("FACTURE") : QStringLiteral("NOTE D 'HONORAIRES");
    // The period asked for wins over the span of the marked acts: for a request from January to
    // March with acts marked in February alone, the report names January to March. The Word route
    // names the span of the acts.
    const QString debut = note.periode ? note.periode->debut : lignes.premiere;
    const QString fin = note.periode ? note.periode->fin : lignes.derniere;
    t.periode = QStringLiteral("Actes effectués du ") + InverseeVersDate(debut) + QStringLiteral(" au ") +
                InverseeVersDate(fin) + QStringLiteral(" sur ") + nom;
    t.commentaire = note.commentaire;
    t.detaillee = note.detaillee;
    return t;
}

// Lays the note out from texts already read, without opening a database. The rows themselves come
// separately from DonneesNoteHonoraires and meet this layout through the field names of the detail
// band.
ReportDefinition DefinitionNoteHonoraires(const TextesRapportHonoraires& t) {
    const auto police = [](const char* nom, double taille, bool gras) {
        FontSpec f;
        f.name = QString::fromUtf8(nom);
        f.size = taille;
        f.bold = gras;
        return f;
    };
    const FontSpec times12 = police("Times New Roman", 12, false);
    const FontSpec times12g = police("Times New Roman", 12, true);
    const FontSpec comic = police("Comic Sans MS", 11.25, false);
    const FontSpec comicG = police("Comic Sans MS", 11.25, true);
    // The texts of several lines run on, each line under the first; the empty lines that end the
    // letterhead (its unused rows) take no room.
    const auto plusieursLignes = [](ReportControl c) {
        while (c.text.endsWith(QLatin1Char('\n'))) c.text.chop(1);
        c.canGrow = true;
        return c;
    };
    ReportDefinition def;
    def.title = QStringLiteral("Impression de la Note d'Honoraire");
    // The blocks below are stacked to fit this height: the letterhead ends at 4530, the title
    // starts at 4535, and the period starts at 5669 and ends at 6239.
    def.reportHeader.height = 6240;
    const ReportControl entete = plusieursLignes(
        reportLabel(QStringLiteral("CoordonneePrat1"), t.entete, 0, 0, 4530, 4530, times12, Align::Center));
    const ReportControl patient =
        plusieursLignes(reportLabel(QStringLiteral("CoordonneePatient"), t.patient, 7937, 1134, 3405, 2265, times12));
    def.reportHeader.controls = {reportLabel(QStringLiteral("Label1"), t.titre, 2268, 4535, 6810, 570,
                                             police("Times New Roman", 21.75, true), Align::Center),
                                 entete, patient,
                                 reportLabel(QStringLiteral("Label2"), t.periode, 567, 5669, 10200, 570, times12g)};
    def.pageHeader.height = 255;
    // A note without detail has no tooth or act amount to head, so both captions become empty
    // while the band keeps its place.
    def.pageHeader.controls = {
        reportLabel(QStringLiteral("Label5"), t.detaillee ? QStringLiteral("N° Dent") : QString(), 5669, 0, 1134, 255,
                    comicG),
        reportLabel(QStringLiteral("Label6"), t.detaillee ? QStringLiteral("Montant") : QString(), 9071, 0, 1695, 255,
                    comicG, Align::Right)};
    def.detail.height = 262;
    // The second argument of each field must be the exact column name in ImpHonoraire, accent
    // included. The left edges 5669 and 9071 are those of the page header's captions, so a column
    // and its heading have to be moved together.
    def.detail.controls = {
        reportField(QStringLiteral("Text1"), QStringLiteral("Libellé"), 567, 0, 5102, 255, comic),
        reportField(QStringLiteral("Text2"), QStringLiteral("NumDent"), 5669, 0, 1125, 255, comic, Align::Center),
        reportField(QStringLiteral("Text3"), QStringLiteral("total"), 6803, 0, 2268, 255, comic, Align::Center),
        reportField(QStringLiteral("Text4"), QStringLiteral("Valeur"), 9071, 0, 1701, 255, comic, Align::Right)};
    def.pageFooter.height = 0;
    def.reportFooter.height = 4060;
    // The comment ends at 1389 when it keeps its base height, above the place and date at 1701 and
    // the practitioner at 2268.
    const ReportControl commentaire =
        plusieursLignes(reportLabel(QStringLiteral("Label4"), t.commentaire, 567, 255, 9638, 1134, times12g));
    def.reportFooter.controls = {
        reportLabel(QStringLiteral("Label27"), t.praticien, 2268, 2268, 6240, 300, times12g, Align::Center),
        reportLabel(QStringLiteral("Label3"), t.lieuDate, 3402, 1701, 3975, 285, times12g, Align::Center), commentaire};
    return def;
}

// Returns what the last EcritImpHonoraire left in the table, so it must run after it. The
// conversion by clng makes row 10 follow row 9 instead of row 1.
ReportData DonneesNoteHonoraires() {
    Database db(BasesPoste::ImpressionMolvex());
    return reportData(db, QStringLiteral("Select * from ImpHonoraire order by clng(NumLigne) asc"));
}

bool LitCommentaireNoteHonoraires(const QString& codePraticien) {
    Database db(Bases::PreferencesKORSA());
    const Variant v = db.scalar(
        QStringLiteral("select ValeurBoolean from LigneCommNoteHonnoraire where CodePraticien = ?"), {codePraticien});
    // A practitioner without a row, or with a null value, gets no history comment.
    return !v.isNull() && v.toBool();
}

// routeWord selects "Début", "Commentaire" and "FactureNote" by these exact names, so a renamed
// bookmark has to change here, there and in the type document together.
QStringList SignetsNoteHonoraires() {
    return {QStringLiteral("Entete"), QStringLiteral("Début"), QStringLiteral("FactureNote"),
            QStringLiteral("Commentaire")};
}

namespace {

// The word-processor route: the letterhead model, the staging, HonnoraireType.doc filled, then filed
// and printed, or saved in the Word folder and shown. Returns false when it did not go out (told).
bool routeWord(const NoteHonoraires& note, const LignesHonoraires& lignes, bool apercu) {
    // The guard and the Word object live outside the try, so both still exist when the catch
    // reports an error.
    HourglassGuard sablier;
    common::ApplicationWord word;
    try {
        // The type document first: one that lost a bookmark stops the note before anything is written.
        word.OuvreModele(EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\HonnoraireType.doc"),
                         SignetsNoteHonoraires());
        common::RemplitEnteteWord(word, QStringLiteral("\\Fichiers\\ModèleHonnoraire.doc"), 15);
        EcritImpHonoraire(lignes.lignes);
        common::EnregistreEnteteWord(word, QStringLiteral("\\Documents\\ModèleHonnoraire1.doc"));
        word.PlaceEnTete();
        word.SelectionneSignet(QStringLiteral("Début"));
        for (std::size_t i = 0; i < lignes.lignes.size(); ++i) {
            const LigneImpHonoraire& l = lignes.lignes[i];
            // Dereferencing dateacte relies on rows built for RouteHonoraires::Word. The total
            // field is not written, as it is empty on that route.
            for (const QString* cellule : {&*l.dateacte, &l.libelle, &l.numDent}) {
                word.Ecrit(*cellule);
                word.PasseCelluleSuivante();
            }
            word.Ecrit(l.valeur);
            // No move follows the last value: in Word, moving on from a table's last cell adds a
            // row, which would stand empty under the grand total.
            if (i + 1 < lignes.lignes.size()) word.PasseCelluleSuivante();
        }
        word.SelectionneSignet(QStringLiteral("Commentaire"));
        word.Ecrit(note.commentaire);
        word.SelectionneSignet(QStringLiteral("FactureNote"));
        word.Ecrit((note.facture ? QStringLiteral("FACTURE du ") : QStringLiteral("NOTE D'HONORAIRES du ")) +
                   InverseeVersDate(lignes.premiere) + QStringLiteral(" au ") + InverseeVersDate(lignes.derniere));
        // A preview goes to the common Word folder with the prefix "Facture"; a print goes to the
        // current patient's own folder with no prefix.
        const QString dossier =
            apercu ? EtatChemins.CheminProgramme + QStringLiteral("\\Word")
                   : common::CreeDossierDocument(QStringLiteral("FACTURE"), common::session().patient.numeroTexte());
        const QString chemin =
            common::CreeFichierDate(dossier, apercu ? QStringLiteral("Facture") : QString(), QStringLiteral(".doc"));
        // Saving comes before printing or showing, so the file already exists when ImprimeOuMontre
        // answers false.
        word.EnregistreSous(chemin);
        // The hourglass guard lasts until the function returns, so the pointer is reset by hand
        // before the user is shown the document.
        if (apercu) setScreenMousePointer(vbDefault);
        if (!word.ImprimeOuMontre(apercu)) {
            setScreenMousePointer(vbDefault);
            return false;
        }
        word.Quitte();
        return true;
    } catch (const DbError& e) {
        common::SignaleErreurDocument(e.description());
        return false;
    }
}

bool routeRapport(const NoteHonoraires& note, const LignesHonoraires& lignes, bool apercu) {
    // Declared outside the try because the preview and the print use them after it. The hourglass
    // lives inside, so the normal pointer is back before the preview or a message box appears.
    ReportDefinition def;
    ReportData donnees;
    try {
        HourglassGuard sablier;
        const common::Session& s = common::session();
        def = DefinitionNoteHonoraires(
            LitTextesRapportHonoraires(note, lignes, s.codePraticien, s.patient.numero(), services().now().date()));
        // The rows must be staged before DonneesNoteHonoraires reads them, otherwise the report
        // would show the previous note.
        EcritImpHonoraire(lignes.lignes);
        donnees = DonneesNoteHonoraires();
    } catch (const DbError& e) {
        services().msgBox(QStringLiteral("La note d'honoraires n'a pas été faite :\n") + e.description(),
                          vbOKOnly | vbCritical, TitreNoteHonoraires);
        return false;
    }
    if (apercu) {
        previewReport(def, donnees);
        return true;
    }
    QString erreur;
    // A failed print returns false, which makes ImprimeNoteHonoraires skip the history comment.
    if (!printReport(def, donnees, &erreur)) {
        services().msgBox(QStringLiteral("La note d'honoraires n'a pas été imprimée :\n") + erreur,
                          vbOKOnly | vbCritical, TitreNoteHonoraires);
        return false;
    }
    return true;
}

}  // namespace

bool ImprimeNoteHonoraires(const NoteHonoraires& note, bool apercu) {
    // The current patient as stored at the click: one deleted on another workstation is refused,
    // nothing staged, filed nor printed.
    if (!common::PatientOuvertLuOuMessage()) return false;
    if (aucunActeMarque(note)) {
        services().msgBox(QStringLiteral("Aucun acte n'est choisi : cliquez sur les actes à porter sur la note."),
                          vbOKOnly | vbExclamation, TitreNoteHonoraires);
        return false;
    }
    // The same route value builds the rows and picks the function that consumes them; the two uses
    // must not diverge.
    const RouteHonoraires route = common::EtatPraticien.PratWord ? RouteHonoraires::Word : RouteHonoraires::Rapport;
    QString erreur;
    const auto lignes = CalculeLignesHonoraires(note, route, services().now().date(), &erreur);
    if (!lignes) {
        services().msgBox(erreur, vbOKOnly | vbExclamation, TitreNoteHonoraires);
        return false;
    }
    const bool fait =
        route == RouteHonoraires::Word ? routeWord(note, *lignes, apercu) : routeRapport(note, *lignes, apercu);
    // A preview ends here even when it succeeds, as does a print that failed: the history records
    // notes that went out.
    if (!fait || apercu) return fait;
    const common::Session& s = common::session();
    try {
        // The preference is read inside the try as well, so a failure to read it gives the same
        // warning as a failure to write the comment.
        if (LitCommentaireNoteHonoraires(s.codePraticien)) {
            const QString jour = services().now().toString(QStringLiteral("dd/MM/yyyy"));
            EnregistreNouveauCommentaire(
                {jour, s.codePraticien, QString(), QStringLiteral("Impression Note Honoraires ")},
                common::NumeroPatientPourEcrire());
        }
    } catch (const DbError& e) {
        // The note is out: only the history comment failed.
        setScreenMousePointer(vbDefault);
        services().msgBox(QStringLiteral("La note d'honoraires est imprimée, mais le commentaire n'a pas été écrit "
                                         "dans l'historique :\n") +
                              e.description(),
                          vbOKOnly | vbExclamation, TitreNoteHonoraires);
    }
    // Still true when the comment failed, because the result tells whether the note was printed.
    return true;
}

}  // namespace acts
