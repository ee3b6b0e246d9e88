/*
 * Stores a quote's header, then produces the quote by one of two routes and notes a successful
 * print in the patient's history. LanceImpressionDevis drives it: a header changed elsewhere stops
 * everything, otherwise the PratWord setting picks the model's document or the report. For the
 * report, the grid rows pass through a staging table, DefinitionImpressionDesDevis lays out the
 * bands from the letterhead and the request, and DonneesImpressionDevis supplies the lines.
 */
#include "quotes/ImpressionDevis.h"

#include "common/documents/EnTeteDocument.h"
#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "common/donnees/LigneLue.h"
#include "common/programme/Changements.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/PatientOuvert.h"
#include "common/regles/Historique.h"
#include "common/textes/Dates.h"
#include "platform/core/Variant.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "quotes/DocumentsDevis.h"
#include "quotes/PhrasesDevis.h"

using namespace platform::print;
namespace quotes {

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;
using platform::db::Row;
using platform::ui::services;

namespace {

// The amounts arrive as the text of the window's controls. A text that is no number, the empty one
// included, prints as a zero amount, so callers that want a blank must test for it first, as the
// estimate rows do.
QString euros(const QString& montant) {
    return FormateMontantDevis(NombreDevis(montant).value_or(0)) + QStringLiteral(" €");
}

}  // namespace

EnTeteImpressionDevis LitEnTeteImpressionDevis(long long numPatient, long long praticien) {
    return common::LitEnTeteDocument(numPatient, praticien);
}

// Reads back what RemplitImprimeDevis staged, so it must run after it. The sort on NumLigne is
// what keeps the printed lines in sequence.
ReportData DonneesImpressionDevis() {
    Database db(common::BasesPoste::ImpressionMolvex());
    return reportData(db, QStringLiteral("Select * from ImprimeDevis order by NumLigne asc"));
}

// Builds the layout without reading a table or printing. The quote's lines are bound by field name
// in the detail band; totals, estimate, boxes and comment are fixed labels in the report footer,
// already holding their text. Each field name in the detail must match a column of ImprimeDevis.
ReportDefinition DefinitionImpressionDesDevis(const EnTeteImpressionDevis& e, const DemandeImpressionDevis& d) {
    FontSpec titre;
    titre.size = 18;
    titre.bold = true;
    FontSpec normal;
    normal.size = 9;
    FontSpec gras = normal;
    gras.bold = true;
    ReportDefinition def;
    def.title = QStringLiteral("Impression d'un Devis");
    def.leftMargin = 500;
    def.topMargin = 400;
    const double largeur = 10600;
    // Columns of the lines: nature, key letter, coefficient, elements, fee, base.
    const double xNature = 0, xL = 5000, xC = 5500, xEl = 6200, xHono = 7400, xBase = 9000, wMontant = 1500;

    // The letterhead and patient blocks are declared one line high and grow with their text. The
    // header's height of 2900 leaves room for that growth above the sentence placed at 2550.
    ReportControl prat = reportLabel(QStringLiteral("CoordonneePrat1"), e.entete, 0, 500, 5000, 260, normal);
    prat.canGrow = true;
    ReportControl pat = reportLabel(QStringLiteral("CoordonneePatient"), e.patient, 6000, 1300, 4600, 260, gras);
    pat.canGrow = true;
    def.reportHeader.height = 2900;
    def.reportHeader.controls = {
        reportLabel(QStringLiteral("Label1"), QStringLiteral("DEVIS"), 3300, 0, 4000, 450, titre, Align::Center), prat,
        pat,
        reportLabel(QStringLiteral("Label2"),
                    QStringLiteral("Je vous prie de trouver ci-dessous, le devis concernant :"), 0, 2550, 8000, 260,
                    normal)};

    def.pageHeader.height = 380;
    def.pageHeader.controls = {
        reportLabel(QStringLiteral("Label3"), QStringLiteral("NATURE DES TRAVAUX"), xNature, 60, 4900, 260, gras),
        reportLabel(QStringLiteral("Label4"), QStringLiteral("L"), xL, 60, 450, 260, gras, Align::Center),
        reportLabel(QStringLiteral("Label5"), QStringLiteral("C"), xC, 60, 650, 260, gras, Align::Center),
        reportLabel(QStringLiteral("Label6"), QStringLiteral("ELEMENT"), xEl, 60, 1150, 260, gras, Align::Center),
        reportLabel(QStringLiteral("Label7"), QStringLiteral("HONORAIRES"), xHono, 60, wMontant, 260, gras,
                    Align::Right),
        reportLabel(QStringLiteral("Label8"), QStringLiteral("BASE R. SS"), xBase, 60, wMontant, 260, gras,
                    Align::Right),
        reportLine(QStringLiteral("Ligne1"), 0, 0, largeur, 0),
        reportLine(QStringLiteral("Ligne2"), 0, 360, largeur, 0)};

    ReportControl nature =
        reportField(QStringLiteral("Nature"), QStringLiteral("Nature"), xNature, 30, 5200, 240, normal);
    nature.canGrow = true;
    // The fields end at 30 + 240 = 270 and the rule sits at 290, so it closes each line inside the
    // 300 of the band. Changing the field height means moving the rule and the band height too.
    def.detail.height = 300;
    def.detail.controls = {
        nature,
        reportField(QStringLiteral("LcDev"), QStringLiteral("LcDev"), xL, 30, 450, 240, normal, Align::Center),
        reportField(QStringLiteral("CoeffDev"), QStringLiteral("CoeffDev"), xC, 30, 650, 240, normal, Align::Center),
        reportField(QStringLiteral("element"), QStringLiteral("element"), xEl, 30, 1150, 240, normal, Align::Center),
        reportField(QStringLiteral("honoraire"), QStringLiteral("honoraire"), xHono, 30, wMontant, 240, normal,
                    Align::Right),
        reportField(QStringLiteral("basess"), QStringLiteral("basess"), xBase, 30, wMontant, 240, normal, Align::Right),
        reportLine(QStringLiteral("Ligne3"), 0, 290, largeur, 0)};
    def.pageFooter.height = 0;

    // A reference into def, so each push_back below adds straight to the footer.
    std::vector<ReportControl>& pied = def.reportFooter.controls;
    // Running vertical position in the footer. Each block is placed at y and then advances it, so
    // a block inserted or removed shifts what follows without other changes.
    double y = 120;
    pied.push_back(reportLabel(QStringLiteral("Label9"), QStringLiteral("TOTAL GENERAL"), 0, y, 3000, 260, gras));
    pied.push_back(reportLabel(QStringLiteral("Controle2"), euros(d.totalhonoraires), xHono, y, wMontant, 260, gras,
                               Align::Right));
    pied.push_back(
        reportLabel(QStringLiteral("Controle3"), euros(d.totalbss), xBase, y, wMontant, 260, gras, Align::Right));
    y += 420;
    // The estimate: its amounts and rates only when the social-security refund was computed.
    const bool estimation = !d.entete.mesdevmont0.isEmpty();
    // libelles, noms and montants are read with the same index in the loop below and must stay in
    // the same order and of the same length. With a TauxMut of "30" the third label reads
    // "Remboursement Mutualiste  30% :"; without an estimate it carries no rate.
    const QStringList libelles{
        QStringLiteral("Remboursement Sécurité Sociale "),
        QStringLiteral("Reste à la charge du Patient (Hors Mutuelle) :"),
        estimation ? QStringLiteral("Remboursement Mutualiste  ") + d.entete.TauxMut + QStringLiteral("% :")
                   : QStringLiteral("Remboursement Mutualiste :"),
        QStringLiteral("Total des remboursements (Sécurité Sociale + Mutuelle) :"),
        QStringLiteral("Reste à la charge du Patient (Après remboursements) :")};
    const QStringList noms{QStringLiteral("Label10"), QStringLiteral("Label11"), QStringLiteral("Label12"),
                           QStringLiteral("Label13"), QStringLiteral("Label14")};
    const QStringList montants{d.entete.mesdevmont0, d.entete.mesdevmont1, d.entete.RembMutMont, d.entete.TotRemb,
                               d.entete.ChargePatMont};
    // Five rows 280 apart, from y = 540 to 1660, leaving y at 1940. Without an estimate the labels
    // still print and the amounts stay blank, rather than showing zeros.
    for (int i = 0; i < 5; ++i) {
        pied.push_back(reportLabel(noms[i], libelles[i], 0, y, 6000, 260, normal));
        // The social-security rate is a separate label set at 3000, over the free right part of
        // the first row's caption.
        if (i == 0)
            pied.push_back(reportLabel(QStringLiteral("Label29"),
                                       estimation ? d.tauxSS + QStringLiteral(" % :") : QString(), 3000, y, 1200, 260,
                                       normal));
        // The names run from Controle9 to Controle13.
        pied.push_back(reportLabel(QStringLiteral("Controle%1").arg(9 + i), estimation ? euros(montants[i]) : QString(),
                                   xHono, y, wMontant, 260, normal, Align::Right));
        y += 280;
    }
    y += 140;
    pied.push_back(reportLabel(QStringLiteral("Label15"),
                               QStringLiteral("Soins non compris - Ce devis est valable 6 mois"), 0, y, 8000, 260,
                               gras));
    y += 400;
    pied.push_back(reportLabel(QStringLiteral("Label16"), QStringLiteral("Désignation"), 0, y, 3000, 260, gras));
    pied.push_back(
        reportLabel(QStringLiteral("Label17"), QStringLiteral("Matériaux utilisés"), 3600, y, 4000, 260, gras));
    y += 320;
    // A box is a square of rules; its cross, the square's two diagonals, shows a ticked box.
    auto boite = [&](const QString& nom, const QString& texte, double x, double yy, bool croix) {
        // The square starts 30 below the row's top. The second diagonal starts at the bottom left
        // corner and has a negative height, so it rises to the top right: for a box at x 3600 it
        // goes from (3600, yy + 230) to (3800, yy + 30).
        const double c = 200;
        pied.push_back(reportBox(QStringLiteral("Boite") + nom, x, yy + 30, c, c));
        if (croix) {
            pied.push_back(reportLine(QStringLiteral("Croix") + nom, x, yy + 30, c, c));
            pied.push_back(reportLine(QStringLiteral("Croix2") + nom, x, yy + 30 + c, c, -c));
        }
        pied.push_back(reportLabel(QStringLiteral("Texte") + nom, texte, x + 300, yy, 3300, 260, normal));
    };
    // The material boxes take their ticks from materiaux by position: 0, 1, 2, 4 and 6 are drawn
    // here. Reordering that array would put crosses beside the wrong materials.
    const EnTeteDevis& h = d.entete;
    boite(QStringLiteral("XFixe"), QStringLiteral("Fixe"), 0, y, h.XFixe);
    boite(QStringLiteral("XMp"), QStringLiteral("Métal précieux (NF EN 21562 )"), 3600, y, h.materiaux[0]);
    y += 300;
    boite(QStringLiteral("Xamovible"), QStringLiteral("Amovible"), 0, y, h.Xamovible);
    boite(QStringLiteral("XMsp"), QStringLiteral("Métal semi-précieux (NF EN ISO 8891)"), 3600, y, h.materiaux[1]);
    y += 300;
    boite(QStringLiteral("XAutre"), QStringLiteral("Autre"), 0, y, h.XAutre);
    boite(QStringLiteral("XMnP"), QStringLiteral("Métal non précieux (NF EN 6871/1 )"), 3600, y, h.materiaux[2]);
    y += 300;
    boite(QStringLiteral("XResine"), QStringLiteral("Résine"), 3600, y, h.materiaux[4]);
    boite(QStringLiteral("XCeram"), QStringLiteral("Céramique"), 7400, y, h.materiaux[6]);
    y += 420;
    pied.push_back(reportLabel(QStringLiteral("Label18"), QStringLiteral("Réalisation d'une prothèse transitoire ?"), 0,
                               y, 4000, 260, normal));
    boite(QStringLiteral("XOui"), QStringLiteral("Oui"), 4200, y, h.XOui);
    boite(QStringLiteral("XNon"), QStringLiteral("Non"), 5400, y, h.XNon);
    y += 420;
    // The two acceptance texts are tested independently, and each takes up height only when it is
    // ticked, so no gap is left for an absent one.
    if (h.AccepteDevis1) {
        pied.push_back(reportLabel(QStringLiteral("Label19"),
                                   QStringLiteral("Le patient accepte le présent devis, avant d'avoir eu connaissance "
                                                  "de la réponse de la caisse"),
                                   0, y, largeur, 260, normal));
        y += 300;
    }
    if (h.AccepteDevis2) {
        pied.push_back(reportLabel(QStringLiteral("Label20"),
                                   QStringLiteral("Le patient accepte le présent devis, aprés avoir eu connaissance de "
                                                  "la réponse de la caisse"),
                                   0, y, largeur, 260, normal));
        y += 300;
    }
    y += 100;
    ReportControl comm = reportLabel(QStringLiteral("Label28"), h.commglobal, 0, y, largeur, 260, normal);
    comm.canGrow = true;
    pied.push_back(comm);
    // The comment may grow over several lines: the rest is laid out below its widest estimate.
    const int lignesComm =
        std::max<int>(1, int(h.commglobal.count(QLatin1Char('\n'))) + 1 + int(h.commglobal.size() / 110));
    // The estimate counts the line breaks plus one, plus one line per 110 characters. A comment of
    // 250 characters with one line break gives 1 + 1 + 2 = 4 lines, so y moves by 4 * 280 + 200 =
    // 1320; an empty comment counts as one line and moves it by 480.
    y += 280 * lignesComm + 200;
    pied.push_back(reportLabel(QStringLiteral("Controle102"), e.lieuDate, 6000, y, 4600, 260, normal));
    y += 400;
    pied.push_back(reportLabel(QStringLiteral("Label21"), QStringLiteral("ACCORD DU PATIENT"), 0, y, 4000, 260, gras));
    pied.push_back(reportLabel(QStringLiteral("Label27"), e.praticien, 6000, y, 4600, 260, gras));
    // Set last, from the final y: the acceptance texts and the comment make the footer's height
    // vary. The 500 covers the last row of labels and leaves space below the patient's agreement.
    def.reportFooter.height = y + 500;
    return def;
}

// Checks the practitioner's preference, then inserts the two rows in one unit across two
// databases, so that neither is kept without the other.
long long EcritCommentaireCreationDevis(common::NumeroPatient numPatient, const QString& codePraticien,
                                        const QString& numDevis) {
    {
        // The inner block closes the preferences database before the unit of work opens. A null
        // setting counts as off.
        Database prefs(Bases::PreferencesKORSA());
        const Variant v = prefs.scalar(
            QStringLiteral("select ValeurBoolean from ImpressionLigneCommentaire3 where CodePraticien = ?"),
            {Variant(codePraticien)});
        if (v.isNull() || !v.toBool()) return 0;
    }
    // The clock is read once, so both rows carry the same date and time, and the two parts cannot
    // fall on either side of midnight.
    const QDateTime maintenant = services().now();
    const QString date = maintenant.date().toString(QStringLiteral("yyyyMMdd"));
    const QString heure = maintenant.time().toString(QStringLiteral("hhmmss"));
    const QString libelle = QStringLiteral("Création DEVIS n°") + numDevis;
    // The code "01" becomes 1; a code that is no number becomes 0.
    const long long praticien = Variant(codePraticien).tryLong().value_or(0);
    common::UnitePatient u({Bases::Commentaires(), common::CheminActesEffectues()}, numPatient);
    // The patient's presence is required inside the unit, before the first insert, so no comment
    // is added for a patient deleted meanwhile.
    u.exigePresent();
    Database& comm = u.base(Bases::Commentaires());
    comm.execute(
        QStringLiteral("insert into Commentaires (DateCommentaire, Libellé, NumPatient, NumPraticien, NumDent, "
                       "Heure) values (?, ?, ?, ?, ?, ?)"),
        {Variant(date), Variant(libelle), Variant(numPatient.valeur()), Variant(praticien), Variant(QString()),
         Variant(heure)});
    // The history line takes the key of the comment just inserted.
    const long long cle = comm.lastInsertRowId();
    u.base(common::CheminActesEffectues())
        .execute(QStringLiteral("insert into AffichageHisto (NumLigneHisto, dateacte, Libellé, typeligne, "
                                "NumPraticien, CodeSoin, NumerosDent, Heure) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Variant(QString::number(cle)), Variant(date), Variant(libelle), Variant(QStringLiteral("2")),
                  Variant(QString::number(praticien)), Variant(QString()), Variant(QString()), Variant(heure)});
    u.commit();
    // Announced after the commit, so that whoever reloads the history finds both rows; a failed
    // write announces nothing.
    common::AnnonceChangement(numPatient, common::Changement::LignesHisto);
    return cle;
}

// True means the header was stored, not that paper came out: a refused printer or a missing model
// also returns true. Errors thrown by the database calls pass through to the caller.
bool LanceImpressionDevis(const DemandeImpressionDevis& d, bool apercu) {
    // Refuses a request without a patient before anything is written.
    const common::NumeroPatient patient = common::NumeroPatientPourEcrire(d.numPatient);
    const QString& prat = d.codePraticien;
    // A null last argument stores the header without comparing it with the row the window read.
    if (!EnregistreEnTeteDevis(patient, d.numDevis, d.entete, d.enteteLu ? &*d.enteteLu : nullptr)) {
        common::AnnonceLigneChangeeAilleurs(QStringLiteral("L'en-tête de ce devis a été modifié"));
        return false;
    }
    if (common::EtatPraticien.PratWord) {
        // With no model chosen the header is already stored, and no document is made.
        if (!d.modele) return true;
        const SortieDevis sortie = apercu ? SortieDevis::Visualise : SortieDevis::Imprime;
        // The treatment plan takes its result from the phrase picker. The other models count as
        // done when the document has both a filed name and a completed output.
        const bool classe =
            *d.modele == ModeleDevis::PlanTraitement
                ? PhrasesDevis::Ouvre(d, apercu ? QStringLiteral("VISUALISER") : QStringLiteral("IMPRIMER"))
                : [&] {
                      const ResultatDocumentDevis r = FaitDocumentDevis(d, *d.modele, sortie);
                      return !r.classe.isEmpty() && r.fait;
                  }();
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        // Only a quote filed and printed by "Imprimer" is noted in the history: one the printer refused
        // stays filed (the refusal said where), with no comment.
        if (!apercu && classe) {
            EcritCommentaireCreationDevis(patient, prat, d.numDevis);
        }
        return true;
    }
    // Declared outside the block because it is used after the hourglass ends. The guard covers the
    // layout and the staging, and is released before the preview or the printer takes over.
    ReportDefinition def;
    {
        platform::ui::HourglassGuard sablier;
        const long long praticien = Variant(prat).tryLong().value_or(0);
        def = DefinitionImpressionDesDevis(LitEnTeteImpressionDevis(patient.valeur(), praticien), d);
        RemplitImprimeDevis(d.grille);
    }
    const ReportData donnees = DonneesImpressionDevis();
    if (apercu) {
        previewReport(def, donnees);
        return true;
    }
    QString erreur;
    if (!printReport(def, donnees, &erreur)) {
        services().msgBox(QStringLiteral("Le devis n'a pas été imprimé :\n") + erreur,
                          platform::ui::vbOKOnly | platform::ui::vbCritical, QStringLiteral("Erreur"));
        return true;
    }
    // Reached once printReport has succeeded; the preview and the failure have already returned.
    EcritCommentaireCreationDevis(patient, prat, d.numDevis);
    return true;
}

}  // namespace quotes
