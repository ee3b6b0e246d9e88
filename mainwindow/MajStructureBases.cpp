#include "mainwindow/MajStructureBases.h"

#include "claims/creation/EnregistrementFSE.h"
#include "common/donnees/Bases.h"
#include "common/enregistrements/TableFields.h"
#include "common/enregistrements/clsCabinet.h"
#include "common/enregistrements/clsDataAccess.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/Globals.h"
#include "common/programme/clsLogger.h"
#include "common/regles/Historique.h"
#include "common/regles/SoldePatient.h"
#include "common/textes/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"
#include "schema/Schema.h"

#include <initializer_list>
#include <memory>

namespace mainwindow {

namespace Bases = common::Bases;
using common::clsCabinet;
using common::clsDataAccess;
using common::EtatChemins;
using common::EtatDuCommun;
using common::EtatTypeCabinet;

using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::FieldDef;
using platform::db::JetType;
using platform::db::TableDef;

std::function<void()> MiseEnPageTypeCabinet;

namespace {

// DAO's field type codes, as ModifieChampTable takes them.
constexpr int dbBoolean = 1;
constexpr int dbInteger = 3;
constexpr int dbDouble = 7;
constexpr int dbText = 10;

struct Champ {
    const char* nom;
    int type;
    int taille;  // text width; 0 for the other types
};

// One field addition: the table of an open database, its fields, and the message shown when the
// table cannot be changed.
struct Ajout {
    const char* table;
    std::initializer_list<Champ> champs;
    const char* message;
};

QString texte(const char* utf8) { return QString::fromUtf8(utf8); }

void afficheErreur(const char* message) {
    platform::ui::services().msgBox(texte(message), platform::ui::vbCritical, QStringLiteral("Erreur"));
}

// Adds the missing fields of one step to a table of `base`. A missing table raises 3078. When
// the database refuses changes, shows the step's message and returns false: the stage ends.
bool ajouteChamps(Database& base, const Ajout& a) {
    const QString table = texte(a.table);
    if (!base.hasTable(table)) throw DbError::make(DbError::ObjectNotFound, table);
    const common::DefinitionTable definition{base, table};
    if (!definition.Updatable()) {
        afficheErreur(a.message);
        return false;
    }
    for (const Champ& c : a.champs) {
        const QString nom = texte(c.nom);
        if (base.field(table, nom)) continue;  // already there: nothing to try
        common::ModifieChampTable(definition, QStringLiteral("APPEND"), nom, Variant(c.type),
                                  c.taille > 0 ? Variant(c.taille) : Variant());
    }
    return true;
}

// One step in its own database, opened for it and closed at its end.
bool etapeMaj(const QString& chemin, const Ajout& a) {
    Database base(chemin);
    return ajouteChamps(base, a);
}

// From the creation of ModifPatient on, a failing step is skipped: only a table that exists and
// cannot be changed ends the stage (false). A skipped step is never silent: the trace file names it.
template <class F>
bool sansEchec(F&& f) {
    try {
        return f();
    } catch (const DbError& e) {
        EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("MajStructureBases"));
        EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Mise à jour de structure non faite"),
                                           {platform::Variant(e.number()), platform::Variant(e.description())});
        return true;
    } catch (const std::exception& e) {
        EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("MajStructureBases"));
        EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Mise à jour de structure non faite"),
                                           {platform::Variant(QString::fromUtf8(e.what()))});
        return true;
    }
}

// Stage A: the workstation's camera settings, bank accounts, contacts, created-patients log.
void etapeA() {
    if (!etapeMaj(common::BasesPoste::Param(), {"praticien",
                                             {{"choixCamera", dbInteger, 0}, {"CheminCamera", dbText, 255}},
                                             "Erreur ajout du champ 'Praticien' dans la base Param.mdb"}))
        return;
    if (!etapeMaj(Bases::ComptesBanques(),
               {"Comptes", {{"PourcentageRétrocession", dbDouble, 0}}, "Erreur ajout de champ dans la base contact "}))
        return;
    if (!etapeMaj(Bases::Contacts(),
               {"Contacts", {{"profession", dbText, 255}}, "Erreur ajout de champ dans la base contact "}))
        return;
    etapeMaj(Bases::ListingPatientsCrees(), {"LesPatients",
                                          {{"Portable", dbText, 255}, {"NumeroSS", dbText, 255}},
                                          "Erreur ajout de champ dans la base ListingPatientsCrees (Portable)"});
}

