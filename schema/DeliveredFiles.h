#pragma once
// The files a practice receives besides its databases: the claims request templates and the
// degraded-mode card skeleton in the data root's Xml folder, the claims stand-in's folder, and the
// word-processor templates of the patient sheet (Fichiers\FichePatient.docx) and of the medical
// questionnaire (Documents\QuestMed.docx) and of the cash receipt in the program folder, the user guides
// and the help contents (schema/DeliveredGuides.h), and the first reminder level (the data root's
// Relances\Relance1.doc, on the reminder header, registered as level 1 in RelancesWord.mdb). Only what is
// missing is written: a practice keeps the documents it has, and gets those a newer build brings; one
// that has a level 1 of its own keeps it.
#include "schema/Schema.h"

#include "platform/word/DocxBuilder.h"

#include <QStringList>
#include <vector>

namespace schema {

// One line per file or folder created; throws PracticeError when one cannot be written.
QStringList writeDeliveredFiles(const Folders& folders, bool workstationOnly);

// The addressee's rows of a letterhead laid out as the top of a letter, the seven cells a walk writes
// (title, name, first name, two address lines, post code, town) where an envelope's window shows them,
// 11 cm from the page's left edge: "<title> <first name> <name>" on one line (the cell of the title,
// bookmark "Destinataire"; those of the name and first name hidden beside it), each address line, then
// "<post code> <town>" (the post code's cell, "CodePostalDestinataire"; the town's hidden beside it),
// `after` twips of room under it. Each line wraps as a letter's line does and its row grows with it; the
// filled heading composes the lines (common::ComposeDestinataire).
std::vector<std::vector<platform::word::DocxCell>> addresseeRows(int after);

// The templates, written to any path (Windows path text); false with *error when it cannot.
bool writePatientSheetTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeQuestionnaireTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeActListTemplate(const QString& windowsPath, QString* error = nullptr);
// The drug list (Documents\ImprimeMedicaments.doc).
bool writeDrugListTemplate(const QString& windowsPath, QString* error = nullptr);
// The cash receipt's heading (Fichiers\ModèleHonnoraire.doc: a letterhead table of 27 cells whose first
// holds the bookmark "Début") and the receipt itself (Documents\RecuMolvex.doc: the bookmark "Entete",
// where the filled heading goes, then the bookmarks "FactureNote" and "Montant").
bool writeReceiptHeadingTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeReceiptTemplate(const QString& windowsPath, QString* error = nullptr);
// The fee note (Documents\HonnoraireType.doc: the bookmark "Entete", the title at "FactureNote", a table
// of four columns whose first line cell holds "Début", the bookmark "Commentaire") and the history
// (Documents\ImprimeHistorique.doc: "Entete", a table of nine columns whose first line cell holds "Début").
bool writeFeeNoteTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeHistoryTemplate(const QString& windowsPath, QString* error = nullptr);
// A statistics document (Fichiers\\STATS*.doc): the bookmarks NumPrat, DateDeb and DateFin, and a table of
// these headers whose first line cell holds "Début".
bool writeStatisticsTemplate(const QString& windowsPath, const QString& title, const QStringList& headers,
                             QString* error = nullptr);
// The journal's listings (Fichiers\\LISTINGACTEETRECETTE.doc, LISTINGRECETTE.doc, LISTINGQteActe.doc): a line
// table whose first cell holds "Début" (acts) or "Début2", the bookmarks NumPrat, DateDeb, DateFin and,
// but for the quantities, TotActe, each followed by "2" but in the acts listing.
enum class JournalListing { Acts, Receipts, Quantities };
bool writeJournalListingTemplate(const QString& windowsPath, JournalListing kind, QString* error = nullptr);
// The reminder header (29 cells from "Début"), the blank reminder level letter and the unpaid-fees list
// (seven columns from "Début", the bookmarks "NumPrat2" and "TotActe").
bool writeReminderHeadingTemplate(const QString& windowsPath, QString* error = nullptr);
// The quote header (Fichiers\\ModèleDevis.doc: 27 cells from "Début" and the one the walk ends in) and the
// letter header (Fichiers\\ModèleWord.doc: 37 cells from "Début").
bool writeQuoteHeadingTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeLetterHeadingTemplate(const QString& windowsPath, QString* error = nullptr);
// The quote type documents (Documents\\DevisType1.doc "Devis CNSD", DevisType.doc the older model,
// NouveauDevis.doc the assessment and treatment plan): "Entete" where the filled header goes, a line
// table of six columns whose first line cell holds "Début", the bookmarks of the totals ("TOTAL", "base",
// "rembss", "totremb", "racp", "rembmutu", "totremboumut", "totrembour", "racpatient"), "com",
// "Désignation", "prothese" and "texte"; the materials at "materiaux" to "materiaux8" (one "X" each), or all
// at "materiaux"; the treatment plan's "HD", "HG", "BG", "BD", "RembSecuS", "RembMutuelle", "ResteACharge".
bool writeQuoteCnsdTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeQuoteOlderTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeQuoteTreatmentPlanTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeReminderLetterModel(const QString& windowsPath, QString* error = nullptr);
// The practice's letter (Documents\\ModeleDocument.doc): a paragraph with the bookmark "Entete" where the
// filled heading goes. (The fee note's type document is writeFeeNoteTemplate's.)
bool writeLetterModel(const QString& windowsPath, QString* error = nullptr);
bool writeUnpaidListTemplate(const QString& windowsPath, QString* error = nullptr);
// The patient list: its eight-column table from "Début" and the count at "nbre".
bool writePatientListTemplate(const QString& windowsPath, QString* error = nullptr);
// The contacts list: its ten-column table from "Début" and the count at "nbre".
bool writeContactListTemplate(const QString& windowsPath, QString* error = nullptr);
// The day's patients of the appointment book: the day at "LeJour", a six-column table from "SignetDeb".
bool writeDayPatientsTemplate(const QString& windowsPath, QString* error = nullptr);
// The claims documents: the claim receipt (Fichiers\\recufse.doc), the claims listing
// (Fichiers\\LISTINGFSE.doc: a table of nine columns from "Début", the bookmark "noprat") and the
// automatic payments listing (data folder's Fichiers\\LISTINGREGLEMENTS.doc: a table of seven columns
// from "Début", the bookmarks "Total", "DateD" and "DateF").
bool writeClaimReceiptTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeClaimsListTemplate(const QString& windowsPath, QString* error = nullptr);
bool writeAutomaticPaymentsListTemplate(const QString& windowsPath, QString* error = nullptr);

}  // namespace schema
