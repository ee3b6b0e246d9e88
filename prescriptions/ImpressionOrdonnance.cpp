/*
 * Stages prescription lines in a workstation table, then turns that table into a printed or
 * displayed document by one of two routes, word processor or report. Both routes read the lines
 * back from the table, not from the request, so staging must have succeeded before either starts.
 * The word route signals failures with private exception types that one set of handlers turns into
 * messages, while the report route tests return values. By the time a route returns false the user
 * has been told, so the caller just stops. The history comment comes last, after a successful
 * print.
 */
#include "prescriptions/ImpressionOrdonnance.h"

#include "common/documents/EnTeteDocument.h"
#include "common/documents/ModeleEnTete.h"
#include "common/documents/NomsDates.h"
#include "common/documents/SignetsModele.h"
#include "common/donnees/Bases.h"
#include "common/donnees/DossiersPatient.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "common/programme/PatientOuvert.h"
#include "platform/db/Database.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

namespace prescriptions {

namespace BasesPoste = common::BasesPoste;
using common::EtatChemins;
using common::EtatPraticien;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Row;
using platform::word::WordDocument;
using namespace platform::print;
using namespace platform::ui;

namespace {

// A failure of the word route, with its description.
struct EchecWord {
    QString description;
};

// A print or a display that could not be made: the document layer has already told why (no printer,
// no office suite, no program to show it), in one message.
struct EchecDejaSignale {};

// Turns a false result into an exception, so that a long run of document steps stops at the first
// one that fails. The error text is read from the document the failed call was made on, so pass
// that same document.
void verifie(bool ok, const WordDocument& doc) {
    if (!ok) throw EchecWord{doc.error()};
}

// Files the document under a new dated name of the folder.
void enregistreDate(WordDocument& doc, const QString& dossier, const QString& prefixe) {
    QString erreur;
    // An empty result is the failure signal here; the reason then comes from erreur.
    if (common::EnregistreDocumentDate(doc, dossier, prefixe, &erreur).isEmpty()) throw EchecWord{erreur};
}

// Used for showing and printing in place of verifie: its exception carries no text, and the
// handler in routeWord stays silent, so the user does not get a second message.
void verifieSortie(bool ok) {
    if (!ok) throw EchecDejaSignale{};
}

void afficheEchecWord(const QString& description) {
    // The pointer is reset before the boxes open, since callers can arrive here while the
    // hourglass is still on.
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"),
                      vbOKOnly | vbCritical, QString());
    services().msgBox(description, vbOKOnly | vbCritical, QStringLiteral("Description de l'erreur"));
}

void afficheEchecRapport(const QString& description) {
    setScreenMousePointer(vbDefault);
    services().msgBox(QStringLiteral("L'ordonnance n'a pas été imprimée :\n") + description, vbOKOnly | vbCritical,
                      QStringLiteral("Impression d'une Ordonnance"));
}

// Fills the template and saves the values document.
void remplitValeurs(std::optional<common::NumeroPatient> numPatient, long long praticien) {
    // The cells are computed before the template is opened, so a database error leaves this
    // function with no document open.
    const auto cellules = CellulesModeleOrdonnance(numPatient, praticien);
    WordDocument modele;
    QString refus;
    if (!common::OuvreFormeModele(modele, CheminModeleOrdonnance(), {{QStringLiteral("Début")}}, &refus))
        throw EchecWord{refus};
    verifie(modele.selectBookmark(QStringLiteral("Début")), modele);
    for (const auto& c : cellules) {
        if (c) verifie(modele.typeText(*c), modele);
        verifie(modele.moveRightCell(), modele);
    }
    platform::fs::makeFolder(EtatChemins.CheminProgramme + QStringLiteral("\\Documents"));
    // Saved and then closed, because reporteValeurs opens this file again from disk under the same
    // path.
    verifie(modele.saveAs(CheminValeursOrdonnance()), modele);
    modele.close();
}

// The layout (checked as it was opened) receives the values document's 55 cells in its bookmarks of the
// same names.
void reporteValeurs(WordDocument& miseEnPage) {
    WordDocument valeurs;
    verifie(valeurs.open(CheminValeursOrdonnance()), valeurs);
    verifie(valeurs.selectBookmark(QStringLiteral("Début")), valeurs);
    const QStringList& noms = NomsCellulesOrdonnance();
    // Values and bookmarks are paired by position alone: the cell reached at step i goes to
    // noms[i]. The order of NomsCellulesOrdonnance must therefore match the order in which
    // CellulesModeleOrdonnance builds the cells.
    for (int i = 0; i < noms.size(); ++i) {
        // The bookmark already stands on the first cell, so the move comes before each read except
        // the first.
        if (i > 0) verifie(valeurs.moveRightCell(), valeurs);
        verifie(miseEnPage.selectBookmark(noms[i]), miseEnPage);
        verifie(miseEnPage.typeText(valeurs.selectionText()), miseEnPage);
    }
    valeurs.close();
}

// Runs the whole word route and returns false once a failure has been told. Database errors raised
// while the values are read end in the same pair of messages as document errors.
bool routeWord(const DemandeImpressionOrdonnance& d, std::optional<common::NumeroPatient> numPatient,
               long long praticien) {
    HourglassGuard sablier;
    try {
        // The layout first: one that lost a bookmark the print writes through is refused before anything
        // is written.
        WordDocument doc;
        QString refus;
        if (!common::OuvreFormeModele(doc, CheminMiseEnPageOrdonnance(),
                                      {SignetsMiseEnPageOrdonnance()},
                                      &refus))
            throw EchecWord{refus};
        remplitValeurs(numPatient, praticien);
        QString dossier;
        // The patient's folder is used for a real print only; a preview asked with dossierPatient
        // still goes to the Word folder. Without a current patient the folder is requested for
        // "0".
        if (d.dossierPatient && !d.apercu) {
            try {
                dossier = common::CreeDossierDocument(QStringLiteral("ORDONNANCE"),
                                                      numPatient ? numPatient->texte() : QStringLiteral("0"));
            } catch (const DbError& e) {
                throw EchecWord{e.description()};
            }
        } else {
            dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Word\\");
            platform::fs::makeFolder(dossier);
        }
        // Same condition as the folder choice above: the prefix is empty in the patient's folder
        // and "Ordo" in the shared Word folder. Change the two together.
        const QString prefixe = d.dossierPatient && !d.apercu ? QString() : QStringLiteral("Ordo");
        reporteValeurs(doc);
        // The document is saved before it is shown or printed, so a preview leaves a file too, and
        // a print that fails does not remove the one just saved.
        enregistreDate(doc, dossier, prefixe);
        if (d.apercu) {
            setScreenMousePointer(vbDefault);
            verifieSortie(doc.show());
            // The preview returns without closing the document and before the duplicate is
            // considered.
            return true;
        }
        verifieSortie(doc.printOut());
        // Automatique needs no question. For Demande the question comes after the first copy has
        // been sent, and Aucune leaves this false.
        bool double_ = d.regle == RegleDouble::Automatique;
        if (d.regle == RegleDouble::Demande)
            double_ = services().msgBox(QStringLiteral("Voulez vous imprimez l'ordonnance en double?"), vbYesNo,
                                        QStringLiteral("Message")) == vbYes;
        if (double_) {
            // A layout without the duplicate's mark gives two copies alike: the mark is the layout's choice.
            if (doc.bookmarkExists(QStringLiteral("Duplicata"))) {
                verifie(doc.selectBookmark(QStringLiteral("Duplicata")), doc);
                verifie(doc.typeText(QStringLiteral("DUPLICATA")), doc);
            }
            // The document is saved a second time, even when the layout has no mark to write, so
            // two printed copies mean two files.
            enregistreDate(doc, dossier, prefixe);
            verifieSortie(doc.printOut());
        }
        doc.close();
        return true;
    } catch (const EchecDejaSignale&) {
        // The message was given where the failure occurred; only the pointer is left to restore.
        setScreenMousePointer(vbDefault);
        return false;
    } catch (const EchecWord& e) {
        afficheEchecWord(e.description);
        return false;
    } catch (const DbError& e) {
        afficheEchecWord(e.description());
        return false;
    }
}

bool routeRapport(const DemandeImpressionOrdonnance& d, std::optional<common::NumeroPatient> numPatient,
                  long long praticien) {
    ReportDefinition def;
    ReportData donnees;
    {
        // The block limits the hourglass to the reading of data, so it is gone before the preview
        // or the printing starts.
        HourglassGuard sablier;
        // An absent patient is passed as number 0.
        def = DefinitionImpressionOrdonnance(LitEnTeteOrdonnance(common::NumeroOu(numPatient, 0), praticien));
        // Read once and used for both copies, so the duplicate carries the same rows as the first.
        donnees = DonneesImpressionOrdonnance();
    }
    if (d.apercu) {
        previewReport(def, donnees);
        return true;
    }
    QString erreur;
    if (!printReport(def, donnees, &erreur)) {
        afficheEchecRapport(erreur);
        return false;
    }
    // The report route's duplicate is a second, unmarked copy, printed at once.
    if (d.regle != RegleDouble::Aucune && !printReport(def, donnees, &erreur)) {
        // The first copy is already out at this point, yet the result is false, so
        // LanceImpressionOrdonnance records no history comment.
        afficheEchecRapport(erreur);
        return false;
    }
    return true;
}

}  // namespace