// Reads the practice type; an empty one becomes "1", written onto the practice row.
void lisTypeCabinet() {
    auto donnees = std::make_shared<clsDataAccess>();
    donnees->OpenConnectionAccess(Bases::Param(), QString(), QString(), QString(), QString());
    clsCabinet cabinet;
    cabinet.DataObject(donnees);
    cabinet.SQLSelect();
    if (!cabinet.TypeCabinet().isEmpty()) {
        EtatTypeCabinet.TypeCabinetEnCours = cabinet.TypeCabinet();
    } else {
        // Only the type is written onto the row read (found by adr1): writing the whole record
        // back would fail on a row whose numeric settings are empty, and stop every start.
        EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
        cabinet.TypeCabinet(QStringLiteral("1"));
        // Structure upgrade at the start: the empty practice type set once, before any window shows it.
        const platform::db::WriteWithoutComparison sansComparaisonMiseAJour(platform::db::NoComparisonNeeded::Upgrade,
                                                                            {QStringLiteral("Cabinet")});
        donnees->SQLExecute(QStringLiteral("UPDATE Cabinet SET TypeCabinet = '1' WHERE adr1 = '") +
                            common::DoubleApostrophes(cabinet.adr1()) + QStringLiteral("'"));
    }
}

TableDef modifPatient() {
    // The code takes the engine's default width of a text field.
    return TableDef{QStringLiteral("ModifPatient"),
                    {FieldDef(QStringLiteral("ModificationPatient"), JetType::Boolean),
                     FieldDef(QStringLiteral("codepraticien"), JetType::Text, 50)},
                    {}};
}

// The saved queries of Actes.mdb, in the order in which their texts are set.
const struct {
    const char* nom;
    const char* texte;
} kRequetesActes[] = {
    {"RequêteActe",
     "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
     "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
     "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
     "Actes.retienlettress, TEST.NumPatient, Actes.Heure, Actes.Solde, Actes.AFaire FROM Actes INNER JOIN TEST "
     "ON Actes.NumPatient = TEST.NumPatient;"},
    {"RequeteMAJActe",
     "UPDATE Actes INNER JOIN Actes1 ON Actes.NumActe = Actes1.NumActe SET Actes.DateActe = [Actes1].[DateActe], "
     "Actes.Libellé = [Actes1].[Libellé], Actes.CodeSecu = [Actes1].[CodeSecu], Actes.Coefficient = "
     "[Actes1].[Coefficient], Actes.MontantFrancs = [Actes1].[MontantFrancs], Actes.MontantEuros = "
     "[Actes1].[MontantEuros], Actes.NumPraticien = [Actes1].[NumPraticien], Actes.NumerosDent = "
     "[Actes1].[NumerosDent], Actes.Codefamille = [Actes1].[Codefamille], Actes.CodeSoin = [Actes1].[CodeSoin], "
     "Actes.Validé = [Actes1].[Validé], Actes.CodeProthesite = [Actes1].[CodeProthesite], Actes.lateinte = "
     "[Actes1].[lateinte], Actes.laface = [Actes1].[laface], Actes.retienlettress = [Actes1].[retienlettress], "
     "Actes.Heure = [Actes1].[Heure], Actes.Solde = [Actes1].[Solde], Actes.AFaire = [Actes1].[AFaire];"},
    {"RequeteModifActe",
     "SELECT DISTINCTROW Actes.NumActe, Actes.DateActe, Actes.Libellé, Actes.CodeSecu, Actes.Coefficient, "
     "Actes.MontantFrancs, Actes.MontantEuros, Actes.NumPatient, Actes.NumPraticien, Actes.NumerosDent, "
     "Actes.Codefamille, Actes.CodeSoin, Actes.Validé, Actes.CodeProthesite, Actes.lateinte, Actes.laface, "
     "Actes.retienlettress, Actes.Heure, Actes.Solde, Actes.AFaire FROM Actes INNER JOIN TEST ON Actes.NumActe = "
     "TEST.NumPatient;"},
    {"Requetetransferrequeteactes1",
     "UPDATE RequeteModifActe, Actes1 SET Actes1.NumActe = [RequeteModifActe].[NumActe], Actes1.DateActe = "
     "[RequeteModifActe].[DateActe], Actes1.Libellé = [RequeteModifActe].[Libellé], Actes1.CodeSecu = "
     "[RequeteModifActe].[CodeSecu], Actes1.Coefficient = [RequeteModifActe].[Coefficient], Actes1.MontantFrancs = "
     "[RequeteModifActe].[MontantFrancs], Actes1.MontantEuros = [RequeteModifActe].[MontantEuros], "
     "Actes1.NumPraticien = [RequeteModifActe].[NumPraticien], Actes1.NumerosDent = "
     "[RequeteModifActe].[NumerosDent], Actes1.Codefamille = [RequeteModifActe].[Codefamille], Actes1.CodeSoin = "
     "[RequeteModifActe].[CodeSoin], Actes1.Validé = [RequeteModifActe].[Validé], Actes1.CodeProthesite = "
     "[RequeteModifActe].[CodeProthesite], Actes1.lateinte = [RequeteModifActe].[lateinte], Actes1.laface = "
     "[RequeteModifActe].[laface], Actes1.Heure = [RequeteModifActe].[Heure], Actes1.Solde = "
     "[RequeteModifActe].[Solde], Actes1.retienlettress = [RequeteModifActe].[retienlettress], Actes1.AFaire = "
     "[RequeteModifActe].[AFaire];"},
};

