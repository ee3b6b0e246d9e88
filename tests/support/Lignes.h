#pragma once
// Row writers for the other tables of the practice: practitioners, the fee schedule, the dental
// chart's codes and materials, family links, takings, the appointment book, drugs, electronic claims,
// reminders and quotes. Each writes a list of rows in one transaction (Cabinet.h has the history's
// rows and the patients). A field left Null is not filled.
#include "platform/core/Variant.h"

#include <QString>
#include <array>
#include <vector>

namespace testsupport {

// Praticien (Param.mdb).
struct LignePraticien {
    QString code;  // codeprat, "01"
    platform::Variant nom = platform::Variant::null();
};
void ajoutePraticiens(const std::vector<LignePraticien>& praticiens);

// fisoinparprat (Fisoin.mdb): a practitioner's act of the fee schedule.
struct LigneSoinParPrat {
    long long prat = 1;
    QString code;
    QString libelle;
    platform::Variant complet2 = platform::Variant::null();
    platform::Variant complet = platform::Variant::null();
    QString codess = QStringLiteral("SC");
    QString quantite = QStringLiteral("1");
    QString montant = QStringLiteral("0");
    long long famille = 0;  // famindex
    platform::Variant matiere = platform::Variant::null();
};
void ajouteSoinsParPrat(const std::vector<LigneSoinParPrat>& soins);

// The dental chart's codes (table Actes, or ActeInitialisation) and materials (Matières, or
// MatièresInitialisation) of paramplanbouche.mdb.
struct LigneCodePlanBouche {
    QString code;
    QString prat = QStringLiteral("01");
    QString type;  // TypeActe
    long long couleur = 0;
};
void ajouteCodesPlanBouche(const std::vector<LigneCodePlanBouche>& codes, bool initialisation = false);
struct LigneMatierePlanBouche {
    QString matiere;
    QString prat = QStringLiteral("01");
    long long couleur = 65535;
};
void ajouteMatieresPlanBouche(const std::vector<LigneMatierePlanBouche>& matieres, bool initialisation = false);

// TabLienFam (Lienfam.mdb): `patient` is a member of the family of `chef`.
struct LigneLienFamille {
    long long patient = 0;  // NumPat
    long long chef = 0;     // NumLien
    platform::Variant nom = platform::Variant::null();
    platform::Variant prenom = platform::Variant::null();
    platform::Variant nomLien = platform::Variant::null();     // NLienFam
    platform::Variant prenomLien = platform::Variant::null();  // PLienfam
};
void ajouteLiensFamille(const std::vector<LigneLienFamille>& liens);

// TabRecet (Recette.mdb): a line of the takings.
struct LigneRecette {
    long long numero = 0;  // RNordre
    QString date;          // Rdate
    long long patient = 0;
    QString montant;                                       // MontantEuro
    platform::Variant prat = platform::Variant::null();    // Rcodepraticien
    platform::Variant compte = platform::Variant::null();  // RCompteBanq
    platform::Variant libelle = platform::Variant::null();
    platform::Variant nom = platform::Variant::null();
    platform::Variant prenom = platform::Variant::null();
    platform::Variant codeEdite = platform::Variant::null();  // rcodeedite
};
void ajouteRecettes(const std::vector<LigneRecette>& recettes);

// RDV (CarnetRDV.mdb): an appointment.
struct LigneRendezVous {
    QString nom;
    QString prenom = QStringLiteral("Prénom");
    QString telephone = QStringLiteral("0102030405");
    platform::Variant description = platform::Variant::null();
    long long patient = 0;
    QString date;   // Date1, "dd/MM/yyyy"
    QString debut;  // "hh:mm:ss"
    QString fin;
    long long prat = 1;
    bool professionnel = true;
    bool present = false;
    long long fauteuil = 0;
    QString dateInv;  // "yyyyMMdd"
};
void ajouteRendezVous(const std::vector<LigneRendezVous>& rendezVous);

// Config (CarnetRDV.mdb): a configuration of the book, Monday to Sunday shown and greyed as given.
struct LigneConfigCarnet {
    QString nom;
    bool defaut = false;
    long long prat = 1;
    long long fauteuil = 0;
    long long intervalle = 15;
    QString matinDebut = QStringLiteral("08:00:00"), matinFin = QStringLiteral("12:00:00");
    QString apresMidiDebut = QStringLiteral("14:00:00"), apresMidiFin = QStringLiteral("19:00:00");
    long long jours = 6;
    long long repos = 0;
    std::array<long long, 7> affiche{1, 2, 3, 4, 5, 6, 0};
    std::array<long long, 7> grise{0, 0, 0, 0, 0, 0, 0};
};
void ajouteConfigsCarnet(const std::vector<LigneConfigCarnet>& configs);

// Medicaments.mdb: families, drugs and their dosages.
struct LigneFamilleMedicament {
    long long numero = 0;
    QString nom;
};
void ajouteFamillesMedicament(const std::vector<LigneFamilleMedicament>& familles);
struct LigneMedicament {
    long long numero = 0;                               // numpoint
    platform::Variant nom = platform::Variant::null();  // nommedic
    QString nomLong;
    platform::Variant conditionnement = platform::Variant::null();
    platform::Variant contenance = platform::Variant::null();
    std::array<long long, 4> familles{0, 0, 0, 0};
    platform::Variant nl = platform::Variant::null();
};
void ajouteMedicaments(const std::vector<LigneMedicament>& medicaments);
struct LignePosologie {
    long long numero = 0;  // numpoint
    QString posologie;
    std::array<platform::Variant, 4> contreIndications{platform::Variant::null(), platform::Variant::null(),
                                                       platform::Variant::null(), platform::Variant::null()};
    QString indication;
    QString conditionnement;
    QString contenance;
};
void ajoutePosologies(const std::vector<LignePosologie>& posologies);

// histo (FSE.mdb): an electronic claim sent.
struct LigneFseEnvoyee {
    QString numero;  // NumFSE
    QString prat;    // CodePrat
    QString patient;
    QString nom;
    QString prenom = QStringLiteral("Jean");
    platform::Variant numSS = platform::Variant::null();
    platform::Variant dateEnvoi = platform::Variant::null();
    platform::Variant lettre = platform::Variant::null();  // LettreValid
    platform::Variant facture = platform::Variant::null();
    platform::Variant remboursable = platform::Variant::null();
    platform::Variant restant = platform::Variant::null();
    QString tiersPayant;
    QString cmu = QStringLiteral("non");
    QString etat;
    platform::Variant lot = platform::Variant::null();
    platform::Variant reglementCmu = platform::Variant::null();
};
void ajouteFsesEnvoyees(const std::vector<LigneFseEnvoyee>& fses);

// Teletrans (teletrans.mdb): a practitioner's claims settings.
struct LigneTeletrans {
    QString prat = QStringLiteral("01");
    QString lecteur = QStringLiteral("L1");
    QString numFact;
    QString nossordre = QStringLiteral("10001234567");
    platform::Variant codeWeb = platform::Variant::null();    // codeWebFSE
    platform::Variant compteCmu = platform::Variant::null();  // NumCompteCMU
};
void ajouteTeletrans(const std::vector<LigneTeletrans>& reglages);

// Relances (RelancesKorsa.mdb): a reminder sent to a patient.
struct LigneRelance {
    long long patient = 0;
    long long numero = 1;  // NumRelance
    QString date;
};
void ajouteRelances(const std::vector<LigneRelance>& relances);

// Devis (Devis.mdb): a line of a patient's quote.
struct LigneDevis {
    long long patient = 0;
    long long devis = 1;
    long long ligne = 2;
    QString code;
    QString nature;
    QString nature2;
    QString lc;     // LcDev
    QString coeff;  // CoeffDev
    platform::Variant element = platform::Variant::null();
    platform::Variant honoraire = platform::Variant::null();
    platform::Variant basess = platform::Variant::null();
    platform::Variant restacharg = platform::Variant::null();
    QString date;  // DateDevis
};
void ajouteLignesDevis(const std::vector<LigneDevis>& lignes);

// LesCouleurs (CouleurPraticien.mdb): a practitioner's colour.
struct LigneCouleurPraticien {
    QString prat;
    long long couleur = 0;
};
void ajouteCouleursPraticien(const std::vector<LigneCouleurPraticien>& couleurs);

}  // namespace testsupport