QString CheminModeleOrdonnance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers\\ModèleOrdonnance.doc");
}
// A fixed name, unlike the dated outputs: remplitValeurs writes this file and reporteValeurs reads
// it back during the same print.
QString CheminValeursOrdonnance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\ModèleOrdonnance1.doc");
}
QString CheminMiseEnPageOrdonnance() {
    return EtatChemins.CheminProgramme + QStringLiteral("\\Documents\\OrdonnanceType.doc");
}

std::vector<LigneOrdonnance> PrepareImprimeOrdonnance(const std::vector<LigneOrdonnance>& lignes) {
    std::vector<LigneOrdonnance> mises;
    for (const LigneOrdonnance& l : lignes) {
        // A name made only of spaces counts as empty and ends the list. From "A", "B", "", "D"
        // only A and B are staged; D is dropped, not moved up. The size test caps the list at
        // NbLignesOrdonnance, the number of line cells the template has.
        if (int(mises.size()) == NbLignesOrdonnance || l.libelle.trimmed().isEmpty()) break;
        mises.push_back({l.libelle, l.quantite.isEmpty() ? QStringLiteral(" ") : l.quantite, l.posologie});
    }
    Database db(BasesPoste::ImpressionMolvex());
    // The delete and the inserts share one write transaction, so the table passes from the old
    // prescription to the new one as a unit. An empty list still runs the delete and leaves no
    // rows.
    db.inWriteTransaction([&] {
        // The prescription print table of this workstation, refilled at each print.
        const platform::db::WriteWithoutComparison sansComparaisonTableImpression(
            platform::db::NoComparisonNeeded::WorkstationTable, {QStringLiteral("ImprimeOrdonnance")});
        db.execute(QStringLiteral("delete from ImprimeOrdonnance"));
        // Incremented before use, so lines are numbered from 1 without gaps.
        int n = 0;
        for (const LigneOrdonnance& l : mises)
            db.execute(QStringLiteral("insert into ImprimeOrdonnance (NumLigne, NomMedicLong, Prescription, quantite) "
                                      "values (?, ?, ?, ?)"),
                       {++n, l.libelle, l.posologie, l.quantite});
    });
    return mises;
}