// The texts of the saved queries of Actes.mdb. A query missing from the file is not created; a
// text already as it should be is left alone.
void ecritRequetesActes(Database& actes) {
    for (const auto& r : kRequetesActes) {
        sansEchec([&] {
            const QString nom = texte(r.nom), sql = texte(r.texte);
            if (actes.hasQuery(nom) && actes.queryText(nom) != sql) actes.setQueryText(nom, sql, false);
            return true;
        });
    }
}

// Stage B: patients, practice, alarms, practice type and layout, ModifPatient, acts, history,
// colours.
void etapeB() {
    const bool champsAjoutes =
        etapeMaj(Bases::Patient(),
              {"tabpat", {{"NumPraticien", dbText, 2}}, "Erreur ajout de champ dans la base Patient (Portable)"}) &&
        etapeMaj(Bases::Param(), {"Cabinet", {{"TypeCabinet", dbText, 1}}, "Erreur ajout de champ dans la base Param "}) &&
        etapeMaj(Bases::Alarmes(), {"Alarme",
                                 {{"UniquementPourPatient", dbBoolean, 0}},
                                 "Erreur ajout de champ dans la base Alarmes (Portable)"});

    // The practice type is read whatever failed above, so that the layout and the menus follow it. A
    // type that cannot be read at all is taken as a dentist's practice, as an empty one is.
    try {
        lisTypeCabinet();
    } catch (const DbError&) {
        EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("1");
    }
    EtatTypeCabinet.TypeCabinetModifie = false;
    if (MiseEnPageTypeCabinet) MiseEnPageTypeCabinet();
    if (!champsAjoutes) return;

    Database preferences(Bases::PreferencesKORSA());
    // From here on a failing step is skipped.
    sansEchec([&] { return preferences.createTableIfMissing(modifPatient()); });
    preferences.close();

    bool suite = sansEchec([&] {
        Database actes(Bases::Actes());
        bool ok = sansEchec([&] {
            return ajouteChamps(
                actes,
                {"Actes1", {{"AFaire", dbBoolean, 0}}, "Erreur ajout de champ dans la table Actes1 de la base Acte "});
        });
        if (ok)
            ok = sansEchec([&] {
                return ajouteChamps(actes, {"Actes",
                                            {{"AFaire", dbBoolean, 0}},
                                            "Erreur ajout de champ dans la table Actes de la base Acte "});
            });
        if (ok) ecritRequetesActes(actes);
        return ok;
    });
    if (suite)
        suite = sansEchec([] {
            return etapeMaj(
                Bases::ActesEffectues(),
                {"AffichageHisto", {{"AFaire", dbBoolean, 0}}, "Erreur ajout de champ dans la base AffichageHisto "});
        });
    if (suite)
        sansEchec([] {
            return etapeMaj(Bases::Paramcouleurs(),
                         {"couleur", {{"RAAF", dbText, 20}}, "Erreur ajout de champ dans la base Paramcouleurs "});
        });
}

}  // namespace

DispositionTypeCabinet DispositionPourTypeCabinet(const QString& typeCabinet, bool fenetre800x600) {
    DispositionTypeCabinet d;
    d.masqueMenuOrtho = typeCabinet == QLatin1String("1");
    const bool ortho = typeCabinet == QLatin1String("2") || typeCabinet == QLatin1String("3");
    const QString dossier = EtatChemins.CheminProgramme + QStringLiteral("\\Dents\\Sreenshoot\\");
    if (!ortho) {
        d.image = dossier + (fenetre800x600 ? QStringLiteral("800x600version1.jpg") : QStringLiteral("1024x764.jpg"));
    } else {
        d.image = dossier + (fenetre800x600 ? QStringLiteral("interface_principal 800ortho.jpg")
                                            : QStringLiteral("interface_principal 1024ortho.jpg"));
        d.gaucheTautresTodf = fenetre800x600 ? 4100 : 5640;
        d.gaucheTprothesesTsoins = fenetre800x600 ? 1560 : 2040;
    }
    return d;
}

