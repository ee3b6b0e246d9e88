#include "imaging/Digora.h"

#include "common/Globals.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/ui/AutresProgrammes.h"
#include "platform/ui/MousePointer.h"

namespace imaging {

namespace {
QString NomDigora(const QString& nom, const QString& prenom) {
    return common::trimSpaces(nom) + QLatin1Char(' ') + common::trimSpaces(prenom);
}
}  // namespace

QString CommandeDigora(bool creation, const QString& nom, const QString& prenom, const QString& numero) {
    return (creation ? QStringLiteral("$$DFWIN$$ CREATE ") : QStringLiteral("$$DFWIN$$ OPEN ")) + QStringLiteral("-n\"") +
           NomDigora(nom, prenom) + QStringLiteral("\" -c") + numero;
}

QString CodeRetourDigora(const QString& reponse) { return reponse.size() <= 10 ? QString() : reponse.mid(10); }

ActionDigora ActionCodeDigora(const QString& code) {
    if (code == QLatin1String("999")) return {QStringLiteral("Commande Incorrecte !!!"), false};
    if (code == QLatin1String("998")) return {QStringLiteral("Erreur Générale !!!"), false};
    if (code == QLatin1String("997")) return {QStringLiteral("Pas de Connexion à la Base de Données !!!"), false};
    if (code == QLatin1String("989")) return {QString(), true};
    return {};
}

SequenceTouches SequenceDigora150(const QString& nom, const QString& prenom, const QString& numero) {
    using platform::ui::literalKeys;
    const Touches n{literalKeys(common::trimSpaces(nom)), false};
    const Touches p{literalKeys(common::trimSpaces(prenom)), false};
    const Touches num{literalKeys(numero), false};
    const Touches blanc{QStringLiteral(" "), false};
    const Touches tab{QStringLiteral("{TAB}"), false};
    const Touches entree{QStringLiteral("{ENTER}"), false};
    const Touches f5{QStringLiteral("{F5}"), false};
    return {f5, {QStringLiteral("{F6}"), false}, {QStringLiteral("{F8}"), false}, n, blanc, p, tab, num, entree, entree,
            f5, tab, n, blanc, p, tab, num};
}

QList<ProprieteDigora> ProprietesDigora21(const QString& nom, const QString& prenom, const QString& numero) {
    return {{QStringLiteral("strWindowName"), QStringLiteral("DfW OLE Automation Interface - TEST")},
            {QStringLiteral("bFocusToDFW"), true},
            {QStringLiteral("strPatientCode"), numero},
            {QStringLiteral("strPatientName"), NomDigora(nom, prenom)}};
}


namespace {

using platform::ui::StartResult;
using platform::ui::WindowStyle;

// Starts a program with the hourglass; true unless its folder does not exist.
bool DemarreAvecSablier(const QString& programme, const std::function<void()>& pause = {}) {
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    const StartResult r = DemarreProgramme(programme, WindowStyle::Normal);
    if (pause) pause();
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    return r != StartResult::PathNotFound;
}

// The closing step: the window "Gestion", pasdig.exe started when it is not there.
void AfficheGestion(const QString& entree) {
    auto& autres = platform::ui::otherPrograms();
    if (autres.activateWindow(FenetreGestion)) return;
    if (!DemarreAvecSablier(common::CheminProgramme + ProgrammeGestion)) return;
    ActiveFenetreOuSignale(entree, FenetreGestion);
}

void Digora151(const ContexteLancement& c) {
    const QString entree = QStringLiteral("Digora 1.51");
    auto& autres = platform::ui::otherPrograms();
    if (!autres.activateWindow(FenetreDigora151)) {
        // The pause after the start keeps the main window alive.
        const bool dossier = DemarreAvecSablier(c.valeurs.dossier + ProgrammeDigora151, [&] {
            for (int i = 0; i < 10001; ++i) autres.processEvents();
        });
        if (!dossier) return;
        if (!ActiveFenetreOuSignale(entree, FenetreDigora151)) return;
    }
    const QString ouvre = CommandeDigora(false, c.nomPatient, c.prenomPatient, c.numeroTexte);
    autres.setClipboardText(ouvre);
    // Digora answers in the clipboard: its reply is awaited within the bound; none gives no code.
    QString reponse;
    Relance(Attentes().reponse, [&] {
        reponse = autres.clipboardText();
        return reponse != ouvre ? Essai::Reussi : Essai::Occupe;
    });
    const ActionDigora action = ActionCodeDigora(reponse == ouvre ? QString() : CodeRetourDigora(reponse));
    if (!action.message.isEmpty()) platform::ui::services().msgBox(action.message, platform::ui::vbOKOnly);
    if (action.creation) {
        autres.setClipboardText(CommandeDigora(true, c.nomPatient, c.prenomPatient, c.numeroTexte));
        autres.setClipboardText(ouvre);
    }
    AfficheGestion(entree);
}

void Digora150(const ContexteLancement& c) {
    const QString entree = QStringLiteral("Digora 1.50");
    auto& autres = platform::ui::otherPrograms();
    if (!autres.activateWindow(FenetreDigora150)) {
        platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
        if (DemarreProgramme(c.valeurs.dossier + ProgrammeDigora150, WindowStyle::Normal) == StartResult::PathNotFound) {
            platform::ui::setScreenMousePointer(platform::ui::vbDefault);
            return;
        }
        // The message is the pause while Digora comes up.
        platform::ui::services().msgBox(MessageLancementDigora, platform::ui::vbOKOnly);
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        if (!ActiveFenetreOuSignale(entree, FenetreDigora150)) return;
    }
    if (!TapeDansFenetre(entree, FenetreDigora150, SequenceDigora150(c.nomPatient, c.prenomPatient, c.numeroTexte))) return;
    AfficheGestion(entree);
}

}  // namespace

void BrancheDigora(const ContexteLancement& c) {
    if (c.valeurs.choix == ChoixDigora151)
        Digora151(c);
    else
        Digora150(c);
}

void BrancheDigora21(const ContexteLancement& c) {
    const QString entree = QStringLiteral("Digora 2.1");
    auto objet = platform::ui::otherPrograms().createObject(ObjetDigora);
    if (!objet) {
        SignalePatientNonTransmis(entree, QStringLiteral("l'objet « Digora.Patient » est introuvable"));
        return;
    }
    for (const ProprieteDigora& p : ProprietesDigora21(c.nomPatient, c.prenomPatient, c.numeroTexte)) {
        if (!objet->setProperty(p.nom, p.valeur)) {
            SignalePatientNonTransmis(entree, RaisonSansReponse);
            return;
        }
    }
    if (!objet->call(QStringLiteral("OpenPatient"), {true, true})) SignalePatientNonTransmis(entree, RaisonSansReponse);
}

}  // namespace imaging
