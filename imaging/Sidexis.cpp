/*
 * Passes the patient to PTest by keystrokes, then starts Sidexis. BrancheSidexis takes the names
 * and number from the launch context, the birth date from the database and the computer's name
 * from the system, and SequenceSidexis turns them into one fixed script of keys. Starting PTest,
 * typing and starting Sidexis each depend on the step before, so a failure ends the branch there.
 */
#include "imaging/Sidexis.h"

#include "common/passerelles/Imagerie.h"
#include "common/textes/Dates.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/db/DbError.h"
#include "platform/ui/AutresProgrammes.h"

namespace imaging {

// Cuts by position, not by separator: characters 0-1, 3-4 and 6-9 are kept, so "05/11/1980" gives
// "05.11.1980". The stored text must therefore have two-digit days and months.
QString DateSidexis(const platform::Variant& dateNais) {
    // A Null date (or no row) counts as blank: nothing is typed.
    if (dateNais.isNull() || common::EstVide(dateNais)) return QString();
    const QString d = dateNais.toText();
    return d.mid(0, 2) + QLatin1Char('.') + d.mid(3, 2) + QLatin1Char('.') + d.mid(6, 4);
}

// Fields are reached by counting tabs, so the order and the repeat counts must stay in step with
// PTest's window. A blank value keeps its entry and the tab after it, so later fields stay
// aligned. The patient's names, date and number are sent twice, once in each half of the script.
SequenceTouches SequenceSidexis(const PatientSidexis& p) {
    using platform::ui::literalKeys;
    const QString tab = QStringLiteral("{TAB}");
    const QString entree = QStringLiteral("{ENTER}");
    const QString nom = literalKeys(common::trimSpaces(p.nom));
    const QString prenom = literalKeys(common::trimSpaces(p.prenom));
    const QString date = literalKeys(DateSidexis(p.dateNais));
    const QString numero = literalKeys(p.numero);
    // Drops the terminating zero character: "POSTE1" arrives as seven characters and six are kept.
    // Left in, it would land in the middle of both share paths, as in \\POSTE1\SIDEXI.
    const QString ordinateur = p.nomOrdinateur.left(p.nomOrdinateur.size() - 1);
    const QString partageSidexis = literalKeys(QStringLiteral("\\\\") + ordinateur + QStringLiteral("\\SIDEXI"));
    const QString partageProgramme = literalKeys(QStringLiteral("\\\\") + ordinateur + QStringLiteral("\\MOLVEX"));
    return {
        {Repete(tab, 9), false},
        {Repete(QStringLiteral("{DOWN}"), 3), false},
        {Repete(tab, 2), false},
        {QStringLiteral("C:\\PDATA\\siomin.sdx"), true},
        {tab, false},
        {nom, false},
        {tab, false},
        {prenom, false},
        {tab, false},
        {date, false},
        {tab, false},
        {numero, false},
        {tab, false},
        {QStringLiteral("M"), false},
        {Repete(tab, 2), false},
        {partageSidexis, false},
        {tab, false},
        {partageProgramme, false},
        {Repete(tab, 4), false},
        {entree, true},
        {Repete(tab, 2), false},
        {entree, true},
        {Repete(tab, 4), false},
        {Repete(QStringLiteral("{UP}"), 3), false},
        {Repete(tab, 3), false},
        {nom, false},
        {tab, false},
        {prenom, false},
        {tab, false},
        {date, false},
        {tab, false},
        {numero, false},
        {tab, false},
        {literalKeys(ordinateur), false},
        {Repete(tab, 5), false},
        {QStringLiteral("1"), false},
        {Repete(tab, 6), false},
        {entree, true},
        {Repete(tab, 3), false},
        {entree, true},
    };
}


void BrancheSidexis(const ContexteLancement& c) {
    PatientSidexis p{c.nomPatient, c.prenomPatient, platform::Variant::null(), c.numeroTexte, common::NomOrdinateur()};
    try {
        if (const auto ligne = LitPatientImagerie(c.numero)) p.dateNais = ligne->dateNais;
    } catch (const platform::db::DbError&) {
        // No row can be read: the birth date is typed as blank, as for a patient without one.
    }
    const QString entree = QStringLiteral("Sidexis");
    if (!DemarreOuSignale(entree, ProgrammePTest, platform::ui::WindowStyle::Normal)) return;
    // Without PTest's window nothing is typed and Sidexis is not started on another patient.
    if (!TapeDansFenetre(entree, FenetrePTest, SequenceSidexis(p))) return;
    DemarreOuSignale(entree, ProgrammeSidexis, platform::ui::WindowStyle::Normal);
}

}  // namespace imaging
