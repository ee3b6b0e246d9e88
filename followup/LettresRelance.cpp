/*
 * Prints reminder letters to patients who owe money and the list of unpaid balances, each through
 * a Word document or a report, and manages the numbered level documents the Word letters start
 * from. On the Word route a patient passes through header data, header document, level letter,
 * printing, filed copy and finally EnregistreRelance, so his stored counter moves only after his
 * letter has printed. Both Word routes print through one replaceable hook kept in EtatDuSuivi.
 * CreeNiveauRelance puts the level documents where CheminNiveauRelance later finds them by number.
 */
#include "followup/LettresRelance.h"
#include "common/documents/ListeTableau.h"

#include "common/documents/EnTeteRelance.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"
#include "common/donnees/Bases.h"
#include "common/donnees/DossiersPatient.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "common/textes/Dates.h"
#include "followup/Etat.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/print/Report.h"
#include "platform/word/WordDocument.h"

#include <QLocale>
#include <cmath>

namespace followup {

namespace Bases = common::Bases;
using common::EtatChemins;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;
using platform::db::UnitOfWork;
using platform::word::docxName;
using platform::word::WordDocument;
namespace fs = platform::fs;
namespace pr = platform::print;

// The master header. PrepareEnTeteRelance opens it but saves the result under CheminEnTeteRelance,
// so the master keeps its empty table.
QString CheminModeleEnTeteRelance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleRelance.doc");
}
// Rewritten for each patient, so it holds only the latest one's values: a letter must take it in
// before the next patient's header is prepared.
QString CheminEnTeteRelance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleRelance1.doc");
}
// The blank letter CreeNiveauRelance copies for each new level.
QString CheminModeleLettreRelance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModeleLettreRelance.doc");
}
// Ends with a backslash because callers append the file name directly.
QString DossierNiveauxRelance() { return EtatChemins.CheminDonnees + QStringLiteral("\\Relances\\"); }

namespace {
// Level 3 gives "Relance3.doc". Paths are returned and stored with this ending, while the
// existence checks and copies go through docxName.
QString nomNiveau(long n) { return QStringLiteral("Relance") + QString::number(n) + QStringLiteral(".doc"); }
}  // namespace

// Looks in the shared folder first, then tries to bring over this workstation's copy. The result
// is the ".doc" form of the path even though the file checked is the docxName form.
QString CheminNiveauRelance(long n) {
    const QString partage = DossierNiveauxRelance() + nomNiveau(n);
    if (fs::fileExists(docxName(partage))) return partage;
    // A level made before the levels were shared: its workstation's copy becomes the shared one.
    const QString poste = EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\") + nomNiveau(n);
    // The chain stops at the first step that fails, and the folder is made before the copy that
    // needs it. The shared path is returned only once the copy has succeeded; otherwise the result
    // is empty, which ImprimeRelancesWord reports as a missing level.
    if (fs::fileExists(docxName(poste)) && fs::makeFolder(DossierNiveauxRelance()) &&
        fs::copyFile(docxName(poste), docxName(partage), false))
        return partage;
    return QString();
}

// Works on the master header and equally on a level letter that has its own header table. The
// addressee's bookmarks are checked before anything is written, and his lines are composed last,
// once the values are in the cells.
bool RemplitEnTeteRelance(WordDocument& doc, const QStringList& valeurs, QString* erreur) {
    if (!common::VerifieDestinataire(doc, erreur)) return false;
    // The values fill consecutive cells from the bookmark, so their order must match the order of
    // the table's cells.
    if (!doc.selectBookmark(QStringLiteral("Début")) || !common::EcritLignesTableau(doc, {valeurs})) {
        // The pointer is optional here, unlike in imprime, so it is tested before use.
        if (erreur) *erreur = doc.error();
        return false;
    }
    return common::ComposeDestinataire(doc, erreur);
}

// Opening, filling and saving each run only if the step before succeeded, so a failed fill does
// not replace the header document saved earlier.
bool PrepareEnTeteRelance(const QStringList& valeurs, QString* erreur) {
    WordDocument modele;
    if (!common::OuvreEnTeteVerifie(modele, CheminModeleEnTeteRelance(), erreur) ||
        !RemplitEnTeteRelance(modele, valeurs, erreur))
        return false;
    if (!modele.saveAs(CheminEnTeteRelance())) {
        if (erreur) *erreur = modele.error();
        return false;
    }
    return true;
}

