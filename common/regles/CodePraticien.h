#pragma once
// A practitioner's code ("01" to "99": the code of a row of Praticien in Param.mdb), as its one reading
// gave it. It is a type of its own, neither a patient number nor a plain number: the rows that name a
// practitioner (a receipt's Rcodepraticien, a payment's NumPraticien) and the letterhead's practitioner
// take a CodePraticien, which only LitCodePraticien and LitCodePraticienExistant make, so that no code
// made from a number written in the code, nor one read by the patient number's reading, names a
// practitioner there.
//
// The code comes as text: typed into a line window, chosen on the main window (the session's code), or
// stored in a row. Codes are read and compared as numbers: "1" and "01" name one practitioner.
#include <QString>
#include <compare>
#include <optional>

namespace common {

class CodePraticien;
// The code a text names: one or two digits (blanks around them ignored), 1 to 99; nothing otherwise
// ("", "0", "zz", "123", "1,5"). Whether a practitioner has it is not looked up.
std::optional<CodePraticien> LitCodePraticien(const QString& texte);
// The same, when a practitioner of the practice has it (a row of Praticien); nothing otherwise, so that no
// act, payment or account is filed under a practitioner who does not exist. Errors of the database layer
// go to the caller.
std::optional<CodePraticien> LitCodePraticienExistant(const QString& texte);

class CodePraticien {
public:
    int valeur() const { return valeur_; }  // 1 to 99, as Parametres and Praticien compare it (clng(codeprat))
    QString texte() const { return QStringLiteral("%1").arg(valeur_, 2, 10, QLatin1Char('0')); }  // "01"
    friend bool operator==(const CodePraticien&, const CodePraticien&) = default;
    friend auto operator<=>(const CodePraticien&, const CodePraticien&) = default;

private:
    explicit CodePraticien(int n) : valeur_(n) {}
    friend std::optional<CodePraticien> LitCodePraticien(const QString& texte);

    int valeur_;
};

}  // namespace common
