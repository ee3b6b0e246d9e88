// A second workstation running the update download on the data folder of the caller (MOLVEX_ROOT
// comes from it): maj <trusted authorities file> <credentials file>. The user answers Yes to the
// offer. Exit code 0 when the download was told a success, 1 otherwise (what went wrong on standard
// error).
#include "claims/transmission/MiseAJour.h"
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/net/Download.h"
#include "platform/ui/ScriptedServices.h"

#include <QApplication>
#include <cstdio>

using common::EtatChemins;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminDonnees = QStringLiteral("C:\\Molvex");
    EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
    common::ServeBasesDuCabinet();  // on the practice's server when the test runs on one
    platform::net::Options o;
    o.caFile = QString::fromLocal8Bit(argv[2]);
    o.netrcFile = QString::fromLocal8Bit(argv[3]);
    platform::net::setDefaults(o);
    platform::ui::ScriptedServices s;
    s.expectMsgBox(QStringLiteral("Voulez-vous la télécharger ?"), platform::ui::vbYes);
    s.expectMsgBox(QStringLiteral("téléchargée avec succès !"));
    platform::ui::setServices(&s);
    claims::VerifieMiseAJour();
    const bool ok = s.verify() && s.failures().isEmpty();
    for (const QString& f : s.failures()) std::fprintf(stderr, "%s\n", qPrintable(f));
    platform::ui::setServices(nullptr);
    return ok ? 0 : 1;
}