// The patient selections of the line databases read by NumPatient: a practice made before their
// index existed gets it here (a no-op once it is there; a failure is skipped).
static void indexeLignesPatients() {
    const std::pair<QString (*)(), const char*> lignes[] = {
        {Bases::Actes, "Actes"},
        {Bases::Initialisation, "Actes"},
        {Bases::Traitement, "Actes"},
        {Bases::Commentaires, "Commentaires"},
        {Bases::Prescriptions, "Prescriptions"},
        {Bases::Reglements, "Règlements"},
        {Bases::RelancesKorsa, "Relances"},
    };
    for (const auto& [base_, table] : lignes) {
        // Init-captures: the analyser's parser (clang 14) cannot read a lambda capturing a structured binding.
        sansEchec([&base_ = base_, &table = table] {
            Database base(base_());
            base.createIndex(texte(table), {QStringLiteral("NumPatient"), {QStringLiteral("NumPatient")}});
            return true;
        });
    }
    // The history lines are looked up by their number: the workstation's table, and the data folder's copy
    // that the start-up upgrades.
    for (QString (*histo)() : {Bases::ActesEffectues, common::BasesPoste::ActesEffectues}) {
        sansEchec([histo] {
            Database base(histo());
            base.createIndex(QStringLiteral("AffichageHisto"),
                             {QStringLiteral("NumLigneHisto"), {QStringLiteral("NumLigneHisto")}});
            return true;
        });
    }
    // The journal and the statistics read the acts and the receipts by date.
    sansEchec([&] {
        Database base(Bases::Actes());
        base.createIndex(QStringLiteral("Actes"), {QStringLiteral("DateActe"), {QStringLiteral("DateActe")}});
        return true;
    });
    for (const char* colonne : {"Rdate", "RNoPat"}) {
        sansEchec([&] {
            Database base(Bases::Recette());
            base.createIndex(QStringLiteral("TabRecet"), {texte(colonne), {texte(colonne)}});
            return true;
        });
    }
    // The patient search and the patient record's value lists read TabPat by these columns.
    for (const char* colonne : {"Nom", "Titre", "Ville", "CodePostal", "CAM"}) {
        sansEchec([&] {
            Database base(Bases::Patient());
            base.createIndex(QStringLiteral("TabPat"), {QStringLiteral("TabPat") + texte(colonne), {texte(colonne)}});
            return true;
        });
    }
    // The drug file window and the pickers list drugs by name.
    sansEchec([&] {
        Database base(Bases::Medicaments());
        base.createIndex(QStringLiteral("Medicament"),
                         {QStringLiteral("NomMedicLong"), {QStringLiteral("NomMedicLong"), QStringLiteral("numpoint")}});
        return true;
    });
    // The act catalogue and the chart's drawing rules are looked up by code.
    sansEchec([&] {
        Database base(Bases::Fisoin());
        base.createIndex(QStringLiteral("fisoinparprat"),
                         {QStringLiteral("fisoinparpratCode"), {QStringLiteral("code")}});
        return true;
    });
    for (const char* table : {"Actes", "ActeInitialisation", "ActeTraitement"}) {
        sansEchec([&] {
            Database base(Bases::ParamPlanBouche());
            base.createIndex(texte(table), {texte(table) + QStringLiteral("Code"), {QStringLiteral("code")}});
            return true;
        });
    }
}

