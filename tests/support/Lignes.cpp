/*
 * Turns lists of plain structs into parameterised inserts on the practice's databases. Each public
 * function gives the template ecrit a database, an insert text and a lambda that lays one struct's
 * fields out as values; ecrit gathers the rows and passes them on to ecritLignes. Values are
 * matched to columns by position alone, so the column list, the question marks and the lambda must
 * change together. The statements are all plain inserts: a second call with the same list asks for
 * the same rows again.
 */
#include "tests/support/Lignes.h"

#include "common/donnees/Bases.h"
#include "tests/support/Cabinet.h"

namespace testsupport {

namespace Bases = common::Bases;

namespace {

using Valeurs = std::vector<platform::Variant>;

// Writes one row of `sql` per element of `lignes`, with the values `valeurs` gives for it.
template <class T, class F>
void ecrit(const QString& base, const QString& sql, const std::vector<T>& lignes, F valeurs) {
    // The whole list is converted before anything is written, then passed in a single call, so the
    // rows go together rather than one write per element. An empty list still reaches ecritLignes,
    // with no rows.
    std::vector<Valeurs> v;
    v.reserve(lignes.size());
    for (const T& l : lignes) v.push_back(valeurs(l));
    ecritLignes(base, sql, v);
}

}  // namespace

void ajoutePraticiens(const std::vector<LignePraticien>& praticiens) {
    ecrit(Bases::Param(), QStringLiteral("insert into Praticien (codeprat, Nom) values (?, ?)"), praticiens,
          [](const LignePraticien& p) {
              return Valeurs{p.code, p.nom};
          });
}

// The practitioner is a number here (1), as in the appointment book, while the dental chart, the
// claims and the colours take the text code ("01"). In the values, complet2 comes before complet,
// as in the column list.
void ajouteSoinsParPrat(const std::vector<LigneSoinParPrat>& soins) {
    ecrit(Bases::Fisoin(),
          QStringLiteral("insert into fisoinparprat (numeroPraticien, code, Libelle, complet2, complet, codess, "
                         "quantite, Montant, famindex, Matiere) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          soins, [](const LigneSoinParPrat& s) {
              return Valeurs{s.prat,   s.code,     s.libelle, s.complet2, s.complet,
                             s.codess, s.quantite, s.montant, s.famille,  s.matiere};
          });
}

// A table name cannot be a bound value, so it is put into the text with %1 before the statement is
// used; the question marks are left as they are. One call fills one table: a test that needs the
// codes in both Actes and ActeInitialisation calls twice.
void ajouteCodesPlanBouche(const std::vector<LigneCodePlanBouche>& codes, bool initialisation) {
    ecrit(Bases::ParamPlanBouche(),
          QStringLiteral("insert into %1 (code, NumPrat, TypeActe, couleur) values (?, ?, ?, ?)")
              .arg(initialisation ? QStringLiteral("ActeInitialisation") : QStringLiteral("Actes")),
          codes, [](const LigneCodePlanBouche& c) {
              return Valeurs{c.code, c.prat, c.type, c.couleur};
          });
}

// Only the table changes with the flag; the first column is called Matières in both tables. The
// accents are part of the table and column names and must stay in the text.
void ajouteMatieresPlanBouche(const std::vector<LigneMatierePlanBouche>& matieres, bool initialisation) {
    ecrit(Bases::ParamPlanBouche(),
          QStringLiteral("insert into %1 (Matières, NumPrat, couleur) values (?, ?, ?)")
              .arg(initialisation ? QStringLiteral("MatièresInitialisation") : QStringLiteral("Matières")),
          matieres, [](const LigneMatierePlanBouche& m) {
              return Valeurs{m.matiere, m.prat, m.couleur};
          });
}

// Writes just the link given, from the member to the chef: no row is added for the chef in return,
// so a test that wants one lists it too.
void ajouteLiensFamille(const std::vector<LigneLienFamille>& liens) {
    ecrit(Bases::Lienfam(),
          QStringLiteral("insert into TabLienFam (NumPat, NumLien, Nom, Prenom, NLienFam, PLienfam) values "
                         "(?, ?, ?, ?, ?, ?)"),
          liens, [](const LigneLienFamille& l) {
              return Valeurs{l.patient, l.chef, l.nom, l.prenom, l.nomLien, l.prenomLien};
          });
}

// The order number comes from the caller and is not counted up here: two elements that leave
// numero alone are both written with 0.
void ajouteRecettes(const std::vector<LigneRecette>& recettes) {
    ecrit(Bases::Recette(),
          QStringLiteral("insert into TabRecet (RNordre, Rdate, RNoPat, MontantEuro, Rcodepraticien, RCompteBanq, "
                         "Rlibelle, RNomPat, RPrenomPat, rcodeedite) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          recettes, [](const LigneRecette& r) {
              return Valeurs{r.numero, r.date,    r.patient, r.montant, r.prat,
                             r.compte, r.libelle, r.nom,     r.prenom,  r.codeEdite};
          });
}

// The day is stored twice, as Date1 and as DateInv, and neither is worked out from the other. The
// caller gives both for the same day: 05/03/2024 goes with 20240305.
void ajouteRendezVous(const std::vector<LigneRendezVous>& rendezVous) {
    ecrit(Bases::CarnetRDV(),
          QStringLiteral("insert into RDV (Nom, Prenom, Telephone, Description, NumPatient, Date1, HeureDebut, "
                         "HeureFin, NumPraticien, Professionnel, Present, Fauteuil, DateInv) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          rendezVous, [](const LigneRendezVous& r) {
              return Valeurs{r.nom, r.prenom, r.telephone,     r.description, r.patient,  r.date,   r.debut,
                             r.fin, r.prat,   r.professionnel, r.present,     r.fauteuil, r.dateInv};
          });
}

void ajouteConfigsCarnet(const std::vector<LigneConfigCarnet>& configs) {
    ecrit(Bases::CarnetRDV(),
          QStringLiteral("insert into Config (NomConfig, DefaultConfig, NumPraticien, Fauteuil, Intervalle, "
                         "HeureMatDebut, HeureMatFin, HeurePMDebut, HeurePMFin, NbJours, JourRepos, LunAffich, "
                         "MarAffich, MerAffich, JeuAffich, VenAffich, SamAffich, DimAffich, LunGrise, MarGrise, "
                         "MerGrise, JeuGrise, VenGrise, SamGrise, DimGrise) values "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          configs, [](const LigneConfigCarnet& c) {
              // The 25 columns are filled as 11 + 7 + 7: these eleven settings, then the days
              // shown, then the days greyed.
              Valeurs v{c.nom,      c.defaut,         c.prat,         c.fauteuil, c.intervalle, c.matinDebut,
                        c.matinFin, c.apresMidiDebut, c.apresMidiFin, c.jours,    c.repos};
              // The arrays go in whole, Monday first, in the order of the LunAffich to DimAffich
              // and LunGrise to DimGrise columns. With the defaults, value 12 is LunAffich = 1,
              // value 18 is DimAffich = 0 and value 19 is LunGrise = 0. Swapping the two inserts
              // would still give 25 values, but in the wrong columns.
              v.insert(v.end(), c.affiche.begin(), c.affiche.end());
              v.insert(v.end(), c.grise.begin(), c.grise.end());
              return v;
          });
}

void ajouteFamillesMedicament(const std::vector<LigneFamilleMedicament>& familles) {
    ecrit(Bases::Medicaments(), QStringLiteral("insert into FamillesMedicament (NumFamille, NomFamille) values (?, ?)"),
          familles, [](const LigneFamilleMedicament& f) {
              return Valeurs{f.numero, f.nom};
          });
}

// The four families are spread over fam1 to fam4. A place the test does not set is written as 0,
// not left Null as the Variant fields are.
void ajouteMedicaments(const std::vector<LigneMedicament>& medicaments) {
    ecrit(Bases::Medicaments(),
          QStringLiteral("insert into Medicament (numpoint, nommedic, NomMedicLong, conditionnement, contenance, "
                         "fam1, fam2, fam3, fam4, nl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          medicaments, [](const LigneMedicament& m) {
              return Valeurs{m.numero,      m.nom,         m.nomLong,     m.conditionnement, m.contenance,
                             m.familles[0], m.familles[1], m.familles[2], m.familles[3],     m.nl};
          });
}

void ajoutePosologies(const std::vector<LignePosologie>& posologies) {
    ecrit(Bases::Medicaments(),
          QStringLiteral("insert into Posologies (numpoint, POSOLOGIE, ContreIndication, ContreIndication2, "
                         "ContreIndication3, ContreIndication4, indication, conditionnement, contenance) values "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          posologies, [](const LignePosologie& p) {
              // Element 0 goes to ContreIndication, which has no number, and elements 1 to 3 to
              // ContreIndication2 to ContreIndication4, so the column's number is the index plus
              // one.
              return Valeurs{p.numero,
                             p.posologie,
                             p.contreIndications[0],
                             p.contreIndications[1],
                             p.contreIndications[2],
                             p.contreIndications[3],
                             p.indication,
                             p.conditionnement,
                             p.contenance};
          });
}

// The claim's number and its patient are texts here, while the takings, reminders and quotes give
// the patient as a number. The amounts are Variants, so a test can leave one Null instead of
// writing a zero.
void ajouteFsesEnvoyees(const std::vector<LigneFseEnvoyee>& fses) {
    ecrit(Bases::FSE(),
          QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, NomPatient, PrenomPatient, NumSS, "
                         "DateEnvoi, LettreValid, MontantFacture, MontantRemboursable, MontantRestant, TiersPayant, "
                         "cmu, Etat, NumLot, ReglementCMU) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          fses, [](const LigneFseEnvoyee& f) {
              return Valeurs{f.numero,    f.prat,   f.patient, f.nom,          f.prenom,  f.numSS,
                             f.dateEnvoi, f.lettre, f.facture, f.remboursable, f.restant, f.tiersPayant,
                             f.cmu,       f.etat,   f.lot,     f.reglementCmu};
          });
}

void ajouteTeletrans(const std::vector<LigneTeletrans>& reglages) {
    ecrit(Bases::Teletrans(),
          QStringLiteral("insert into Teletrans (codeprat, Lecteur, NumFact, nossordre, codeWebFSE, NumCompteCMU) "
                         "values (?, ?, ?, ?, ?, ?)"),
          reglages, [](const LigneTeletrans& t) {
              return Valeurs{t.prat, t.lecteur, t.numFact, t.nossordre, t.codeWeb, t.compteCmu};
          });
}

void ajouteRelances(const std::vector<LigneRelance>& relances) {
    ecrit(Bases::RelancesKorsa(),
          QStringLiteral("insert into Relances (NumPatient, NumRelance, DateRelance) values (?, ?, ?)"), relances,
          [](const LigneRelance& r) {
              return Valeurs{r.patient, r.numero, r.date};
          });
}

void ajouteLignesDevis(const std::vector<LigneDevis>& lignes) {
    ecrit(Bases::Devis(),
          QStringLiteral("insert into Devis (NumPatient, NumDevis, NumLigneDevis, Code, Nature, Nature2, LcDev, "
                         "CoeffDev, element, honoraire, basess, restacharg, DateDevis) values "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          lignes, [](const LigneDevis& l) {
              return Valeurs{l.patient, l.devis,   l.ligne,     l.code,   l.nature,     l.nature2, l.lc,
                             l.coeff,   l.element, l.honoraire, l.basess, l.restacharg, l.date};
          });
}

// Adds a colour without looking for one the practitioner already has, so changing a colour is not
// a use for it.
void ajouteCouleursPraticien(const std::vector<LigneCouleurPraticien>& couleurs) {
    ecrit(Bases::CouleurPraticien(), QStringLiteral("insert into LesCouleurs (CodePraticien, couleur) values (?, ?)"),
          couleurs, [](const LigneCouleurPraticien& c) {
              return Valeurs{c.prat, c.couleur};
          });
}

}  // namespace testsupport
