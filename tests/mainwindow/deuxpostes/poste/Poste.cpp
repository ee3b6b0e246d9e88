// A workstation of the two-workstation table tests: it opens one record as its window does (the read
// that fills the window), says "lu", then waits for one order on its standard input:
// - "enregistre": saves the record as the window's save does, with one field changed to the value it
//   was given, and says "enregistre" when the save was written or "refuse" when it was refused;
// - "supprime": deletes what the window shows as its deletion does, and says "supprime" or "refuse";
// - "remplace": that deletion, then another record created under the same key with the value given
//   (for a state, the state set), and says "remplace" (or "refuse").
//
//   deuxpostes_poste <data folder> <window> <record key> <value> [<program folder>]
// Exit code 0 when it said either, 2 on a database error (its text on standard error), 3 on bad
// arguments or an unknown window.
#include "acts/catalogue/Catalogue.h"
#include "acts/catalogue/CodesRapides.h"
#include "acts/reglements/Comptes.h"
#include "appointments/Configurations.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/ActionsHisto.h"
#include "common/programme/Globals.h"
#include "contacts/Contacts.h"
#include "ortho/DemandesEntente.h"
#include "ortho/FichesOrtho.h"
#include "patient/Liens.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/ScriptedServices.h"
#include "prescriptions/FichierMedicaments.h"
#include "prescriptions/Ordonnance.h"
#include "quotes/Devis.h"
#include "quotes/PhrasesDevisDonnees.h"
#include "settings/Cabinet.h"
#include "settings/CouleursHistorique.h"
#include "settings/CouleursPraticiens.h"
#include "settings/LignesEntete.h"
#include "settings/PreferencesNommees.h"
#include "tests/mainwindow/deuxpostes/Demande.h"
#include "tests/support/NumeroPatient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace {

using Enregistre = std::function<bool()>;  // true: written; false: refused
using Ouvre = std::function<Enregistre(long long cle, const QString& valeur)>;

bool ecrit(common::EtatLigneLue e) { return e == common::EtatLigneLue::LigneInchangee; }
// A patient's number as his row gives it (the one reading).
common::NumeroPatient numero(long long patient) { return testsupport::NumeroPatientTest(patient); }

