#pragma once
// A patient number as a test names one: the number as a row holding it reads through the one reading
// (common::LitNumeroPatient), so that a test passes the type the code takes and never makes one by
// another way.
#include "common/programme/Session.h"
#include "platform/core/Variant.h"

#include <stdexcept>

namespace testsupport {

// `n` read as a row holding it gives it (0, the rows' mark of no patient, included). A negative `n` is
// no patient number and throws.
inline common::NumeroPatient NumeroPatientTest(long long n) {
    const auto numero = common::LitNumeroPatient(platform::Variant(n));
    if (!numero) throw std::invalid_argument("no patient number");
    return *numero;
}

}  // namespace testsupport