// The position in this list is a code: ImprimeRelancesWord reads 0 as "insert the header document"
// and anything else as "fill the table in place". Reordering the entries would swap the two
// treatments.
std::vector<QStringList> FormesLettreRelance() { return {{QStringLiteral("Entete")}, {QStringLiteral("Début")}}; }

// Quoted in the message for a missing level, so it has to follow the wording of the menu.
QString MenuNiveauxRelance() { return QStringLiteral("Divers > Gestion Lettres de Relance"); }

// ---------------------------------------------------------------------------------------------
// Reminder letters

namespace {
// Returns a reference so that DefinitImpressionLettres can assign through it; the same holds for
// the check below.
ImprimeLettre& imprimeLettre() { return EtatDuSuivi.ImpressionLettres; }
std::function<QString()>& verifieImpression() { return EtatDuSuivi.VerificationImpressionLettres; }
// A hook that is set replaces the printing entirely. The error pointer is written without a test,
// so callers must pass a real one.
bool imprime(WordDocument& doc, QString* erreur) {
    if (imprimeLettre()) return imprimeLettre()(doc, erreur);
    if (doc.printOut()) return true;
    *erreur = doc.error();
    return false;
}
// Returns the reason printing is impossible, or an empty string. A check that was supplied decides
// alone; a print hook without a check counts as able to print; only the default route depends on
// PDF conversion being available.
QString impressionPossible() {
    if (verifieImpression()) return verifieImpression()();
    if (imprimeLettre()) return QString();
    if (!WordDocument::canConvertToPdf())
        return QStringLiteral(
            "Aucune suite bureautique n'est installée sur ce poste : les lettres de relance ne "
            "peuvent pas être imprimées. Aucune relance n'a été enregistrée.");
    return QString();
}
}  // namespace

// Both hooks are replaced together. Leaving out the second clears any earlier check, and an empty
// first one brings back the document's own printing.
void DefinitImpressionLettres(ImprimeLettre imprimeF, std::function<QString()> verifie) {
    imprimeLettre() = std::move(imprimeF);
    verifieImpression() = std::move(verifie);
}

// Counts one more reminder for the patient and returns its number: a stored 2 becomes 3, and a
// patient without a row starts at 1. The counter and the optional comment belong to one unit, so a
// DbError before the commit leaves neither of them written.
long EnregistreRelance(common::NumeroPatient numPatient, long codePrat, const QString& codePratTexte,
                       const QDateTime& maintenant) {
    // Stays false for a practitioner without a row; if he has several, one true value is enough.
    bool option = false;
    {
        Database p(Bases::PreferencesKORSA());
        p.forEachRow(QStringLiteral("select ValeurBoolean from ImpressionLigneCommentaire2 where CodePraticien = ?"),
                     {codePratTexte}, [&](const Row& r) { option = option || r.value(0).toBool(); });
    }
    // The patient's presence is required before the first write, so no reminder is created for one
    // who has been deleted.
    common::UnitePatient u({Bases::RelancesKorsa(), Bases::Commentaires()}, numPatient);
    u.exigePresent();
    Database& rel = u.base(Bases::RelancesKorsa());
    const Variant patient(numPatient.valeur());
    // One converted date serves both the reminder and the comment, so the two always agree.
    const QString jour = common::DateVersInversee(maintenant.date().toString(QStringLiteral("dd/MM/yyyy")));
    // Should a patient have several rows, the lowest rowid is taken, and the update below touches
    // that row alone.
    const Variant rowid =
        rel.scalar(QStringLiteral("select rowid from Relances where clng(NumPatient) = ? order by rowid"), {patient});
    // The reminder counter, read and increased in the one transaction.
    const platform::db::WriteWithoutComparison sansComparaisonCompteurRelance(
        platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relances")});
    long n = 1;
    if (rowid.isNull()) {
        rel.execute(QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, 1, ?)"),
                    {patient, jour});
    } else {
        // The number comes from the stored row, not from the caller, so an increase made elsewhere
        // in the meantime is not lost.
        n = long(rel.scalar(QStringLiteral("select NumRelance from Relances where rowid = ?"), {rowid}).toLong()) + 1;
        rel.execute(
            QStringLiteral("update Relances set NumRelance = ?, DateRelance = ?, NumPatient = ? where rowid = ?"),
            {Variant(static_cast<long long>(n)), jour, patient, rowid});
    }
    // The comment carries the number just computed, which is why it is written after the counter.
    if (option)
        u.base(Bases::Commentaires())
            .execute(QStringLiteral("insert into Commentaires (DateCommentaire, Heure, Libellé, NumDent, NumPatient, "
                                    "NumPraticien) values (?, ?, ?, '', ?, ?)"),
                     {jour, maintenant.time().toString(QStringLiteral("hhmmss")),
                      QStringLiteral("Création Relance n°") + QString::number(n), patient,
                      Variant(static_cast<long long>(codePrat))});
    u.commit();
    return n;
}

