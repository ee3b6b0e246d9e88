#pragma once
// The access code of the claims service's history (codeWebFSE of Teletrans, teletrans.mdb), kept
// encrypted: AES-256-GCM under the practice key, in the text form
//     $aes256gcm$v=1$<nonce>$<ciphertext and tag>        (base64, no padding)
// bound to the practitioner (his code's number is authenticated with it, so a value copied to another
// practitioner's row does not decrypt). A stored value not in that form was written in clear by an
// earlier version: it is still read as it stands, and the practitioner editor encrypts it at its next
// save.
//
// The practice key: 32 random bytes in the file "CleTeletrans.cle" of the data root (CheminDonnees),
// beside the shared databases but outside them, so that every workstation reads the same key; made on
// the first encryption with owner-only rights (0600). It is never written in a database, a message or
// the trace file. Without the key an encrypted value cannot be read: the readers raise error 5 with a
// French text that names the key file, never the code.
#include <QString>

namespace common {

// The key file's path text (Windows form), under the data root.
QString CheminCleTeletrans();

// True when the stored text is in the encrypted form above.
bool EstCodeWebFSEChiffre(const QString& stocke);
// The stored form of a typed code for a practitioner ("01"); makes the key when there is none yet.
QString ChiffreCodeWebFSE(const QString& code, const QString& codePraticien);
// The code from its stored form; an old clear value is given back as it stands, an empty one as "".
// A value that does not decrypt (another key, another practitioner, damaged) raises error 5.
QString DechiffreCodeWebFSE(const QString& stocke, const QString& codePraticien);

// The claims' reader: the practitioner's access code, from his Teletrans row (codeprat as text);
// empty when he has no row or no code. Database errors go to the caller.
QString LitCodeWebFSE(const QString& codePraticien);

}  // namespace common
