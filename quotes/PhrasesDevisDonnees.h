#pragma once
// The phrase lines of the assessment and treatment-plan quotes: the stock phrases (LesPhrases of
// PhraseDevis.mdb, read only) and each quote's lines (LesDevis of DevisType2.mdb). A quote's rows are
// those whose NumPatient and NumDevis, as whole numbers, are the patient's and the quote's ("01" finds
// "1"); they are read in the order they were stored, the row key, which the one writer keeps as the
// list's order by replacing a quote's rows in one write transaction.
//
// DevisType2.mdb is shared by the workstations, and a quote number is handed out again (the largest
// + 1 once a quote is deleted): the writer replaces the rows only while they still hold what the window
// read, compared inside its write transaction.
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace quotes {

struct PhraseStock {
    QString numero;  // Numéro
    QString phrase;  // as listed: DébutPhrase " ** " FinPhrase, or FinPhrase alone
};
// The stock phrases in stored order; with `numero`, only those of that number.
std::vector<PhraseStock> LitPhrasesStock(const std::optional<QString>& numero = std::nullopt);
// A quote's lines as a window read them, the token of its save: each row's Endroit and Ligne as
// stored, in stored order. Made only by reading them (LitLignesPhrasesDevis, or the save, which hands
// back the rows it wrote); one made otherwise was never read and is never saved.
class PhrasesDevisLues {
public:
    long long numPatient() const { return numPatient_; }
    const QString& numDevis() const { return numDevis_; }
    // What the window shows: each Endroit followed by Ligne, in stored order. A value about to die
    // hands its list over, so that a loop over LitLignesPhrasesDevis(...).lignes() walks a list alive.
    const QStringList& lignes() const& { return lignes_; }
    QStringList lignes() && { return std::move(lignes_); }
    bool operator==(const PhrasesDevisLues&) const = default;

private:
    friend struct LecturePhrasesDevis;
    long long numPatient_ = 0;
    QString numDevis_;                      // as the quote window holds it, stored so
    std::vector<platform::Variant> lues_;  // Endroit, Ligne of each row, as stored
    QStringList lignes_;
    bool lue_ = false;
};
// The quote's lines as they are now stored.
PhrasesDevisLues LitLignesPhrasesDevis(long long numPatient, const QString& numDevis);
// Replaces the quote's lines by `lignes` (each split into its first four characters, Endroit, and the
// rest, Ligne), in order, in one write transaction, only while the quote's rows still hold what the
// window read (`lues`, compared inside that transaction): none, and nothing written, when another
// workstation wrote them since (another GO, or another quote under that number), or when `lues` was
// read for another patient. Otherwise the rows as now stored, read in that transaction: the token of
// the window's next save. Refused as DbError (nothing written) when TabPat no longer holds the patient.
std::optional<PhrasesDevisLues> EnregistreLignesPhrasesDevis(common::NumeroPatient numPatient,
                                                             const PhrasesDevisLues& lues, const QStringList& lignes);
// The place of a tooth button (0 to 31): "HG: ", "HD: ", "BG: ", "BD: "; and its tooth.
QString EndroitDent(int index);
int NumeroDent(int index);

// The phrases of the quote's four quarters (LesDevis), each joined by line feeds in list order.
struct QuadrantsDevis {
    QString HD, HG, BG, BD;
};
QuadrantsDevis LitQuadrantsDevis(long long numPatient, const QString& numDevis);

}  // namespace quotes
