// The practice's database names give, for every file, the path the empty practice is built at.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "schema/Schema.h"

#include <gtest/gtest.h>

#include <QSet>

using common::EtatChemins;

namespace {

// Compares the list of database names used by the program with the schema's definitions, in both
// directions. The first pass takes each name to its definition and path and notes it; the second
// goes through each definition's places and looks for the noted name. This function turns a name's
// group into a place, with the fixed root for any group it does not list, and the second pass does
// the reverse.
schema::Place placeOf(const char* espace) {
    const QString e = QString::fromLatin1(espace);
    if (e == QLatin1String("Bases")) return schema::DataFiles;
    if (e == QLatin1String("BasesPoste")) return schema::ProgramFiles;
    if (e == QLatin1String("BasesImpression")) return schema::ProgramPrint;
    return schema::FixedRoot;
}

TEST(DatabaseNames, EveryNameIsAPracticeFileInItsPlaceAndEveryFileHasItsNames) {
    // Program and data are on different drives, so a name resolved against the wrong folder gives
    // a different path.
    EtatChemins.CheminProgramme = QStringLiteral("D:\\Prog");
    EtatChemins.CheminDonnees = QStringLiteral("E:\\Cabinet");
    EtatChemins.CheminFichiers = EtatChemins.CheminDonnees + QStringLiteral("\\Fichiers");
    const schema::Folders folders{EtatChemins.CheminProgramme, EtatChemins.CheminDonnees};

    QSet<QString> named;
    for (const common::NomBase& b : common::ToutesLesBases()) {
        const schema::DatabaseDef* def = schema::findDatabase(b.fichier);
        ASSERT_NE(def, nullptr) << b.fichier.toStdString();
        EXPECT_EQ(def->fileName, b.fichier) << "spelled as the practice spells it";
        const schema::Place place = placeOf(b.espace);
        // Places are bit flags, as one database may exist in several; the name's place must be
        // among them.
        EXPECT_TRUE(def->places & place) << b.espace << " " << b.fichier.toStdString();
        EXPECT_EQ(b.chemin(), schema::databasePath(*def, place, folders));
        named.insert(QString::fromLatin1(b.espace) + b.fichier);
    }
    for (const schema::DatabaseDef& def : schema::allDatabases())
        for (const schema::Place place :
             {schema::FixedRoot, schema::ProgramFiles, schema::ProgramPrint, schema::DataFiles}) {
            // A file in two places needs two names, one per group, which is why the group is part
            // of the noted key.
            if (!(def.places & place)) continue;
            const char* espace = place == schema::DataFiles      ? "Bases"
                                 : place == schema::ProgramFiles ? "BasesPoste"
                                 : place == schema::ProgramPrint ? "BasesImpression"
                                                                 : "BasesRacine";
            EXPECT_TRUE(named.contains(QString::fromLatin1(espace) + def.fileName))
                << def.fileName.toStdString() << " has no name in " << espace;
        }
}

}  // namespace