const std::map<QString, Ouvre>& fenetres() {
    static const std::map<QString, Ouvre> f{
        {QStringLiteral("FeuilleOrtho"),
         [](long long patient, const QString& valeur) -> Enregistre {
             auto lue = ortho::LitDemandeAModifier(patient, 1, 1);
             if (!lue) throw platform::db::DbError(3021, QStringLiteral("demande absente"), QString());
             return [patient, valeur, lue = std::move(*lue)] {
                 ortho::DemandeAEnregistrer d;
                 d.numPatient = numero(patient);
                 d.codePraticien = QStringLiteral("01");
                 d.groupe = 1;
                 d.numero = 1;
                 d.nouvelle = false;
                 d.lue = lue.lue;
                 d.valeurs = {{QStringLiteral("PlanTraitement"), valeur}};
                 d.phase = QStringLiteral("Début");
                 d.dateDocument = QStringLiteral("15/03/2024");
                 d.nomPatient = QStringLiteral("Lebrun Anne");
                 d.maintenant = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
                 return ortho::EnregistreDemande(d).issue == ortho::IssueEnregistrement::Enregistree;
             };
         }},
        {QStringLiteral("ExamClinique"),
         [](long long patient, const QString& valeur) -> Enregistre {
             auto lue = ortho::LitFicheClinique(patient);
             return [patient, valeur, lue] {
                 ortho::clsFicheClinique f = lue.fiche().value_or(ortho::clsFicheClinique());
                 f.Antecedent(valeur);
                 return ortho::EnregistreFicheClinique(f, numero(patient), lue) !=
                        ortho::IssueFiche::FicheModifieeAilleurs;
             };
         }},
        {QStringLiteral("FichePatientAnnexe"),
         [](long long patient, const QString& valeur) -> Enregistre {
             auto lue = ortho::LitFichePatientAnnexe(patient);
             return [patient, valeur, lue] {
                 ortho::clsFichePatientAnnexe f = lue.fiche().value_or(ortho::clsFichePatientAnnexe());
                 f.Diagnostic(valeur);
                 return ortho::EnregistreFichePatientAnnexe(f, numero(patient), lue) !=
                        ortho::IssueFiche::FicheModifieeAilleurs;
             };
         }},
        // The value names its line: "4=texte" types "texte" on line 4.
        {QStringLiteral("ParamPerso"),
         [](long long praticien, const QString& valeur) -> Enregistre {
             auto lues = settings::LitLignesEnteteAModifier(praticien);
             return [valeur, lues] {
                 QStringList lignes = lues.lignes();
                 lignes[valeur.section(u'=', 0, 0).toInt() - 1] = valeur.section(u'=', 1);
                 return ecrit(settings::EnregistreLignesEntete(lues, lignes));
             };
         }},
        // The value names the option by its index and its answer: "10=1" ticks "Recu".
        {QStringLiteral("NouvellesPreferences"),
         [](long long, const QString& valeur) -> Enregistre {
             auto lues = settings::LitPreferencesAModifier(QStringLiteral("01"));
             return [valeur, lues] {
                 settings::PreferencesNommees p = lues.preferences();
                 p.options[std::size_t(valeur.section(u'=', 0, 0).toInt())] = valeur.section(u'=', 1) == QLatin1String("1");
                 return ecrit(settings::EnregistrePreferencesNommees(lues, p));
             };
         }},
        // The value names the colour by its index and its number: "5=255".
        {QStringLiteral("TestCouleur1"),
         [](long long, const QString& valeur) -> Enregistre {
             auto lues = settings::LitCouleursHistoriqueAModifier(QStringLiteral("01"));
             return [valeur, lues] {
                 settings::JeuCouleurs c = lues.couleurs();
                 c[std::size_t(valeur.section(u'=', 0, 0).toInt())] = valeur.section(u'=', 1).toLong();
                 return ecrit(settings::EnregistreCouleursHistorique(QStringLiteral("01"), c, lues));
             };
         }},
        {QStringLiteral("CouleurPatientPraticien"),
         [](long long, const QString& valeur) -> Enregistre {
             auto lue = settings::LitCouleurPraticienAModifier(QStringLiteral("01"));
             return [valeur, lue]() mutable { return ecrit(settings::EnregistreCouleurPraticien(lue, valeur.toLong())); };
         }},
        {QStringLiteral("ParametrageCabinet"),
         [](long long, const QString& valeur) -> Enregistre {
             auto fiche = settings::LitCabinet();
             if (!fiche) throw platform::db::DbError(3021, QStringLiteral("cabinet absent"), QString());
             return [valeur, fiche = *fiche]() mutable {
                 fiche.Ville = valeur;
                 return settings::EnregistreCabinet(fiche, QString()) != settings::TypeEnregistre::ChangeeAilleurs;
             };
         }},
        {QStringLiteral("FrmAjouterContact"),
         [](long long id, const QString& valeur) -> Enregistre {
             auto lu = contacts::LitContact(id);
             if (!lu) throw platform::db::DbError(3021, QStringLiteral("contact absent"), QString());
             return [id, valeur, lu = *lu] {
                 contacts::Contact c = lu.contact;
                 c.telephone = valeur;
                 return contacts::EnregistreContact(id, c, lu.lue) == contacts::ResultatContact::Ecrit;
             };
         }},
        // A template saved under a name its list did not hold (the practitioner is the key; the value is
        // its first line).
        {QStringLiteral("Lmedic.btn_creer"),
         [](long long praticien, const QString& valeur) -> Enregistre {
             const QString nom = QStringLiteral("Ordonnance type");
             const common::LigneSuivie lue = prescriptions::NomOrdoTypeParmi(prescriptions::LitNomsOrdoType(praticien), nom)
                                                 ? prescriptions::LitLignesOrdoType(praticien, nom)
                                                 : prescriptions::OrdoTypeAbsent(praticien, nom);
             return [nom, valeur, lue] {
                 return prescriptions::EnregistreOrdoType(QStringLiteral("01"), nom, {{valeur, QString(), QString()}},
                                                          &lue);
             };
         }},
    };
    return f;
}

// ---- Deletions ----

using Supprime = std::function<bool()>;  // true: deleted; false: refused
struct Suppression {
    // The window's reading of what it shows of the record: its deletion.
    std::function<Supprime(long long cle)> ouvre;
    // Another record under the same key (or the state set), with the value given.
    std::function<void(long long cle, const QString& valeur)> cree;
};

