#pragma once
// The phrase lines of the assessment and treatment-plan quotes: the stock phrases (LesPhrases of
// PhraseDevis.mdb, read only) and each quote's lines (LesDevis of DevisType2.mdb). A quote's rows are
// those whose NumPatient and NumDevis, as whole numbers, are the patient's and the quote's ("01" finds
// "1"); they are read in the order they were stored, the row key, which the one writer keeps as the
// list's order by replacing a quote's rows in one write transaction.
#include "common/programme/Session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quotes {

struct PhraseStock {
    QString numero;  // Numéro
    QString phrase;  // as listed: DébutPhrase " ** " FinPhrase, or FinPhrase alone
};
// The stock phrases in stored order; with `numero`, only those of that number.
std::vector<PhraseStock> LitPhrasesStock(const std::optional<QString>& numero = std::nullopt);
// The quote's lines, each Endroit followed by Ligne, in stored order.
QStringList LitLignesPhrasesDevis(long long numPatient, const QString& numDevis);
// Replaces the quote's lines by `lignes` (each split into its first four characters, Endroit, and the
// rest, Ligne), in order, in one write transaction, refused as DbError (nothing written) when TabPat no
// longer holds the patient.
void EnregistreLignesPhrasesDevis(common::NumeroPatient numPatient, const QString& numDevis, const QStringList& lignes);
// The place of a tooth button (0 to 31): "HG: ", "HD: ", "BG: ", "BD: "; and its tooth.
QString EndroitDent(int index);
int NumeroDent(int index);

// The phrases of the quote's four quarters (LesDevis), each joined by line feeds in list order.
struct QuadrantsDevis {
    QString HD, HG, BG, BD;
};
QuadrantsDevis LitQuadrantsDevis(long long numPatient, const QString& numDevis);

}  // namespace quotes