std::vector<LigneOrdonnance> LitImprimeOrdonnance() {
    std::vector<LigneOrdonnance> lignes;
    Database db(BasesPoste::ImpressionMolvex());
    // The columns follow the member order of LigneOrdonnance: name, quantity, posology. The insert
    // above uses another order, so do not copy one list onto the other. Sorting on clng compares
    // numbers, where a text sort would put 10 before 2.
    db.forEachRow(QStringLiteral("select NomMedicLong, quantite, Prescription from ImprimeOrdonnance "
                                 "order by clng(NumLigne)"),
                  {}, [&](const Row& r) {
                      lignes.push_back({r.text(0), r.text(1), r.text(2)});
                  });
    return lignes;
}

EnTeteOrdonnance LitEnTeteOrdonnance(long long numPatient, long long praticien) {
    return common::LitEnTeteDocument(numPatient, praticien);
}

// Builds the layout in code. Field controls name columns of ImprimeOrdonnance, so those names must
// match what DonneesImpressionOrdonnance selects, while the labels take their text from the
// captions in e.
ReportDefinition DefinitionImpressionOrdonnance(const EnTeteOrdonnance& e) {
    FontSpec titre;
    titre.size = 18;
    titre.bold = true;
    FontSpec normal;
    normal.size = 10;
    FontSpec gras = normal;
    gras.bold = true;
    ReportDefinition def;
    def.title = QStringLiteral("Impression d'une Ordonnance");
    def.leftMargin = 600;
    def.topMargin = 400;
    ReportControl prat = reportLabel(QStringLiteral("CoordonneePrat1"), e.entete, 0, 0, 5200, 300, normal);
    // The letterhead, the patient block and the posology may take several lines, so these three
    // controls are allowed to grow beyond their set height.
    prat.canGrow = true;
    ReportControl pat = reportLabel(QStringLiteral("CoordonneePatient"), e.patient, 5800, 1400, 4600, 300, gras);
    pat.canGrow = true;
    def.reportHeader.height = 2600;
    def.reportHeader.controls = {
        reportLabel(QStringLiteral("Label1"), QStringLiteral("ORDONNANCE"), 3200, 0, 4000, 500, titre, Align::Center),
        prat, pat};
    def.pageHeader.height = 400;
    // This heading shares the left edge (8000) and width (2000) of the quantity field in the
    // detail band; move them together.
    def.pageHeader.controls = {
        reportLabel(QStringLiteral("Label4"), QStringLiteral("Quantité"), 8000, 60, 2000, 280, gras, Align::Center)};
    // The posology sits directly under the name: the name starts at 40 and is 280 high, which
    // gives 320. Its right edge, 900 + 9500 = 10400, matches the right-hand blocks at 5800 + 4600.
    ReportControl posologie =
        reportField(QStringLiteral("Text3"), QStringLiteral("Prescription"), 900, 320, 9500, 280, normal);
    posologie.canGrow = true;
    def.detail.height = 760;
    def.detail.controls = {
        reportField(QStringLiteral("Text1"), QStringLiteral("NumLigne"), 0, 40, 600, 280, gras, Align::Right),
        reportField(QStringLiteral("Text2"), QStringLiteral("NomMedicLong"), 900, 40, 7000, 280, gras),
        reportField(QStringLiteral("Text4"), QStringLiteral("quantite"), 8000, 40, 2000, 280, normal, Align::Center),
        posologie};
    def.pageFooter.height = 0;
    def.reportFooter.height = 1200;
    def.reportFooter.controls = {reportLabel(QStringLiteral("Label3"), e.lieuDate, 5800, 300, 4600, 280, normal),
                                 reportLabel(QStringLiteral("Label2"), e.praticien, 5800, 700, 4600, 280, gras)};
    return def;
}