// Problems come at two scales. What would affect every patient sets echecGeneral and returns,
// keeping the reminders already listed in faites; what concerns one patient adds a message and
// moves on to the next. All letters of a run share the same date and time.
IssueRelances ImprimeRelancesWord(const std::vector<PatientARelancer>& patients, long codePrat,
                                  const QString& codePratTexte, const QDateTime& maintenant) {
    IssueRelances issue;
    if (patients.empty()) return issue;
    // Checked before the loop, so that a workstation unable to print prepares no header and opens
    // no letter.
    if (const QString e = impressionPossible(); !e.isEmpty()) {
        issue.echecGeneral = e;
        return issue;
    }
    for (const PatientARelancer& p : patients) {
        common::EnTeteRelance entete;
        try {
            // The values are read again for each patient, and they supply both the letter's cells
            // and the name used in the messages.
            entete = common::LitEnTeteRelance(codePrat, p.numero, maintenant.date());
        } catch (const DbError& e) {
            issue.echecGeneral = QStringLiteral("L'en-tête des relances n'a pas pu être lu : ") + e.description();
            return issue;
        }
        // The header document is the same for every patient: a failure there stops the run.
        if (QString pourquoi; !PrepareEnTeteRelance(entete.cellules, &pourquoi)) {
            issue.echecGeneral = QStringLiteral("L'en-tête des lettres de relance n'a pas pu être préparé : ") + pourquoi;
            return issue;
        }
        const QString qui = QStringLiteral("Patient : ") + entete.nom + QLatin1Char(' ') + entete.prenom;
        // The level follows the stored count (cell 29), which a payment may have reset behind the grid.
        const long niveauRelance = entete.cellules.value(28).toLong() + 1;
        // Index 28 is the 29th value. A stored count of 1 gives level 2 and so "Relance2.doc"; an
        // empty or absent cell converts to 0 and gives level 1.
        const QString niveau = CheminNiveauRelance(niveauRelance);
        if (niveau.isEmpty()) {
            issue.messages << qui + QStringLiteral(" ne peut pas être relancé car le fichier relance n° ") +
                                  QString::number(niveauRelance) + QStringLiteral(" n'existe pas !\nCréez-le par ") +
                                  MenuNiveauxRelance() + QLatin1Char('.');
            continue;
        }
        // For failures that leave the reminder unrecorded, which its last sentence tells the user.
        // The name is captured by reference, so it serves this patient only.
        auto echec = [&](const QString& pourquoi) {
            issue.messages << qui + QStringLiteral(" n'a pas été relancé : ") + pourquoi +
                                  QStringLiteral("\nSa relance n'a pas été enregistrée.");
        };
        WordDocument lettre;
        if (!lettre.open(niveau)) {
            echec(lettre.error());
            continue;
        }
        // The header shows at the level letter's "Entete"; a level letter that carries the header's own
        // table has it filled in place; one with neither is refused.
        QString refus;
        const auto forme = common::FormeModele(lettre, FormesLettreRelance(), &refus);
        if (!forme) {
            echec(refus);
            continue;
        }
        // Shape 0 takes in the header document saved for this patient a few steps above; the other
        // shape writes the same values into the letter's own table. The reason for a failure sits
        // in a different place for each: in the document for the insertion, in refus for the
        // filling.
        if (*forme == 0 ? !lettre.insertDocumentAt(QStringLiteral("Entete"), CheminEnTeteRelance())
                        : !RemplitEnTeteRelance(lettre, entete.cellules, &refus)) {
            echec(*forme == 0 ? lettre.error() : refus);
            continue;
        }
        QString dossier;
        try {
            // The folder is obtained before printing, so a failure here stops the patient while no
            // letter has gone out yet.
            dossier = common::CreeDossierDocument(QStringLiteral("RELANCE"), p.numero.texte());
        } catch (const DbError& e) {
            echec(e.description());
            continue;
        }
        // Printed first, filed once printed: a letter never sent leaves no copy behind, and the user is
        // never sent to one.
        QString erreur;
        if (!imprime(lettre, &erreur)) {
            issue.messages << qui + QStringLiteral(" : la lettre de relance n'a pas été imprimée ; rien n'a été "
                                                   "enregistré (ni copie, ni relance).\n") +
                                  erreur;
            continue;
        }
        QString pourquoi;
        // At level 2 the file name starts with "Num2_". A copy that cannot be filed only adds a
        // message: the letter is already printed, so the reminder is still recorded below.
        const QString copie = common::EnregistreDocumentDate(
            lettre, dossier, QStringLiteral("Num") + QString::number(niveauRelance) + QLatin1Char('_'), &pourquoi);
        lettre.close();
        if (copie.isEmpty())
            issue.messages << qui + QStringLiteral(" : la lettre est imprimée mais sa copie n'a pas pu être "
                                                   "enregistrée dans son dossier : ") +
                                  pourquoi;
        try {
            // EnregistreRelance runs before the entry is added, so if it throws, faites gains
            // nothing and the patient appears only in the messages.
            issue.faites.push_back({p.ligne, true, EnregistreRelance(p.numero, codePrat, codePratTexte, maintenant)});
        } catch (const DbError& e) {
            echec(QStringLiteral("la lettre est imprimée mais la relance n'a pas pu être enregistrée : ") +
                  e.description());
        }
    }
    return issue;
}

