/*
 * Builds the card readers' configuration from two ports and two counts typed as text. Both counts
 * are checked first; only then is the file loaded, changed key by key through one FichierIni and
 * saved, and a failed load or save ends in the same refusal. A count travels in two forms: its
 * text, which goes into NbPAD, and its parsed number, which sets how many unit sections are
 * written.
 */
#include "claims/transmission/ConfigurationLecteurs.h"

#include "claims/transmission/ModINI.h"
#include "common/programme/Globals.h"
#include "platform/ui/Services.h"

#include <QRegularExpression>

namespace claims {

using common::EtatChemins;

namespace {

// Blanks are cut first, then one to five digits are required, so toInt cannot overflow: 99999 is
// the largest value it meets. A sign, a decimal point or an empty text fails the pattern. 40000
// passes it and is refused by the last test, but *n already holds 40000 by then: read *n only
// after true.
bool nombreValide(const QString& nombre, int* n) {
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]{1,5}$"));
    const QString t = nombre.trimmed();
    if (!chiffres.match(t).hasMatch()) return false;
    *n = t.toInt();
    return *n <= 32767;
}

// Unit sections are numbered from 1: 2 units on channel 1 give CANAL1.PAD1 and CANAL1.PAD2, 0
// gives the channel section alone. nombre and unites must come from the same count, or NbPAD would
// disagree with the sections.
void ecritCanal(FichierIni& ini, int canal, const QString& port, const QString& nombre, int unites) {
    const QString c = QStringLiteral("CANAL%1").arg(canal);
    // The second channel's two keys are spelled otherwise: the access layer reads them so.
    const QString caracteristiques =
        canal == 1 ? QStringLiteral("Caracteristiques") : QStringLiteral("Caractéristiques");
    const QString nbAlias = canal == 1 ? QStringLiteral("NbAlias") : QStringLiteral("NBAlias");
    ini.ecrit(c, QStringLiteral("TCanal"), QStringLiteral("1"));
    ini.ecrit(c, QStringLiteral("Index"), port);
    ini.ecrit(c, QStringLiteral("Protocole"), QStringLiteral("0"));
    ini.ecrit(c, caracteristiques, QStringLiteral("9600,1,8,0,0"));
    ini.ecrit(c, QStringLiteral("NbPAD"), nombre.trimmed());
    for (int i = 1; i <= unites; ++i) {
        const QString pad = c + QStringLiteral(".PAD%1").arg(i);
        ini.ecrit(pad, QStringLiteral("PAD"), QStringLiteral("2"));
        ini.ecrit(pad, QStringLiteral("NbLAD"), QStringLiteral("2"));
        ini.ecrit(pad + QStringLiteral(".LAD1"), QStringLiteral("LAD"), QStringLiteral("1"));
        ini.ecrit(pad + QStringLiteral(".LAD1"), QStringLiteral("NomLAD"), QStringLiteral("CPS"));
        ini.ecrit(pad + QStringLiteral(".LAD1"), nbAlias, QStringLiteral("0"));
        ini.ecrit(pad + QStringLiteral(".LAD2"), QStringLiteral("LAD"), QStringLiteral("0"));
        ini.ecrit(pad + QStringLiteral(".LAD2"), QStringLiteral("NomLAD"), QStringLiteral("Log_SV"));
        ini.ecrit(pad + QStringLiteral(".LAD2"), nbAlias, QStringLiteral("0"));
    }
}

}  // namespace

// A text of blanks is not empty here: nombreValide trims it, finds no digit and refuses it.
bool EstNombreLecteurs(const QString& nombre) {
    int n = 0;
    return nombre.isEmpty() || nombreValide(nombre, &n);
}

common::Refus RefusNombreLecteurs(const QString& nombre) {
    return {.phrase = QStringLiteral(
                          "Le nombre de lecteurs de carte « %1 » n'est pas un nombre entier de 0 à 32767.\n"
                          "La configuration des lecteurs n'a pas été écrite.")
                          .arg(nombre),
            .boite = platform::ui::vbExclamation,
            .titre = QStringLiteral("Attention")};
}

QString FichierConfigurationLecteurs() { return EtatChemins.CheminProgramme + QStringLiteral("\\Galss.ini"); }

common::Resultat<void> EcritConfigurationLecteurs(const QString& port1, const QString& port2, const QString& nombre1,
                                                  const QString& nombre2) {
    int unites1 = 0, unites2 = 0;
    // Both counts are tested before the file is loaded, so a bad second count cannot leave the
    // first channel written alone. An empty count keeps its 0 and its channel is passed over
    // below.
    for (auto [nombre, unites] : {std::pair{&nombre1, &unites1}, {&nombre2, &unites2}})
        if (!nombre->isEmpty() && !nombreValide(*nombre, unites)) return RefusNombreLecteurs(*nombre);
    const QString fichier = FichierConfigurationLecteurs();
    FichierIni ini;
    if (ini.charge(fichier)) {
        ini.ecrit(QStringLiteral("PROTOCOLE0"), QStringLiteral("Config"), QStringLiteral("1000,20,15000"));
        ini.ecrit(QStringLiteral("PROTOCOLE0"), QStringLiteral("NomLib"), QStringLiteral("PSSINW32.DLL"));
        ini.ecrit(QStringLiteral("CONFIG"), QStringLiteral("NbCanaux"), QStringLiteral("1"));
        if (!nombre1.isEmpty()) ecritCanal(ini, 1, port1, nombre1, unites1);
        if (!nombre2.isEmpty()) ecritCanal(ini, 2, port2, nombre2, unites2);
        if (ini.enregistre()) return {};
    }
    return common::Refus{.phrase = QStringLiteral("Le fichier « %1 » ne peut pas être écrit : la configuration des "
                                                  "lecteurs n'a pas été enregistrée.")
                                       .arg(fichier),
                         .boite = platform::ui::vbCritical,
                         .titre = QStringLiteral("Erreur")};
}

}  // namespace claims
