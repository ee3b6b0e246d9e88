#pragma once
// The print settings of the paper forms, documents and listings, as the window ParamImp edits them:
//   - the 17 print fields of the first Cabinet row of the workstation's Param.MDB, mirrored in
//     common::MargesImpression (MargeHD ... tailleCondenseFSS);
//   - the printer font numbers of the first Imprime row of the workstation's Impression.mdb (NormCou,
//     CondCou, ExpCou, NormFss, Condfss; -1 for none), each the font's position in the printer's list;
//   - the practitioner's offsets, the two quoted items of CheminFichiers\PosFss.<code> (care sheet,
//     prior-agreement form);
//   - the practice's date line, record 1 of CheminFichiers\Filidate (a typed text: 2-byte type 8, 2-byte
//     length, the characters, in a record of 128 bytes).
// Reading writes nothing. The files are written whole (a temporary file renamed over the old one); a
// position file held by another workstation is tried again a few times, then the failure is told.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace settings {

// The Cabinet columns of the 17 fields, in the order of MargesImpression.
const std::array<const char*, 17>& ColonnesMargesImpression();

struct PolicesImpression {
    std::array<int, 5> numeros{-1, -1, -1, -1, -1};
};
PolicesImpression LitPolicesImpression();

// The date line's text; nothing when the file is missing or its record holds no value.
std::optional<QString> LitLigneDate();
// The items of the practitioner's position file (quotes removed); nothing when there is no file.
// *tenu: the file stayed held by another workstation past the tries (nothing read then).
std::optional<QStringList> LitPositionsFss(const QString& codePraticien, bool* tenu = nullptr);

struct ReglagesImpression {
    std::array<int, 17> marges{};
    PolicesImpression polices;
    QString ligneDate;
    std::optional<std::array<QString, 2>> positions;  // nothing: the position file is left as it is
};
// Writes the Cabinet row (added when there is none), Imprime, the date line and the position file, and
// sets MargesImpression. On failure returns the French description of what was not written (what
// came before stays written).
std::optional<QString> EnregistreReglagesImpression(const ReglagesImpression& r, const QString& codePraticien);

// "Nombre entier" of a box: empty gives 0; nothing when the text is not a whole number within 16 bits.
std::optional<int> LitEntierCase(const QString& texte);

}  // namespace settings