// ---------------------------------------------------------------------------------------------
// Reminder letters through the report

std::vector<LettreEtat> PrepareLettresEtat(const std::vector<LigneMarquee>& lignes, long codePrat,
                                           const QString& texteRelance, const QDate& jour) {
    const Variant prat(static_cast<long long>(codePrat));
    // The practitioner's heading is read once for all the letters. Blank lines at the start are
    // dropped because the text is still empty, while later ones are kept: "", "A", "", "B" gives
    // "A", a blank line, then "B".
    QString entete;
    {
        Database db(Bases::ParamImpression());
        db.forEachRow(QStringLiteral("select LgPerso from Parametres where clng(codeprat) = ? order by NumLigne asc"),
                      {prat}, [&](const Row& r) {
                          if (entete.isEmpty())
                              entete = r.text(0);
                          else
                              entete += QLatin1Char('\n') + r.text(0);
                      });
    }
    QString praticien, ville;
    {
        Database db(Bases::Param());
        // Only the first matching row is used; with no match the name stays empty.
        bool vu = false;
        db.forEachRow(QStringLiteral("select Titre, Prenom, Nom from Praticien where clng(codeprat) = ?"), {prat},
                      [&](const Row& r) {
                          if (vu) return;
                          vu = true;
                          praticien = r.text(0) + QStringLiteral("  ") + r.text(1) + QStringLiteral("  ") + r.text(2);
                      });
        ville = db.scalar(QStringLiteral("select Ville from Cabinet")).toText();
    }
    // One letter is produced per marked line, in the same order, so positions in the result match
    // positions in lignes.
    std::vector<LettreEtat> v;
    Database db(Bases::Patient());
    for (const LigneMarquee& l : lignes) {
        LettreEtat e;
        e.entete = entete;
        bool vu = false;
        // The balance is the one stored now, read with the address: a payment made since the list was
        // drawn is taken into account.
        double solde = 0;
        db.forEachRow(QStringLiteral("select Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville, MontantHis "
                                     "from TabPat where clng(Cptid) = ?"),
                      {Variant(static_cast<long long>(l.numero))}, [&](const Row& r) {
                          if (vu) return;
                          vu = true;
                          // Four lines: title and names, the two address lines, then postal code
                          // and town. An empty second address line still takes up its line.
                          e.patient = r.text(0) + QStringLiteral("  ") + r.text(1) + QStringLiteral("  ") + r.text(2) +
                                      QLatin1Char('\n') + r.text(3) + QLatin1Char('\n') + r.text(4) +
                                      QLatin1Char('\n') + r.text(5) + QStringLiteral("  ") + r.text(6);
                          // The sign is dropped, so a balance of -45.5 shows as 45,5. A value that
                          // does not convert to a number counts as 0.
                          solde = std::fabs(r.value(7).tryDouble().value_or(0));
                      });
        e.lieuDate =
            QStringLiteral("A ") + ville + QStringLiteral(", le ") + jour.toString(QStringLiteral("dd/MM/yyyy"));
        // The 'g' format with 15 digits writes no trailing zeros: 120 stays "120" and 45.5 becomes
        // "45,5", unlike the two fixed decimals of TotalListe.
        e.solde = QStringLiteral("Solde restant dû à ce jour :  ") +
                  QLocale(QLocale::French, QLocale::France).toString(solde, 'g', 15) + QStringLiteral(" €");
        e.praticien = praticien;
        e.texte = texteRelance;
        v.push_back(e);
    }
    return v;
}

