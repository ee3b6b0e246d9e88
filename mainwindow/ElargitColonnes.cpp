/*
 * Widens text columns from a table of data: kBases lists the databases, their tables and the
 * columns with their new sizes, and elargit walks it, sending one ALTER TABLE per column. A single
 * connection object is opened and closed again for each database in turn. The two public functions
 * differ only in the flag that decides whether the first entry is processed. To widen another
 * column, add it to kBases; the loop needs no change.
 */
#include "mainwindow/ElargitColonnes.h"

#include "common/donnees/Bases.h"
#include "common/enregistrements/clsDataAccess.h"

#include <initializer_list>

namespace mainwindow {

namespace Bases = common::Bases;

namespace {

struct Colonne {
    const char* nom;
    int largeur;
};

struct Table {
    const char* nom;
    // An initializer_list does not own its elements. Here they last as long as the static kBases;
    // a Table built in a function and returned from it would refer to elements already destroyed.
    std::initializer_list<Colonne> colonnes;
};

struct Base {
    // A function rather than a path: it is called when the widening runs, not while the static
    // table is being initialised, when the folder may not be set yet.
    QString (*chemin)();
    std::initializer_list<Table> tables;
};

constexpr Colonne nom150{"Nom", 150}, prenom150{"Prenom", 150};

// The databases in the order of the widening, each with its statements in order.
const Base kBases[] = {
    {Bases::ActesEffectues, {{"AffichageHisto", {{"CodeSoin", 30}}}}},
    {Bases::FSE, {{"histo", {{"LibelleRejet", 200}, {"NomPatient", 150}, {"PrenomPatient", 150}}}}},
    {Bases::CarnetRDV, {{"RDV", {nom150, prenom150}}}},
    {Bases::Fisoin, {{"FisoinParPrat", {{"code", 30}, {"Libelle", 30}}}}},
    {Bases::PSoinUse, {{"PsoinPrat", {{"code", 30}}}}},
    {Bases::PsoinuseDevis, {{"PsoinPrat", {{"code", 30}}}}},
    {Bases::ImpressionPatients, {{"Patient", {nom150, prenom150}}}},
    {Bases::LienAssurSocial,
     {{"LiensAssSocial",
       {{"NomAssSocial", 150}, {"PrenomAssSocial", 150}, {"NomPatient", 150}, {"PrenomPatient", 150}}}}},
    {Bases::Lienfam, {{"TabLienFam", {{"NLienFam", 150}, {"PlienFam", 150}, nom150, prenom150}}}},
    {Bases::Lienfamr, {{"TabLienFamRg", {nom150, prenom150}}}},
    {Bases::NouveauPatient, {{"TabPat", {nom150, prenom150}}}},
    {Bases::Param, {{"Praticien", {nom150, prenom150}}}},
    {Bases::ParamPlanBouche,
     {{"ActeInitialisation", {{"code", 30}}}, {"Actes", {{"code", 30}}}, {"ActeTraitement", {{"code", 30}}}}},
    {Bases::Patient,
     {{"TabPat", {nom150, prenom150, {"NlienFam", 150}, {"PlienFam", 150}, {"AssureSocN", 150}, {"AssureSocP", 150}}}}},
    {Bases::PatientArchive,
     {{"TabPat", {nom150, prenom150, {"NlienFam", 150}, {"PlienFam", 150}, {"AssureSocN", 150}, {"AssureSocP", 150}}}}},
    {Bases::Recette,
     {{"TabRecet", {{"RNomPat", 150}, {"RPrenomPat", 150}, {"RNomPayeur", 150}, {"RPrenomPayeur", 150}}}}},
    {Bases::Recettew,
     {{"TabRecetw", {{"RNomPat", 150}, {"RPrenomPat", 150}, {"RNomPayeur", 150}, {"RPrenomPayeur", 150}}}}},
    {Bases::Teletrans, {{"Teletrans", {nom150, {"prenom", 150}}}}},
    {Bases::ZeroRDV, {{"RDV", {nom150, prenom150}}}},
};

void elargit(bool avecHistorique) {
    common::AdoConnection connexion;
    for (const Base& base : kBases) {
        // The entry is recognised by its address, not its name: ActesEffectues must stay first in
        // kBases, otherwise the 800x600 window would skip a different database.
        if (!avecHistorique && &base == &kBases[0]) continue;
        const QString chemin = base.chemin();
        // The connection string and the Jet path must name the same file, and both are set before
        // Open.
        connexion.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + chemin;
        connexion.setJetDatabase(chemin);
        connexion.Open();
        // For CarnetRDV the first statement is ALTER TABLE RDV ALTER COLUMN Nom VARCHAR(150). The
        // names fill %1 and %2 together, then the width takes the remaining %3.
        for (const Table& table : base.tables)
            for (const Colonne& colonne : table.colonnes)
                connexion.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 VARCHAR(%3)")
                                      .arg(QString::fromUtf8(table.nom), QString::fromUtf8(colonne.nom))
                                      .arg(colonne.largeur));
        // Closed inside the loop because the same object opens the next database.
        connexion.Close();
    }
}

}  // namespace

void ElargitColonnesTexte() { elargit(true); }

// Leaves out kBases[0] alone; the other eighteen databases are widened in the same order.
void ElargitColonnesTexteHisto2() { elargit(false); }

}  // namespace mainwindow