ReportData DonneesImpressionOrdonnance() {
    Database db(BasesPoste::ImpressionMolvex());
    return reportData(db, QStringLiteral("Select * from ImprimeOrdonnance order by clng(NumLigne) asc"));
}

const QStringList& NomsCellulesOrdonnance() {
    // Built once, on the first call, and then returned by reference. Counting from 0, the
    // letterhead takes 0 to 14, the patient 15 to 21, the practitioner 22 to 24, place and date 25
    // and 26, and the four line blocks 27 to 54.
    static const QStringList noms = [] {
        QStringList n;
        for (int i = 1; i <= 15; ++i) n << QStringLiteral("Entete%1").arg(i);
        n << QStringLiteral("PatientTitre") << QStringLiteral("PatientNom") << QStringLiteral("PatientPrenom")
          << QStringLiteral("PatientAdresse1") << QStringLiteral("PatientAdresse2")
          << QStringLiteral("PatientCodePostal") << QStringLiteral("PatientVille");
        n << QStringLiteral("PraticienTitre") << QStringLiteral("PraticienNom") << QStringLiteral("PraticienPrenom");
        n << QStringLiteral("Ville") << QStringLiteral("Date");
        // Grouped by kind, not by line: all seven posologies come first, then the quantities, and
        // so on. "Quantite1" is therefore at index 27 + 7 = 34.
        for (const char* bloc : {"Posologie", "Quantite", "Medicament", "NumLigne"})
            for (int i = 1; i <= NbLignesOrdonnance; ++i) n << QString::fromUtf8(bloc) + QString::number(i);
        return n;
    }();
    return noms;
}

QStringList SignetsMiseEnPageOrdonnance() { return NomsCellulesOrdonnance(); }