// Each letter is a report of its own. The first failure ends the loop, and the letters sent before
// it stay printed; an empty list succeeds without printing.
bool ImprimeLettresEtat(const std::vector<LettreEtat>& lettres, QString* erreur) {
    for (const LettreEtat& l : lettres) {
        pr::ReportDefinition def;
        def.title = QStringLiteral("Impression des Impayés");
        pr::FontSpec normal;
        normal.name = QStringLiteral("Arial");
        normal.size = 11;
        pr::ReportControl c;
        def.reportHeader.height = 5200;
        // These texts may run over several lines, so their labels are allowed to grow beyond the
        // initial height of 300.
        c = pr::reportLabel(QStringLiteral("CoordonneePrat1"), l.entete, 400, 200, 5000, 300, normal);
        c.canGrow = true;
        def.reportHeader.controls.push_back(c);
        c = pr::reportLabel(QStringLiteral("CoordonneePatient"), l.patient, 5600, 2200, 5000, 300, normal);
        c.canGrow = true;
        def.reportHeader.controls.push_back(c);
        def.reportHeader.controls.push_back(
            pr::reportLabel(QStringLiteral("LieuDate"), l.lieuDate, 5600, 4200, 5000, 300, normal));
        def.reportFooter.height = 3000;
        pr::FontSpec gras = normal;
        gras.bold = true;
        def.reportFooter.controls.push_back(pr::reportLabel(QStringLiteral("Solde"), l.solde, 400, 0, 8000, 300, gras));
        c = pr::reportLabel(QStringLiteral("Texte"), l.texte, 400, 600, 10000, 300, normal);
        c.canGrow = true;
        def.reportFooter.controls.push_back(c);
        def.reportFooter.controls.push_back(
            pr::reportLabel(QStringLiteral("Praticien"), l.praticien, 5600, 2200, 5000, 300, normal));
        // The data is empty on purpose: the whole letter is made of fixed labels in the report's
        // header and footer, with no detail rows.
        if (!pr::printReport(def, pr::ReportData{}, erreur)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The list

QString TotalListe(const std::vector<LigneListe>& lignes) {
    // Adds up absolute balances, so -12.5 and 30 give "42,50". It stops at the first line without
    // a patient number, the same line at which ImprimeListeEtat stops.
    double total = 0;
    for (const LigneListe& l : lignes) {
        if (l.numero.isEmpty()) break;
        total += std::fabs(Variant(l.solde).toDouble());
    }
    // The French locale groups thousands with a narrow or a plain no-break space. Both are
    // removed, so 1234.5 reads "1234,50".
    return QLocale(QLocale::French, QLocale::France).toString(total, 'f', 2).remove(QChar(0x202F)).remove(QChar(0xA0));
}

// The lines are first written to the staging table, then read back as the report's data. An empty
// list still prints, with its headings and a total of "0,00".
bool ImprimeListeEtat(const std::vector<LigneListe>& lignes, const QString& caisse, QString* erreur) {
    // The workstation's own staging table: two workstations print their own lists at once.
    Database db(common::BasesPoste::ImpressionMolvex());
    bool complet = true;
    db.inWriteTransaction([&] {
        // The listing print table of this workstation, refilled at each print.
        const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("ImprimeListingImp")});
        // Emptying and refilling share one transaction, so the table never keeps a mixture of the
        // previous list and this one.
        db.execute(QStringLiteral("delete from ImprimeListingImp"));
        std::vector<platform::db::Params> rangs;
        for (const LigneListe& l : lignes) {
            if (l.numero.isEmpty()) {
                complet = false;
                break;
            }
            // The values follow the column order of the insert below; surname and first name are
            // joined into the single NomP column.
            rangs.push_back({l.numero, QStringLiteral("  ") + l.nom + QStringLiteral("  ") + l.prenom, l.solde,
                             l.numRelance, l.derVisite});
        }
        // With no lines there is nothing to insert, and the table simply stays empty.
        if (!rangs.empty())
            db.executeMany(QStringLiteral("insert into ImprimeListingImp (NumPatient, NomP, Solde, NumRelance, "
                                          "DateDerVisite) values (?, ?, ?, ?, ?)"),
                           rangs);
    });
    if (!complet) return true;  // a row without a patient: nothing printed, as the list always did
    // The rows are loaded while the base is open; the printing further down works from this data
    // after the close.
    pr::ReportData data = pr::reportData(db, QStringLiteral("Select * from ImprimeListingImp"));
    db.close();

    pr::ReportDefinition def;
    def.title = QStringLiteral("Listing des Impayés");
    pr::FontSpec titre;
    titre.name = QStringLiteral("Arial");
    titre.size = 14;
    titre.bold = true;
    pr::FontSpec normal;
    normal.name = QStringLiteral("Arial");
    normal.size = 10;
    pr::FontSpec gras = normal;
    gras.bold = true;
    def.reportHeader.height = 1000;
    def.reportHeader.controls = {
        pr::reportLabel(QStringLiteral("Titre"), QStringLiteral("LISTING DES IMPAYES"), 0, 0, 10800, 400, titre,
                        pr::Align::Center),
        pr::reportLabel(QStringLiteral("Mutuelle"),
                        caisse.isEmpty() ? QString() : QStringLiteral("CONCERNANT LA MUTUELLE : ") + caisse, 0, 500,
                        10800, 300, normal, pr::Align::Center)};
    // Each column starts where the previous one ends, and the last reaches 8600 + 2200 = 10800,
    // the width used by the titles and the horizontal line. Changing one width means moving every
    // later start.
    const double x[5] = {0, 1400, 5400, 7000, 8600};
    const double w[5] = {1400, 4000, 1600, 1600, 2200};
    const char* titres[5] = {"N° Patient", "Patient", "Solde", "N° Relance", "Der. Visite"};
    // Matched with the headings by position; each name must be a column of the staging table.
    const char* champs[5] = {"NumPatient", "NomP", "Solde", "NumRelance", "DateDerVisite"};
    def.pageHeader.height = 400;
    def.detail.height = 300;
    // Text is set in by 60 on both sides, so column 0 writes from 60 to 1340. Each pass draws the
    // column's left edge only; the line V5 added after the loop closes the right side.
    for (int i = 0; i < 5; ++i) {
        def.pageHeader.controls.push_back(pr::reportLabel(QStringLiteral("T%1").arg(i), QString::fromUtf8(titres[i]),
                                                          x[i] + 60, 40, w[i] - 120, 300, gras));
        def.detail.controls.push_back(pr::reportField(QStringLiteral("F%1").arg(i), QString::fromUtf8(champs[i]),
                                                      x[i] + 60, 20, w[i] - 120, 260, normal));
        def.detail.controls.push_back(pr::reportLine(QStringLiteral("V%1").arg(i), x[i], 0, 0, 300));
    }
    def.pageHeader.controls.push_back(pr::reportLine(QStringLiteral("H1"), 0, 380, 10800, 0));
    def.detail.controls.push_back(pr::reportLine(QStringLiteral("V5"), 10800, 0, 0, 300));
    def.reportFooter.height = 600;
    // The total is computed from the lines themselves. Every one of them has a patient number by
    // this point, so it covers exactly the rows printed.
    def.reportFooter.controls.push_back(
        pr::reportLabel(QStringLiteral("Total"),
                        QStringLiteral("TOTAL DES IMPAYES : ") + TotalListe(lignes) + QStringLiteral(" Euros."), 0, 200,
                        10800, 300, gras, pr::Align::Right));
    return pr::printReport(def, data, erreur);
}

// Fills the template's table, then its two single bookmarks, prints, and files a copy last. The
// total is the caller's text, not recomputed here, and erreur must not be null.
bool ImprimeListeWord(const std::vector<LigneListe>& lignes, const QString& praticien, const QString& total,
                      QString* erreur, QString* chemin) {
    WordDocument doc;
    auto echec = [&] {
        *erreur = doc.error();
        return false;
    };
    if (!doc.open(EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\LISTINGIMPAYE.doc"))) return echec();
    if (!doc.selectBookmark(QStringLiteral("Début"))) return echec();
    bool premier = true;
    for (const LigneListe& l : lignes) {
        for (const QString& t : {l.numero, l.nom, l.prenom, l.solde, l.numRelance, l.dateRelance, l.derVisite}) {
            // The move comes before each text except the first, so two lines make 14 texts and 13
            // moves, and the cursor ends in the last filled cell. The seven values per line must
            // match the columns of the template's table.
            if (!premier && !doc.moveRightCell()) return echec();
            premier = false;
            if (!doc.typeText(t)) return echec();
        }
    }
    if (!doc.selectBookmark(QStringLiteral("NumPrat2")) || !doc.typeText(praticien)) return echec();
    if (!doc.selectBookmark(QStringLiteral("TotActe")) || !doc.typeText(total)) return echec();
    QString e;
    if (!imprime(doc, &e)) {
        *erreur = e;
        return false;
    }
    // Filing follows printing, so a false result from here on means the list was printed but no
    // copy was kept.
    const QString nom = common::EnregistreDocumentDate(doc, EtatChemins.CheminProgramme + QStringLiteral("\\Word"),
                                                       QStringLiteral("ListingIMP"), erreur);
    if (nom.isEmpty()) return false;
    if (chemin) *chemin = nom;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Levels

NiveauxRelance LitNiveauxRelance() {
    NiveauxRelance n;
    Database db(Bases::RelancesWord());
    const Variant max = db.scalar(QStringLiteral("select Max(NumRelance) as NumR from Relance"));
    // Levels 1, 2 and 4 give 5, and an empty table gives 1. This is a forecast for display:
    // CreeNiveauRelance takes its number from the row it inserts.
    n.prochain = max.isNull() ? 1 : long(max.toLong()) + 1;
    db.forEachRow(QStringLiteral("select NumRelance from Relance"), {}, [&](const Row& r) { n.liste << r.text(0); });
    return n;
}

// Row, path and document are made in one transaction, and the number returned is the one
// CheminNiveauRelance expects.
long CreeNiveauRelance() {
    Database db(Bases::RelancesWord());
    return db.inWriteTransaction([&] {
        // The path contains the level number, which is known only once the row exists, so the row
        // starts with an empty path.
        db.execute(QStringLiteral("insert into Relance (CheminRelance) values ('')"));
        // Read directly after the insert, before another one could change it. The same value
        // selects the row by NumRelance in the update below.
        const long n = long(db.lastInsertRowId());
        const QString chemin = DossierNiveauxRelance() + nomNiveau(n);
        // The letter path of the new reminder level, written in the transaction that creates it.
        const platform::db::WriteWithoutComparison sansComparaisonNiveauCree(
            platform::db::NoComparisonNeeded::ReadInTheWrite, {QStringLiteral("Relance")});
        db.execute(QStringLiteral("update Relance set CheminRelance = ? where NumRelance = ?"),
                   {chemin, Variant(static_cast<long long>(n))});
        // The copy comes last, inside the transaction: if the folder or the document cannot be
        // made, the exception cancels the row, and no level is listed without its letter.
        if (!fs::makeFolder(DossierNiveauxRelance()) ||
            !fs::copyFile(docxName(CheminModeleLettreRelance()), docxName(chemin), true))
            throw DbError(75,
                          QStringLiteral("Le document de la relance n° %1 n'a pas pu être créé à partir de « %2 ».")
                              .arg(n)
                              .arg(CheminModeleLettreRelance()),
                          QStringLiteral("CreeNiveauRelance"));
        return n;
    });
}

}  // namespace followup
