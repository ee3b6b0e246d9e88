/*
 * Reads and adds patients in the patient base for the creation of a patient from the book.
 * LitHomonymes fetches the namesakes and NiveauHomonymie turns them into the words of a question.
 * EnregistreNouveauPatient does not look for namesakes itself, so a caller that wants the question
 * asked must do so before saving. Saving writes to two bases in one unit of work.
 */
#include "appointments/NouveauPatient.h"

#include "common/donnees/Bases.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"

namespace appointments {

namespace Bases = common::Bases;

namespace Bases = common::Bases;

using platform::Variant;
using platform::db::Database;

namespace carnet {

// Trimming serves only the blank test; the title itself is returned untouched.
QStringList LitTitres() {
    QStringList titres;
    Database db(Bases::Patient());
    db.forEachRow(QStringLiteral("select distinct(Titre) from TabPat"), {}, [&](const platform::db::Row& r) {
        if (!r.isNull(0) && !r.text(0).trimmed().isEmpty()) titres << r.text(0);
    });
    db.close();
    return titres;
}

// Only the first character changes, the rest keeps its case: " jean PAUL " gives "Jean PAUL".
QString PrenomSaisi(const QString& prenom) {
    const QString t = prenom.trimmed();
    if (t.isEmpty()) return t;
    return t.left(1).toUpper() + t.mid(1);
}

std::vector<Homonyme> LitHomonymes(const QString& nom, const QString& prenom) {
    std::vector<Homonyme> v;
    Database db(Bases::Patient());
    db.forEachRow(QStringLiteral("select DateNais, NumeroSS from TabPat where Nom = ? and Prenom = ?"),
                  {nom.trimmed(), prenom.trimmed()}, [&](const platform::db::Row& r) {
                      Homonyme h;
                      // A null field stays nullopt, which NiveauHomonymie never counts as equal,
                      // whereas a stored empty text does equal an empty entry.
                      if (!r.isNull(0)) h.DateNais = r.text(0);
                      if (!r.isNull(1)) h.NumeroSS = r.text(1);
                      v.push_back(h);
                  });
    db.close();
    return v;
}

// Each row starts again from level 1, so a later row can lower the level: a namesake with the same
// birth date followed by one with another date gives the level 1 text. Only a full match ends the
// loop at once. The number is compared only when the dates are equal, and both comparisons are
// exact, without trimming.
QString NiveauHomonymie(const std::vector<Homonyme>& homonymes, const QString& dateNais, const QString& numeroSS) {
    static const QString niveaux[3] = {
        QStringLiteral("nom et le même prénom"), QStringLiteral("nom,le même prénom et la même date de naissance"),
        QStringLiteral("nom,le même prénom,la même date de naissance et le même numero de sécu")};
    QString texte;
    for (const Homonyme& h : homonymes) {
        texte = niveaux[0];
        if (h.DateNais && *h.DateNais == dateNais) {
            texte = niveaux[1];
            if (h.NumeroSS && *h.NumeroSS == numeroSS) return niveaux[2];
        }
    }
    return texte;
}

// Inserts the patient, reads the row back under its new number, then copies it to the list of
// created patients. An exception on the way leaves before the commit.
long long EnregistreNouveauPatient(const SaisieNouveauPatient& s, const QDate& aujourdhui) {
    const auto t = [](const QString& v) { return Variant(v.trimmed()); };
    platform::db::UnitOfWork u({Bases::Patient(), Bases::ListingPatientsCrees()});
    Database& patient = u.base(Bases::Patient());
    // The ten bound values come first, then seven empty texts, six zeros and 'N', for 24 columns;
    // a column added must get its value at the same position.
    patient.execute(
        QStringLiteral("insert into TabPat (Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville, DateNais, "
                       "NumeroSS, telephone, PROFESSION, Telephone1, NomJF, CAM, Medecin, AdrPar, mutuelle, TauxCam, "
                       "TauxMut, PenChargeTp, [Option], Filler1, Filler2, cmu) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "'', '', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 'N')"),
        {t(s.Titre), t(s.Nom), t(s.Prenom), t(s.Adresse1), t(s.Adresse2), t(s.CodePostal), t(s.Ville),
         Variant(s.DateNais), t(s.NumeroSS), t(s.telephone)});
    // The number the insert gave the row, whatever other workstations add meanwhile.
    const long long cptid = patient.lastInsertRowId();
    // Reading back inside the unit gives the row as stored, including Portable, DateDerLg and
    // MontantHis, which the insert does not set.
    std::vector<Variant> ligne;
    patient.forEachRow(QStringLiteral("select Nom, Prenom, telephone, Portable, Adresse1, Adresse2, CodePostal, Ville, "
                                      "DateNais, DateDerLg, MontantHis, NumeroSS from TabPat where Cptid = ?"),
                       {Variant(cptid)}, [&](const platform::db::Row& r) {
                           for (int k = 0; k < r.columnCount(); ++k) ligne.push_back(r.value(k));
                       });
    if (!ligne.empty()) {
        // NumeroSS is reached as the last column of the select above, so it must stay last there.
        Variant& numero = ligne.back();
        if (numero.isNull() || numero.toText().isEmpty()) numero = Variant(QStringLiteral(" "));
        const QString jour = aujourdhui.toString(QStringLiteral("dd/MM/yyyy"));
        // Three values here and the twelve read back fill the fifteen placeholders, in the order
        // of the column list.
        platform::db::Params p{Variant(jour), Variant(common::DateVersInversee(jour)), Variant(cptid)};
        p.insert(p.end(), ligne.begin(), ligne.end());
        u.base(Bases::ListingPatientsCrees())
            .execute(
                QStringLiteral("insert into LesPatients (DateCréationFiche, DateCréationFicheInv, NumPatient, Nom, "
                               "Prenom, telephone, Portable, Adresse1, Adresse2, CodePostal, Ville, DateNais, "
                               "DateDerLg, MontantHis, NumeroSS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                p);
    }
    u.commit();
    return cptid;
}

}  // namespace carnet

}  // namespace appointments
