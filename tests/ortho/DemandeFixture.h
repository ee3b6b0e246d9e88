/*
 * Sets up the practice that the request tests share and wraps the steps they repeat. SetUp creates
 * the patient, makes her current and names practitioner "01"; a test then opens a window through
 * nouvelle or rouvre, which register a script for the modal window before triggering its opening,
 * and may save from inside that script with enregistre. Rows can also be written straight into the
 * request table, bypassing the windows. The reading helpers query the stored files through new
 * connections, so assertions look at what was written and not at what a window holds.
 */
#pragma once
// An orthodontic practice with one patient, Lebrun Anne (own social-security number), practitioner
// "01" Jean Martin, and the helpers that open the request windows and read the stored rows.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "common/programme/Session.h"
#include "ortho/DemandesEntente.h"
#include "ortho/Etat.h"
#include "ortho/FeuilleOrtho.h"
#include "ortho/FeuilleOrthoVerso.h"
#include "ortho/OuvreDemande.h"
#include "platform/db/Database.h"
#include "tests/support/Construction.h"
#include "tests/support/Lignes.h"
#include "tests/support/PracticeTest.h"
#include "tests/support/Scenario.h"

#include <functional>

namespace orthotest {

using platform::Variant;
using platform::db::Database;
using platform::ui::Form;
using ortho::FeuilleOrtho;
using ortho::FeuilleOrthoVerso;
using platform::ui::vbNo;
using platform::ui::vbYes;

class DemandeOrtho : public testsupport::WindowPracticeTest<> {
protected:
    // Key of Lebrun Anne, 0 until SetUp has run. The helpers that write or read request rows
    // filter on it.
    long long patient = 0;

    void SetUp() override {
        WindowPracticeTest::SetUp();
        common::EtatTypeCabinet.TypeCabinetEnCours = QStringLiteral("2");
        testsupport::LignePatient p;
        p.nom = QStringLiteral("Lebrun");
        p.prenom = QStringLiteral("Anne");
        p.dateNais = QStringLiteral("02/05/2012");
        p.numeroSS = QStringLiteral("2120569123456");
        patient = testsupport::ajoutePatient(p);
        testsupport::RendPatientCourant(patient);
        common::sessionModifiable().codePraticien = QStringLiteral("01");
        Database param(common::Bases::Param());
        // The row is added only when "01" is absent, then updated in either case, so the name and
        // order number are the same whatever the base fixture had stored.
        if (param.scalar(QStringLiteral("select count(*) from Praticien where codeprat = '01'")).toLong() == 0)
            testsupport::ajoutePraticiens({{QStringLiteral("01")}});
        testsupport::enScenario([&] {
            param.execute(
                QStringLiteral("update Praticien set Nom = 'Martin', Prenom = 'Jean', nossordre = '691234567' "
                               "where codeprat = '01'"));
        });
    }

    // A new request from the menu; `script` works the front page (and unloads it or not).
    void nouvelle(std::function<void(FeuilleOrtho&)> script) {
        // The script is registered first because the opening call below runs the modal window. The
        // cast relies on the expected name and the class being the same form.
        services->expectModal(QStringLiteral("FeuilleOrtho"),
                              [script](Form& f) { script(static_cast<FeuilleOrtho&>(f)); });
        ortho::OuvreNouvelleDemandeEntente(true);
    }
    // The saved request of a history comment.
    void rouvre(int numero, std::function<void(FeuilleOrtho&)> script, long long commentaire = 0, int groupe = 1) {
        // A commentaire of 0 means "look it up by its label". Rows made by ecritDemande have no
        // history comment, so their tests pass a number such as 99.
        services->expectModal(QStringLiteral("FeuilleOrtho"),
                              [script](Form& f) { script(static_cast<FeuilleOrtho&>(f)); });
        ASSERT_TRUE(ortho::OuvreDemandeEntenteDuCommentaire(
            QStringLiteral("Demande d'Entente (%1) : Début").arg(numero), QString::number(groupe),
            commentaire ? commentaire : commentaireDe(numero)));
    }
    // Saves from the front page, answering the success box.
    void enregistre(FeuilleOrtho& f, const QString& succes, int reponse = vbNo) {
        // In the tests, vbNo leaves the windows open for further work and vbYes closes them.
        services->expectMsgBox(succes, reponse);
        f.btn_enregistrer->click();
    }
    // A stored request row (written directly, as another session left it).
    void ecritDemande(int numero, const QString& etat, const QString& phase = QStringLiteral("DEBUT"),
                      const QString& semestre = QString(), int groupe = 1) {
        // The diagnosis values are fixed so that a follow-up has something to copy: 'GD' for molar
        // class II, 'G' for canine class I, 'O' for one anomaly.
        testsupport::ecritLignes(
            common::Bases::DepOrtho(),
            QStringLiteral("insert into Feuille (NumPatient, NumGroupe, NumDemande, EstModifiable, TraitOrtho, "
                           "SuiteNumSemestre, DateDoc, DateDebutTraitement, ABMaxPro, ClassDentaireMolaireII, "
                           "ClassDentaireCanineI, Agnesie) values (?, ?, ?, ?, ?, ?, '20240110', '20230901', 'O', "
                           "'GD', 'G', '18 28')"),
            {{Variant(patient), Variant(static_cast<long long>(groupe)), Variant(static_cast<long long>(numero)),
              Variant(etat), Variant(phase), Variant(semestre)}});
    }
    static Variant valeur(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        return Database(base).scalar(sql, p);
    }
    static long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        return valeur(base, sql, p).toLong();
    }
    // Returns the first comment whose label starts with the numbered prefix, or 0 when there is
    // none. The closing parenthesis belongs to the prefix, so looking for 1 does not match "(10)".
    // Neither patient nor group is compared.
    long long commentaireDe(int numero) const {
        Database db(common::Bases::Commentaires());
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select NumCommentaire, Libellé from Commentaires"));
        for (; rs.hasCurrentRow(); rs.moveNext())
            if (rs.field(1).toText().startsWith(QStringLiteral("Demande d'Entente (%1)").arg(numero)))
                return rs.field(0).toLong();
        return 0;
    }
    static QStringList rappels() {
        Database db(common::Bases::Alarmes());
        QStringList r;
        platform::db::Recordset rs = db.openRecordset(QStringLiteral("select Description from Alarme order by IdAlarme"));
        for (; rs.hasCurrentRow(); rs.moveNext()) r << rs.field(0).toText();
        return r;
    }
    // The column name is concatenated because SQL parameters bind values only. NULL comes back as
    // an empty string, so a test cannot tell the two apart here. The group is not part of the
    // filter.
    QString colonne(int numero, const QString& nom) const {
        const Variant v = valeur(common::Bases::DepOrtho(),
                                 QStringLiteral("select ") + nom +
                                     QStringLiteral(" from Feuille where NumPatient = ? and NumDemande = ?"),
                                 {Variant(patient), Variant(static_cast<long long>(numero))});
        return v.isNull() ? QString() : v.toText();
    }
};

}  // namespace orthotest