[[noreturn]] void absent(const char* quoi) {
    throw platform::db::DbError(3021, QString::fromUtf8(quoi) + QStringLiteral(" absent"), QString());
}

template <class Liste, class Trouve>
auto ligneDe(const Liste& l, Trouve trouve, const char* quoi) {
    for (const auto& x : l)
        if (trouve(x)) return x;
    absent(quoi);
}

bool supprimee(common::EtatLigneLue e) { return e == common::EtatLigneLue::LigneInchangee; }

Supprime supprimeContact(const contacts::Contact& c) {
    return [lue = c.lue] { return contacts::SupprimeContact(lue) == contacts::ResultatContact::Ecrit; };
}

void creeContact(long long, const QString& nom) {
    contacts::Contact c;
    c.nom = nom;
    contacts::EnregistreNouveauContact(c);
}

Supprime supprimeMedicament(long long numpoint) {
    const auto m = ligneDe(prescriptions::LitMedicaments(),
                           [&](const prescriptions::LigneMedicament& l) { return l.numpoint == numpoint; }, "médicament");
    return [lu = m.lu] { return supprimee(prescriptions::SupprimeMedicament(lu)); };
}

// A line at the end of the patient's quote 1, of that code.
void ajouteLigneDevis(long long patient, const QString& code) {
    quotes::SaisieLigneDevis s;
    s.code = code;
    quotes::AjouteLigneDevis(numero(patient), 1, s, QStringLiteral("20240315"));
}

const QString kMedicament = QStringLiteral("Amoxicilline");
const QString kDevis = QStringLiteral("01");
const QString kCommentaire = QStringLiteral("Garantie");
const QString kModele = QStringLiteral("Ordonnance type");
const QString kCode = QStringLiteral("SUPP1");
const QString kConfiguration = QStringLiteral("Lundi");

// The history comment of the patient's latest request.
long long commentaireDemande(long long patient) {
    return platform::db::Database(common::Bases::Commentaires())
        .scalar(QStringLiteral("select max(NumCommentaire) from Commentaires where NumPatient = ?"), {patient})
        .toLong();
}

// A new request of the patient, its plan the value given.
void creeDemande(long long patient, const QString& plan) { deuxpostestest::CreeDemande(numero(patient), plan); }

