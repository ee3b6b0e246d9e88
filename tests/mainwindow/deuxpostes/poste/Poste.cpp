// A workstation of the two-workstation table test: it opens one record as its window does (the read
// that fills the window), says "lu", waits for "enregistre" on its standard input, then saves the
// record as the window's save does, with one field changed to the value it was given, and says
// "enregistre" when the save was written or "refuse" when it was refused.
//
//   deuxpostes_poste <data folder> <window> <record key> <value>
// Exit code 0 when it said either, 2 on a database error (its text on standard error), 3 on bad
// arguments or an unknown window.
#include "common/programme/Globals.h"
#include "contacts/Contacts.h"
#include "ortho/DemandesEntente.h"
#include "ortho/FichesOrtho.h"
#include "platform/db/DbError.h"
#include "settings/Cabinet.h"
#include "settings/CouleursHistorique.h"
#include "settings/CouleursPraticiens.h"
#include "settings/LignesEntete.h"
#include "settings/PreferencesNommees.h"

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

const std::map<QString, Ouvre>& fenetres() {
    static const std::map<QString, Ouvre> f{
        {QStringLiteral("FeuilleOrtho"),
         [](long long patient, const QString& valeur) -> Enregistre {
             auto lue = ortho::LitDemandeAModifier(patient, 1, 1);
             if (!lue) throw platform::db::DbError(3021, QStringLiteral("demande absente"), QString());
             return [patient, valeur, lue = std::move(*lue)] {
                 ortho::DemandeAEnregistrer d;
                 d.numPatient = patient;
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
                 return ortho::EnregistreFicheClinique(f, patient, lue) != ortho::IssueFiche::FicheModifieeAilleurs;
             };
         }},
        {QStringLiteral("FichePatientAnnexe"),
         [](long long patient, const QString& valeur) -> Enregistre {
             auto lue = ortho::LitFichePatientAnnexe(patient);
             return [patient, valeur, lue] {
                 ortho::clsFichePatientAnnexe f = lue.fiche().value_or(ortho::clsFichePatientAnnexe());
                 f.Diagnostic(valeur);
                 return ortho::EnregistreFichePatientAnnexe(f, patient, lue) != ortho::IssueFiche::FicheModifieeAilleurs;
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
    };
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) return 3;
    common::EtatChemins.CheminFichiers = a[1];
    const auto f = fenetres().find(a[2]);
    if (f == fenetres().end()) return 3;
    try {
        const Enregistre enregistre = f->second(a[3].toLongLong(), a[4]);
        std::printf("lu\n");
        std::fflush(stdout);
        std::string ligne;
        if (!std::getline(std::cin, ligne) || ligne != "enregistre") return 3;
        std::printf(enregistre() ? "enregistre\n" : "refuse\n");
        std::fflush(stdout);
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}
