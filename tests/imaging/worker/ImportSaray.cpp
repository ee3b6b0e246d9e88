// Another workstation taking SARAY's images of one patient at the same time: stage 1 of the SARAY launch,
// the user answering Yes. Arguments: the shared data folder (CheminFichiers), the imaging folder, the
// patient's number, name and first name, how many launches. Exit code 0 when done.
#include "common/programme/Globals.h"
#include "common/donnees/Bases.h"
#include "imaging/Saray.h"
#include "platform/ui/ScriptedServices.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 7) return 3;
    common::EtatChemins.CheminFichiers = a[1];
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    imaging::ContexteLancement c;
    c.valeurs.dossier = a[2];
    c.numero = a[3].toLongLong();
    c.numeroTexte = a[3];
    c.nomPatient = a[4];
    c.prenomPatient = a[5];
    c.codePraticien = QStringLiteral("01");
    for (int i = 0; i < a[6].toInt(); ++i) {
        platform::ui::ScriptedServices services;
        services.setFailureHandler([](const QString&) {});
        platform::ui::setServices(&services);
        services.expectMsgBox(QStringLiteral("SARAY a des images"), platform::ui::vbYes);
        imaging::ImporteImagesSaray(c);
        services.verify();  // when the other workstation took them all, nothing was asked
        platform::ui::setServices(nullptr);
    }
    return 0;
}
