#pragma once
// The tests' door to a patient number: the number a test names, or a text it was given (a worker's
// command line, a table of cases), read by the same readings as the program's doors (a row, a box), so
// that a test passes the type the code takes and the readings' cases are tried as they are. Only the
// tests have it: the program reads its numbers from rows and boxes (common/programme/Session.h).
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace testsupport {

struct NumerosPatientDesTests {
    // A text as a box or a stored text gives it; a value as a row gives it.
    static std::optional<common::NumeroPatient> lit(const QString& texte) { return common::NumeroPatient::lit(texte); }
    static std::optional<common::NumeroPatient> lit(const platform::Variant& valeur) {
        return common::NumeroPatient::lit(valeur);
    }
};

// `n` read as a row holding it gives it (0, the rows' mark of no patient, included). A negative `n` is
// no patient number and throws.
inline common::NumeroPatient NumeroPatientTest(long long n) {
    const auto numero = NumerosPatientDesTests::lit(platform::Variant(n));
    if (!numero) throw std::invalid_argument("no patient number");
    return *numero;
}
// A text given to a test (a worker's argument) read as a box's text; nothing when it is no number.
inline std::optional<common::NumeroPatient> LitNumeroPatientTest(const QString& texte) {
    return NumerosPatientDesTests::lit(texte);
}

}  // namespace testsupport

namespace common {
// In the tests, a patient number compares with the number a test names, and prints as it.
inline bool operator==(const NumeroPatient& n, long long m) { return n.valeur() == m; }
inline void PrintTo(const NumeroPatient& n, std::ostream* os) { *os << n.valeur(); }
}  // namespace common