// The members' shares of a family payment were once stored as texts ("12,50"); the column is an
// amount now. A table still holding texts is converted once, in one write transaction that reads the
// rows too, so that a share written meanwhile by another workstation is not left behind: each text is
// read as an amount, a blank one as none. A text that is no amount leaves the table as it was (the
// trace file names it), and the conversion is tried again at the next start.
static void convertitMontantsFamille() {
    Database base(Bases::Lienfamr());
    const QString table = QStringLiteral("TabLienFamRg"), montant = QStringLiteral("Montant"),
                  provisoire = QStringLiteral("MontantConverti");
    const auto champ = base.field(table, montant);
    if (!champ || champ->type != JetType::Text) return;
    base.inWriteTransaction([&] {
        std::vector<platform::db::Params> valeurs;
        std::optional<QString> illisible;
        base.forEachRow(QStringLiteral("select Montant from TabLienFamRg"), {}, [&](const platform::db::Row& r) {
            const QString t = r.text(0).trimmed();
            const auto m = t.isEmpty() ? std::optional<platform::Currency>() : common::LitMontant(t);
            if (!t.isEmpty() && !m) illisible = t;
            valeurs.push_back({m ? Variant(*m) : Variant::null(), Variant(r.rowId())});
        });
        if (illisible) {
            EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("MajStructureBases"));
            EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Montants familiaux laissés en texte"),
                                               {Variant(*illisible)});
            return;
        }
        // Structure upgrade at the start: the family amounts converted in place, once.
        const platform::db::WriteWithoutComparison sansComparaisonMiseAJour(platform::db::NoComparisonNeeded::Upgrade,
                                                                            {QStringLiteral("TabLienFamRg")});
        base.addField(table, FieldDef(provisoire, JetType::Currency));
        base.executeMany(QStringLiteral("update TabLienFamRg set MontantConverti = ? where rowid = ?"), valeurs);
        base.dropField(table, montant);
        base.addField(table, FieldDef(montant, JetType::Currency));
        base.execute(QStringLiteral("update TabLienFamRg set Montant = MontantConverti"));
        base.dropField(table, provisoire);
    });
}

// A planned act used to be taken off the balance when it was recorded, and given back when the
// patient's history was shown; a planned act now counts nowhere until it is done. The balances stored
// before are recomputed once under that rule, for every patient who has a planned act (the others'
// count no differently), and the row "Soldes sans les actes prévus" of MajFaites (Patient.mdb) says
// so: later starts only look at it. The recount, the balances
// and the row are one unit over the acts, the payments and the patients: a start stopped in between
// leaves every balance as it was and no row, so the next one runs it whole; two workstations starting
// at once run it once, the second finding the row inside its unit.
static void corrigeSoldesActesPrevus() {
    const schema::DatabaseDef* def = schema::findDatabase(QStringLiteral("Patient.mdb"));
    const schema::TableDef* majFaites = def ? def->table(QStringLiteral("MajFaites")) : nullptr;
    if (!majFaites) return;
    const QString marque = QStringLiteral("Soldes sans les actes prévus");
    const QString lecture = QStringLiteral("select NomMaj from MajFaites where NomMaj = ?");
    {
        Database patients(Bases::Patient());
        patients.createTableIfMissing(*majFaites);
        if (!patients.scalar(lecture, {Variant(marque)}).isNull()) return;
    }
    platform::db::UnitOfWork u({Bases::Actes(), Bases::Reglements(), Bases::Patient()});
    Database& patients = u.base(Bases::Patient());
    if (!patients.scalar(lecture, {Variant(marque)}).isNull()) return;
    // Structure upgrade at the start: the balances recomputed once under the rule for planned acts.
    const platform::db::WriteWithoutComparison sansComparaisonMiseAJour(platform::db::NoComparisonNeeded::Upgrade,
                                                                        {QStringLiteral("TabPat")});
    const long long corriges =
        common::RecalculeSoldesPatients(u.base(Bases::Actes()), u.base(Bases::Reglements()), patients);
    const QString jour = platform::ui::services().now().date().toString(QStringLiteral("yyyyMMdd"));
    patients.execute(QStringLiteral("insert into MajFaites (NomMaj, DateMaj) values (?, ?)"),
                     {Variant(marque), Variant(jour)});
    u.commit();
    EtatDuCommun.JournalAppli->CurrentProcedure(QStringLiteral("MajStructureBases"));
    EtatDuCommun.JournalAppli->IUPrint(1, QStringLiteral("Soldes recalculés sans les actes prévus"),
                                       {Variant(corriges)});
}

void NettoieSuperJournauxOrphelins() {
    for (const QString& dossier :
         {EtatChemins.CheminFichiers, EtatChemins.CheminProgramme + QStringLiteral("\\Fichiers")})
        platform::db::clearOrphanSuperJournals(dossier);
}

void MajStructureBases() {
    etapeA();
    etapeB();
    indexeLignesPatients();
    sansEchec([] {
        convertitMontantsFamille();
        return true;
    });
    // The claims keep the acts they validated and their lines name their practitioner.
    sansEchec([] {
        claims::MajBaseFSE();
        return true;
    });
    // Once the acts have their planned mark.
    sansEchec([] {
        corrigeSoldesActesPrevus();
        return true;
    });
}

}  // namespace mainwindow