const std::map<QString, Suppression>& suppressions() {
    static const std::map<QString, Suppression> f{
        {QStringLiteral("FrmRepTel"),
         {[](long long id) {
              return supprimeContact(ligneDe(contacts::LitRepertoire(QString()),
                                             [&](const contacts::Contact& c) { return c.id == id; }, "contact"));
          },
          creeContact}},
        {QStringLiteral("ListingContact"),
         {[](long long id) {
              return supprimeContact(ligneDe(contacts::LitContacts({}),
                                             [&](const contacts::Contact& c) { return c.id == id; }, "contact"));
          },
          creeContact}},
        {QStringLiteral("Medic"),
         {supprimeMedicament,
          [](long long, const QString& nom) {
              prescriptions::SaisieMedicament s;
              s.nom = nom;
              prescriptions::EnregistreMedicament(s, std::nullopt);
          }}},
        // The drug made again under its number, of the same name, with another dosage (the value).
        {QStringLiteral("Medic.posologie"),
         {supprimeMedicament,
          [](long long, const QString& posologie) {
              prescriptions::SaisieMedicament s;
              s.nom = kMedicament;
              s.posologie = posologie;
              prescriptions::EnregistreMedicament(s, std::nullopt);
          }}},
        {QStringLiteral("Lmedic.btn_Supprimer"),
         {[](long long praticien) -> Supprime {
              return [lue = prescriptions::LitLignesOrdoType(praticien, kModele)] {
                  return supprimee(prescriptions::SupprimeOrdoType(lue));
              };
          },
          [](long long praticien, const QString& ligne) {
              const common::LigneSuivie absente = prescriptions::OrdoTypeAbsent(praticien, kModele);
              prescriptions::EnregistreOrdoType(QStringLiteral("01"), kModele, {{ligne, QString(), QString()}}, &absente);
          }}},
        // The patient's quote 1.
        {QStringLiteral("Fdevis"),
         {[](long long patient) -> Supprime {
              return [patient, lues = quotes::LitDevis(patient, 1).lignes] {
                  return quotes::SupprimeToutDevis(numero(patient), 1, lues);
              };
          },
          ajouteLigneDevis}},
        // The only line of the patient's quote 1, as the quote window read it; the value is the code of
        // the line made after its deletion, which takes its row id.
        {QStringLiteral("Fdevis.SupprimeLigneDevis"),
         {[](long long patient) -> Supprime {
              const auto lignes = quotes::LitDevis(patient, 1).lignes;
              if (lignes.empty()) absent("ligne de devis");
              return [patient, lue = lignes.front()] { return quotes::SupprimeLigneDevis(numero(patient), 1, lue); };
          },
          ajouteLigneDevis}},
        // The phrase lines of the patient's quote 01 as the picker read them, which its GO empties; the
        // value is the line another GO puts there.
        {QStringLiteral("PhrasesDevis"),
         {[](long long patient) -> Supprime {
              return [patient, lues = quotes::LitLignesPhrasesDevis(patient, kDevis)] {
                  return quotes::EnregistreLignesPhrasesDevis(numero(patient), lues, {}).has_value();
              };
          },
          [](long long patient, const QString& ligne) {
              quotes::EnregistreLignesPhrasesDevis(numero(patient), quotes::LitLignesPhrasesDevis(patient, kDevis), {ligne});
          }}},
        // The stock comment "Garantie" as the quote window read it before its question, which its
        // "Créer" replaces (or creates); the value is the text another workstation's "Créer" stores.
        {QStringLiteral("Fdevis.cmdCreerComm"),
         {[](long long) -> Supprime {
              return [lue = quotes::LitCommentaireDevisLu(kCommentaire)] {
                  return quotes::EnregistreCommentaireDevis(kCommentaire, QStringLiteral("Texte de ce poste"), lue);
              };
          },
          [](long long, const QString& texte) {
              quotes::EnregistreCommentaireDevis(kCommentaire, texte, quotes::LitCommentaireDevisLu(kCommentaire));
          }}},
        // The practitioner's code SUPP1; the value is its label.
        {QStringLiteral("GestActes"),
         {[](long long) -> Supprime {
              const auto l = ligneDe(acts::LitCatalogue(QStringLiteral("01"), std::nullopt),
                                     [](const acts::LigneCatalogue& c) { return c.code == kCode; }, "code");
              return [lue = l.lue] { return supprimee(acts::SupprimeCodeCatalogue(QStringLiteral("01"), lue)); };
          },
          [](long long, const QString& libelle) {
              acts::FicheCatalogue f;
              f.code = kCode;
              f.Libelle = libelle;
              acts::EnregistreCodeCatalogue(QStringLiteral("01"), f, false, QString());
          }}},
        // The act lines' quick-code button of that index; the value is its code.
        {QStringLiteral("CouleurActe"),
         {[](long long indice) -> Supprime {
              return [indice, lue = acts::LitLigneCodeBouton(acts::FenetreCodesRapides::LigneActe, 1, int(indice))] {
                  return acts::SupprimeCodeRapide(acts::FenetreCodesRapides::LigneActe, 1, int(indice), &lue);
              };
          },
          [](long long indice, const QString& code) {
              acts::EnregistreCodeRapide(acts::FenetreCodesRapides::LigneActe, 1, QStringLiteral("01"), int(indice),
                                         code, {}, false, false);
          }}},
        // The account of that number; the value is its label.
        {QStringLiteral("LGREG"),
         {[](long long numero) -> Supprime {
              return [numero, lus = acts::LitComptes(QStringLiteral("01"))] {
                  return acts::SupprimeCompte(QStringLiteral("01"), QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')),
                                              lus) == acts::SuppressionCompte::Supprime;
              };
          },
          [](long long numero, const QString& libelle) {
              acts::Compte c;
              c.praticien = QStringLiteral("01");
              c.numero = QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
              c.libelle = libelle;
              acts::EnregistreCompte(c, true, false);
          }}},
        // The practitioner's configuration "Lundi"; the value is its interval.
        {QStringLiteral("SuppConfig"),
         {[](long long praticien) -> Supprime {
              const auto c = ligneDe(appointments::carnet::LitConfigurationsLues(QString::number(praticien)),
                                     [](const appointments::carnet::ConfigurationLue& l) { return l.nom == kConfiguration; },
                                     "configuration");
              return [c] { return supprimee(appointments::carnet::SupprimeConfiguration(c)); };
          },
          [](long long praticien, const QString& intervalle) {
              appointments::carnet::Configuration c;
              c.IntervalleMinutes = intervalle.toInt();
              appointments::carnet::EnregistreConfiguration(c, kConfiguration, QString(), false,
                                                            QString::number(praticien));
          }}},
        // The patient's links; the value is the number of the patient linked.
        {QStringLiteral("Ident_Pat.lienFamilial"),
         {[](long long patient) -> Supprime {
              return [lue = patient::LitLienFamilial(testsupport::NumeroPatientTest(patient))] {
                  return supprimee(patient::SupprimeLienFamilial(lue));
              };
          },
          [](long long patient, const QString& chef) {
              patient::EnregistreLienFamilial(numero(patient), QStringLiteral("LEBRUN"), QStringLiteral("Anne"),
                                              *testsupport::LitNumeroPatientTest(chef), nullptr);
          }}},
        {QStringLiteral("Ident_Pat.lienAssure"),
         {[](long long patient) -> Supprime {
              return [lue = patient::LitLienAssure(testsupport::NumeroPatientTest(patient))] {
                  return supprimee(patient::SupprimeLienAssure(lue));
              };
          },
          [](long long patient, const QString& assure) {
              patient::EnregistreLienAssure(numero(patient), QStringLiteral("LEBRUN"), QStringLiteral("Anne"),
                                            *testsupport::LitNumeroPatientTest(assure), nullptr);
          }}},
        // The history line of the patient's request 1 (its comment); the value is the new request's plan.
        {QStringLiteral("HistoDemandeEntente"),
         {[](long long patient) -> Supprime {
              // As the history's Sup reads it, before its question.
              return [lue = common::LitDemandeEntenteASupprimer(numero(patient), 1, 1, commentaireDemande(patient))] {
                  return common::SupprimeDemandeEntente(lue);
              };
          },
          creeDemande}},
        // The request window's "Supprimer": the request as the window read it when it opened.
        {QStringLiteral("FeuilleOrtho.Supprime"),
         {[](long long patient) -> Supprime {
              const auto montree = ortho::LitDemandeAModifier(patient, 1, 1);
              if (!montree) absent("demande");
              return [lue = common::LitDemandeEntenteASupprimer(numero(patient), 1, 1, commentaireDemande(patient),
                                                                 &montree->lue)] {
                  return common::SupprimeDemandeEntente(lue);
              };
          },
          creeDemande}},
        // The orthodontics menu as it showed the patient's latest request open: "Clôturer".
        {QStringLiteral("MClotur"),
         {[](long long patient) -> Supprime {
              return [patient] {
                  return ortho::ClotureDemandesEntente(numero(patient), true) == ortho::IssueCloture::Cloturee;
              };
          },
          [](long long, const QString&) {}}},
    };
    return f;
}

