// A second workstation for the fee-note test of two workstations (MOLVEX_ROOT comes from the caller):
// data root, patient number, count: prints that many fee notes through the report (recorded) for the
// patient as practitioner 02, whose preference asks the history comment. Exit code 0 when every note
// went out, 2 otherwise.
#include "acts/honoraires/NotesHonoraires.h"
#include "common/donnees/Bases.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/print/Printer.h"
#include "platform/print/Sinks.h"
#include "platform/ui/ScriptedServices.h"
#include "tests/support/NumeroPatient.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace {
// The main window's door, with nothing to redraw.
class Principale : public common::FenetrePrincipaleInterface {};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: programme donnees patient nombre\n");
        return 2;
    }
    platform::ui::ScriptedServices services;
    services.setFailureHandler([](const QString& m) { std::fprintf(stderr, "%s\n", m.toUtf8().constData()); });
    services.setNow(QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    platform::ui::setServices(&services);
    platform::print::RecordingSink sink;
    platform::print::printer().setSink(&sink);
    Principale principale;
    common::FenetrePrincipale = &principale;
    common::EtatChemins.CheminProgramme = QStringLiteral("C:\\Poste2");
    common::EtatChemins.CheminDonnees = args[1];
    common::EtatChemins.CheminFichiers = args[1] + QStringLiteral("\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    common::sessionModifiable().patient =
        common::PatientCourant{common::LitPatientLu(*testsupport::LitNumeroPatientTest(args[2]))};
    common::sessionModifiable().codePraticien = QStringLiteral("02");
    acts::NoteHonoraires note;
    acts::ActeHonoraires a;
    a.date = QStringLiteral("10/01/2024");
    a.libelle = QStringLiteral("Poste 2");
    a.montant = QStringLiteral("2");
    note.marques[acts::SectionSoins] = {a};
    int faites = 0;
    for (int i = 0, n = args[3].toInt(); i < n; ++i) faites += acts::ImprimeNoteHonoraires(note, false) ? 1 : 0;
    platform::print::printer().setSink(nullptr);
    common::FenetrePrincipale = nullptr;
    platform::ui::setServices(nullptr);
    return faites == args[3].toInt() && services.failures().isEmpty() ? 0 : 2;
}
