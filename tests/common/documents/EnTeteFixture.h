#pragma once
// A practice for the letterhead blocks: practitioner 01 with letterhead lines (one padded, one made of
// blanks, one doubled, lines 16 and 26 beyond the short headers), a patient with blanks around his
// fields and no second address line, the practitioner and the practice's town with outer blanks kept;
// practitioner 01 and that patient current. `cellules` reads a saved header's first table in reading
// order from its first cell.
#include "common/programme/Session.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/word/WordDocument.h"
#include "tests/platform/word/SavedDocx.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <QFile>

namespace entetetest {

inline void execute(const QString& base, const QString& sql, const platform::db::Params& valeurs = {}) {
    platform::db::Database db(testsupport::CabinetNeuf::fichier(base));
    testsupport::enScenario([&] { db.execute(sql, valeurs); });
}

// The file's bytes (a .doc name is its .docx), empty when it is missing.
inline QByteArray contenu(const QString& cheminWindows) {
    QFile f(platform::fs::nativePath(platform::word::docxName(cheminWindows)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cells of the saved document's first table, row after row.
inline QStringList cellules(const QString& cheminWindows) {
    QStringList c;
    for (const QStringList& ligne :
         SavedDocx(platform::fs::nativePath(platform::word::docxName(cheminWindows))).table(0))
        c << ligne;
    return c;
}

class EnTetePratique : public testsupport::WindowPracticeTest<> {
protected:
    long long patient = 0;

    void SetUp() override {
        WindowPracticeTest::SetUp();
        execute(QStringLiteral("ParamImpression.mdb"), QStringLiteral("delete from Parametres"));
        const char* const lignes[][3] = {{"1", "1", "  Cabinet dentaire du Parc  "},
                                         {"1", "2", "12 avenue Foch"},
                                         {"1", "2", "doublon"},
                                         {"1", "3", "   "},
                                         {"1", "16", "Ligne seize"},
                                         {"1", "26", "Ligne vingt-six"},
                                         {"2", "4", "Autre praticien"}};
        for (const auto& l : lignes)
            execute(QStringLiteral("ParamImpression.mdb"),
                    QStringLiteral("insert into Parametres (CodePrat, NumLigne, LgPerso) values (?, ?, ?)"),
                    {QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2])});
        patient = ajoutePatientAdresse(QStringLiteral(" DURAND "), platform::Variant::null());
        execute(QStringLiteral("Param.mdb"),
                QStringLiteral("update Praticien set Titre = ' Dr', Nom = 'MARTIN ', Prenom = 'Claire' "
                               "where codeprat = '01'"));
        execute(QStringLiteral("Param.mdb"), QStringLiteral("update Cabinet set Ville = ' Villeurbanne '"));
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        testsupport::RendPatientCourant(patient);
    }

    static long long ajoutePatientAdresse(const QString& nom, const platform::Variant& adresse2) {
        platform::db::Database db(testsupport::CabinetNeuf::fichier(QStringLiteral("Patient.mdb")));
        db.execute(QStringLiteral("insert into TabPat (Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville) "
                                  "values (' M. ', ?, ' Paul ', ' 3 rue Haute ', ?, '69001', ' Lyon ')"),
                   {nom, adresse2});
        return db.scalar(QStringLiteral("select max(Cptid) from TabPat")).toLong();
    }
};

}  // namespace entetetest