std::vector<std::optional<QString>> CellulesModeleOrdonnance(std::optional<common::NumeroPatient> numPatient,
                                                             long long praticien) {
    // The 15 asks for as many letterhead cells as there are "Entete" names. The header cells come
    // first and the line blocks are appended to them.
    std::vector<std::optional<QString>> c = common::LitCellulesEnTete(QString::number(praticien), numPatient, 15);
    const auto lignes = LitImprimeOrdonnance();
    std::vector<QString> numeros;
    {
        Database db(BasesPoste::ImpressionMolvex());
        // LitImprimeOrdonnance does not return the line numbers, so they are read separately, in
        // the same order, to keep numeros[i] beside lignes[i].
        db.forEachRow(QStringLiteral("select NumLigne from ImprimeOrdonnance order by clng(NumLigne)"), {},
                      [&](const Row& r) { numeros.push_back(r.text(0)); });
    }
    // Each call appends exactly NbLignesOrdonnance cells, padding with empty optionals. With two
    // staged lines a block is two values and five empties, so the next block still starts at its
    // fixed place.
    auto bloc = [&](auto valeur) {
        for (int i = 0; i < NbLignesOrdonnance; ++i)
            c.push_back(i < int(lignes.size()) ? std::optional<QString>(valeur(i)) : std::nullopt);
    };
    // These four calls must stay in the order of the name blocks in NomsCellulesOrdonnance, or
    // values would go under the wrong bookmarks.
    bloc([&](int i) { return lignes[i].posologie; });
    bloc([&](int i) { return lignes[i].quantite; });
    bloc([&](int i) { return lignes[i].libelle; });
    // Falls back to the position counted from 1 if fewer numbers than lines were read.
    bloc([&](int i) { return i < int(numeros.size()) ? numeros[i] : QString::number(i + 1); });
    return c;
}

bool LanceImpressionOrdonnance(const DemandeImpressionOrdonnance& d) {
    const std::optional<common::NumeroPatient> patient = common::NumeroPatientEnCours();
    const QString prat = common::CodePratEnCours();
    const long long praticien = NumeroPraticienOrdo(prat);
    try {
        // This hourglass ends with the try block; the routes manage their own.
        HourglassGuard sablier;
        PrepareImprimeOrdonnance(d.lignes);
    } catch (const DbError& e) {
        // Staging fails before a route is entered, so the message is chosen here to match the
        // route that would have run.
        if (EtatPraticien.PratWord)
            afficheEchecWord(e.description());
        else
            afficheEchecRapport(e.description());
        return false;
    }
    const bool ok = EtatPraticien.PratWord ? routeWord(d, patient, praticien) : routeRapport(d, patient, praticien);
    if (!ok) return false;
    try {
        // The preference is read only for a print. The comment uses the patient number obtained
        // for writing, not the one read at the start.
        if (!d.apercu && LitPreferenceOrdonnance(QStringLiteral("ImpressionLigneCommentaire"), prat))
            EnregistreCommentaireImpression(common::NumeroPatientPourEcrire(), praticien, d.commentaire);
    } catch (const DbError& e) {
        // The prescription is out: only what follows it failed.
        setScreenMousePointer(vbDefault);
        services().msgBox(
            QStringLiteral("L'ordonnance est faite, mais l'historique n'a pas été mis à jour :\n") + e.description(),
            vbOKOnly | vbExclamation, QString());
        return false;
    }
    return true;
}

bool ImprimeOrdonnanceDuJour() {
    if (!common::PatientOuvertLuOuMessage()) return false;
    const long long patient = common::NumeroOu(common::NumeroPatientEnCours(), 0);
    const QString prat = common::CodePratEnCours();
    const long long praticien = NumeroPraticienOrdo(prat);
    DemandeImpressionOrdonnance d;
    try {
        HourglassGuard sablier;
        // Taken by value because the posology is replaced below before the line is kept.
        for (LigneOrdonnance l : LitLignesDuJour(patient, praticien)) {
            // Tested before the posology lookup, so no query is spent on lines beyond the limit.
            if (int(d.lignes.size()) == NbLignesOrdonnance) break;
            l.posologie = LitPosologieImpression(patient, praticien, l.libelle);
            d.lignes.push_back(l);
        }
        // The preference leads to a question or to no duplicate; this path does not use
        // Automatique.
        d.regle =
            LitPreferenceOrdonnance(QStringLiteral("ImprimeDouble"), prat) ? RegleDouble::Demande : RegleDouble::Aucune;
    } catch (const DbError& e) {
        if (EtatPraticien.PratWord)
            afficheEchecWord(e.description());
        else
            afficheEchecRapport(e.description());
        return false;
    }
    d.commentaire = QStringLiteral("Impression Ordonnance ");
    // apercu and dossierPatient keep their false defaults, which makes this a real print filed in
    // the Word folder with the "Ordo" prefix.
    return LanceImpressionOrdonnance(d);
}

}  // namespace prescriptions
