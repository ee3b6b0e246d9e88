#pragma once
// Printing and previewing a quote ("Imprimer" and "Visualiser" of Fdevis).
//
// Both store the header first (DétailDevis, quotes/Devis.h), only while its row still holds what the
// window read: changed on another workstation meanwhile, the user is told, and nothing is written,
// printed or previewed. Without the word processor (PratWord clear) the document goes by the report
// route, ImpressionDesDevis: the grid's rows are staged in ImprimeDevis of the workstation's own
// ImpressionMolvex.mdb (RemplitImprimeDevis, quotes/DocumentsDevis.h), then the report is laid out with
// the letterhead, the patient, the lines, the totals and the estimate (amounts "#0.00 €"), the crosses
// of the ticked boxes, the acceptance texts, the comment, the place and date and the practitioner. With
// the word processor the window makes the model's document (quotes/DocumentsDevis.h; the treatment plan
// through its phrase picker, quotes/PhrasesDevis.h).
//
// A report print that came out, or a word-processor quote filed by "Imprimer", then adds, under the practitioner's ImpressionLigneCommentaire3, the history
// comment "Création DEVIS n°NN" (its Commentaires row and its AffichageHisto row written as one
// unit, the history row keyed by the comment just inserted), which the history shows. A preview
// does neither. A printer failure is told ("Le devis n'a pas été imprimé") and writes no comment.
#include "common/documents/EnTeteDocument.h"
#include "platform/print/Report.h"
#include "quotes/Devis.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace quotes {

// The model of the printed quote: "Devis CNSD" (Option1), "Ancien Devis" (Devis1), "Bilan et Plan de
// Traitement" (Devis2).
enum class ModeleDevis { CNSD, Ancien, PlanTraitement };

// What the document is made of: the window builds it from its controls (Fdevis::DemandeImpression).
struct DemandeImpressionDevis {
    std::optional<common::NumeroPatient> numPatient;  // the quote's patient (nothing: none)
    QString codePraticien;     // the main window's practitioner ("01"): letterhead and comment
    QString numDevis;          // txtNumDevis
    EnTeteDevis entete;
    std::optional<common::LigneSuivie> enteteLu;  // the header row as the window read it; nothing: not checked
    QString tauxSS;                               // MesDevPc(0)
    QString totalhonoraires, totalbss;
    bool check1 = true;                          // "Impression du Total Général"
    std::optional<ModeleDevis> modele;           // the option chosen; nothing when none is
    std::vector<std::array<QString, 9>> grille;  // the grid's rows below the header
};

using EnTeteImpressionDevis = common::EnTeteDocument;
EnTeteImpressionDevis LitEnTeteImpressionDevis(long long numPatient, long long praticien);

platform::print::ReportData DonneesImpressionDevis();
platform::print::ReportDefinition DefinitionImpressionDesDevis(const EnTeteImpressionDevis& e,
                                                               const DemandeImpressionDevis& d);

// Adds the comment "Création DEVIS n°" + numDevis when the practitioner's ImpressionLigneCommentaire3
// is on; returns the comment's key, 0 when none was written.
long long EcritCommentaireCreationDevis(common::NumeroPatient numPatient, const QString& codePraticien,
                                        const QString& numDevis);

// The whole print (apercu false) or preview (true) of the quote; false when the header changed on
// another workstation since the window read it (told, nothing written nor printed). A quote of no
// patient, or of one deleted on another workstation, is refused as DbError, nothing written.
bool LanceImpressionDevis(const DemandeImpressionDevis& d, bool apercu);

}  // namespace quotes
