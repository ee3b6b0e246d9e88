#include "mainwindow/ElargitColonnes.h"

#include "common/Globals.h"
#include "common/clsDataAccess.h"

#include <initializer_list>

namespace {

struct Colonne {
    const char* nom;
    int largeur;
};

struct Table {
    const char* nom;
    std::initializer_list<Colonne> colonnes;
};

struct Base {
    const char* fichier;
    std::initializer_list<Table> tables;
};

constexpr Colonne nom150{"Nom", 150}, prenom150{"Prenom", 150};

// The databases in the order of the widening, each with its statements in order.
const Base kBases[] = {
    {"Acteseffectues.mdb", {{"AffichageHisto", {{"CodeSoin", 30}}}}},
    {"FSE.mdb", {{"histo", {{"LibelleRejet", 200}, {"NomPatient", 150}, {"PrenomPatient", 150}}}}},
    {"CarnetRDV.mdb", {{"RDV", {nom150, prenom150}}}},
    {"Fisoin.mdb", {{"FisoinParPrat", {{"code", 30}, {"Libelle", 30}}}}},
    {"Psoinuse.mdb", {{"PsoinPrat", {{"code", 30}}}}},
    {"PsoinuseDevis.mdb", {{"PsoinPrat", {{"code", 30}}}}},
    {"ImpressionPatients.mdb", {{"Patient", {nom150, prenom150}}}},
    {"LienAssurSocial.mdb",
     {{"LiensAssSocial", {{"NomAssSocial", 150}, {"PrenomAssSocial", 150}, {"NomPatient", 150}, {"PrenomPatient", 150}}}}},
    {"LIENFAM.MDB", {{"TabLienFam", {{"NLienFam", 150}, {"PlienFam", 150}, nom150, prenom150}}}},
    {"LIENFAMR.MDB", {{"TabLienFamRg", {nom150, prenom150}}}},
    {"NouveauPatient.mdb", {{"TabPat", {nom150, prenom150}}}},
    {"Param.mdb", {{"Praticien", {nom150, prenom150}}}},
    {"ParamPlanBouche.mdb", {{"ActeInitialisation", {{"code", 30}}}, {"Actes", {{"code", 30}}}, {"ActeTraitement", {{"code", 30}}}}},
    {"Patient.mdb",
     {{"TabPat", {nom150, prenom150, {"NlienFam", 150}, {"PlienFam", 150}, {"AssureSocN", 150}, {"AssureSocP", 150}}}}},
    {"PatientArchivé.mdb",
     {{"TabPat", {nom150, prenom150, {"NlienFam", 150}, {"PlienFam", 150}, {"AssureSocN", 150}, {"AssureSocP", 150}}}}},
    {"Recette.mdb", {{"TabRecet", {{"RNomPat", 150}, {"RPrenomPat", 150}, {"RNomPayeur", 150}, {"RPrenomPayeur", 150}}}}},
    {"Recettew.mdb", {{"TabRecetw", {{"RNomPat", 150}, {"RPrenomPat", 150}, {"RNomPayeur", 150}, {"RPrenomPayeur", 150}}}}},
    {"teletrans.mdb", {{"Teletrans", {nom150, {"prenom", 150}}}}},
    {"ZeroRDV.mdb", {{"RDV", {nom150, prenom150}}}},
};

void elargit(bool avecHistorique) {
    AdoConnection connexion;
    for (const Base& base : kBases) {
        if (!avecHistorique && &base == &kBases[0]) continue;
        const QString chemin = CheminFichiers + u'\\' + QString::fromUtf8(base.fichier);
        connexion.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + chemin;
        connexion.setJetDatabase(chemin);
        connexion.Open();
        for (const Table& table : base.tables)
            for (const Colonne& colonne : table.colonnes)
                connexion.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 VARCHAR(%3)")
                                      .arg(QString::fromUtf8(table.nom), QString::fromUtf8(colonne.nom))
                                      .arg(colonne.largeur));
        connexion.Close();
    }
}

}  // namespace

void ElargitColonnesTexte() { elargit(true); }

void ElargitColonnesTexteHisto2() { elargit(false); }