// The order read on the standard input, the answer written on the standard output.
int repond(const std::function<QByteArray(const std::string& ordre)>& action) {
    std::printf("lu\n");
    std::fflush(stdout);
    std::string ligne;
    if (!std::getline(std::cin, ligne)) return 3;
    const QByteArray r = action(ligne);
    if (r.isEmpty()) return 3;
    std::printf("%s\n", r.constData());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5 && a.size() != 6) return 3;
    common::EtatChemins.CheminFichiers = a[1];
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    if (a.size() == 6) common::EtatChemins.CheminProgramme = a[5];
    // The messages a deletion tells are answered as a user would, by their default.
    platform::ui::ScriptedServices services;
    platform::ui::setServices(&services);
    const long long cle = a[3].toLongLong();
    try {
        if (const auto f = fenetres().find(a[2]); f != fenetres().end()) {
            const Enregistre enregistre = f->second(cle, a[4]);
            return repond([&](const std::string& ordre) -> QByteArray {
                if (ordre != "enregistre") return {};
                return enregistre() ? "enregistre" : "refuse";
            });
        }
        const auto s = suppressions().find(a[2]);
        if (s == suppressions().end()) return 3;
        const Supprime supprime = s->second.ouvre(cle);
        return repond([&](const std::string& ordre) -> QByteArray {
            if (ordre == "supprime") return supprime() ? "supprime" : "refuse";
            if (ordre != "remplace") return {};
            if (!supprime()) return "refuse";
            s->second.cree(cle, a[4]);
            return "remplace";
        });
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
