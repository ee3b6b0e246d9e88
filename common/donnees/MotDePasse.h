#pragma once
// The stored form of the practice's passwords: the software password (PasGene of Cabinet) and each
// practitioner's PasPrat and PasPratStat. A password is normalised (blanks removed at both ends,
// upper case); an empty normalised password is stored as an empty value (no password); any other is
// stored as a salted PBKDF2-HMAC-SHA512 digest in the versioned text form
//     $pbkdf2-sha512$v=1$i=<iterations>$<salt>$<digest>      (salt and digest in base64, no padding)
// never in clear. A stored value that is not in that form was written by an earlier version of the
// program: it is still accepted, compared in clear after the same normalisation. The windows that
// save a password write EmpreinteMotDePasse(typed text), which also replaces such an old clear value.
#include "platform/core/Variant.h"

#include <QString>
#include <optional>

namespace common {

// Blanks (spaces only, as the entry boxes give them) removed at both ends, then upper case.
QString NormaliseMotDePasse(const QString& motDePasse);

// The value to store for a typed password: empty when its normalised form is empty, else the digest
// of the normalised form with a fresh random salt (two calls give two different texts).
QString EmpreinteMotDePasse(const QString& motDePasse);

// True when the stored value is a digest of the form above (of any known version).
bool EstEmpreinteMotDePasse(const QString& stocke);

// True when a stored value is blank (no password): nothing, Null, spaces or NUL characters only.
bool MotDePasseVide(const platform::Variant& stocke);

// Whether the typed text matches the stored value: a digest is checked by deriving the typed text's
// normalised form with the digest's salt and iterations; an old clear value is compared with the
// typed text, both normalised. A blank stored value matches only a typed text that normalises to
// empty. A malformed digest matches nothing.
bool VerifieMotDePasse(const QString& saisi, const platform::Variant& stocke);

// The software password as stored (PasGene of Cabinet in the shared Param), read afresh; nothing
// when Cabinet has no row. Database errors go to the caller.
std::optional<platform::Variant> LitMotDePasseCabinet();

// True for a non-blank stored value still in clear (to be replaced by its digest when saved again).
bool MotDePasseEnClair(const platform::Variant& stocke);

}  // namespace common
