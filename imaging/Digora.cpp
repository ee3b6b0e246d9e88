/*
 * Hands the patient to Digora in one of three ways: a command left in the clipboard (1.51), typed
 * keys (1.50) or properties set on an automation object (2.1). The two 1.5x paths first look for
 * Digora's window, start the program only if it is absent, and finish in AfficheGestion. Each path
 * stops at the first step that fails, after one box to the user. The small functions at the top
 * build texts, keys and properties without touching any program.
 */
#include "imaging/Digora.h"

#include "common/programme/Globals.h"
#include "common/textes/Texte.h"
#include "imaging/AutresProgrammes.h"
#include "platform/ui/AutresProgrammes.h"
#include "platform/ui/MousePointer.h"

namespace imaging {

namespace {
// Shared by the clipboard commands and the 2.1 properties, so both give the name in the same form,
// "BERNARD Luc".
QString NomDigora(const QString& nom, const QString& prenom) {
    return common::trimSpaces(nom) + QLatin1Char(' ') + common::trimSpaces(prenom);
}
}  // namespace

QString CommandeDigora(bool creation, const QString& nom, const QString& prenom, const QString& numero) {
    return (creation ? QStringLiteral("$$DFWIN$$ CREATE ") : QStringLiteral("$$DFWIN$$ OPEN ")) + QStringLiteral("-n\"") +
           NomDigora(nom, prenom) + QStringLiteral("\" -c") + numero;
}

// With the reply "0123456789989", the ten leading characters are dropped and "989" remains.
QString CodeRetourDigora(const QString& reponse) { return reponse.size() <= 10 ? QString() : reponse.mid(10); }

// The comparison is exact. Any other code, the empty one included, gives the default action: no
// message and no creation.
ActionDigora ActionCodeDigora(const QString& code) {
    if (code == QLatin1String("999")) return {QStringLiteral("Commande Incorrecte !!!"), false};
    if (code == QLatin1String("998")) return {QStringLiteral("Erreur Générale !!!"), false};
    if (code == QLatin1String("997")) return {QStringLiteral("Pas de Connexion à la Base de Données !!!"), false};
    if (code == QLatin1String("989")) return {QString(), true};
    return {};
}

// The patient is typed twice: after F5, F6 and F8, confirmed by two ENTER, then again after F5 and
// TAB, where the sequence stops on the number without ENTER. Name, blank and first name are
// separate sends into the same field, since a TAB comes only after the first name.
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

// Starts a program with the hourglass; when it does not start, the box for `entree` naming it. The
// pause, after a start, keeps the main window alive while the program comes up.
bool DemarreAvecSablier(const QString& entree, const QString& programme, const std::function<void()>& pause = {}) {
    // The hourglass covers both the start and the pause; it is removed before the failure box is
    // shown. `pause` may be empty and is tested before being called.
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    const StartResult r = DemarreProgramme(programme, WindowStyle::Normal);
    if (pause && r == StartResult::Started) pause();
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    if (r != StartResult::Started) SignalePatientNonTransmis(entree, RaisonEchecDemarrage(programme, r));
    return r == StartResult::Started;
}

// The closing step, once Digora has the patient: the window "Gestion", pasdig.exe started when it is
// not there. When it does not come, the box says so (the patient is in Digora all the same).
void AfficheGestion(const QString& entree) {
    auto& autres = platform::ui::otherPrograms();
    // A single look without waiting: if the window is already there, pasdig.exe is not started
    // again.
    if (autres.activateWindow(FenetreGestion)) return;
    const auto signale = [&entree](const QString& raison) {
        SignaleImagerie(QStringLiteral("Le patient a été transmis à ") + entree +
                        QStringLiteral(", mais la fenêtre « Gestion » n'a pas pu être affichée : ") + raison +
                        QLatin1Char('.'));
    };
    // ProgrammeGestion begins with a backslash, so the program folder is expected without one at
    // its end.
    const QString programme = common::EtatChemins.CheminProgramme + ProgrammeGestion;
    platform::ui::setScreenMousePointer(platform::ui::vbHourglass);
    const StartResult r = DemarreProgramme(programme, WindowStyle::Normal);
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    if (r != StartResult::Started) {
        signale(RaisonEchecDemarrage(programme, r));
        return;
    }
    // Relance is used here rather than RelanceOuSignale, whose box would say that the patient was
    // not handed over; `signale` words it differently.
    if (Relance(Attentes().fenetre, [&] { return autres.activateWindow(FenetreGestion) ? Essai::Reussi : Essai::Occupe; }) !=
        Essai::Reussi)
        signale(RaisonSansReponse);
}

void Digora151(const ContexteLancement& c) {
    const QString entree = QStringLiteral("Digora 1.51");
    auto& autres = platform::ui::otherPrograms();
    // When the window is already open, the start and the wait are both skipped.
    if (!autres.activateWindow(FenetreDigora151)) {
        const bool demarre = DemarreAvecSablier(entree, c.valeurs.dossier + ProgrammeDigora151, [&] {
            // Lets pending events run while Digora loads. The count sets no fixed duration; the
            // real wait for the window is the bounded one that follows.
            for (int i = 0; i < 10001; ++i) autres.processEvents();
        });
        if (!demarre) return;
        if (!ActiveFenetreOuSignale(entree, FenetreDigora151)) return;
    }
    const QString ouvre = CommandeDigora(false, c.nomPatient, c.prenomPatient, c.numeroTexte);
    // Must be in the clipboard before the wait begins, because the wait recognises a reply by its
    // difference from this exact text.
    autres.setClipboardText(ouvre);
    // Digora answers in the clipboard: its reply is awaited within the bound; without one, Digora did
    // not take the patient.
    QString reponse;
    // Any text other than the command ends the wait, and `reponse` keeps the last text read for
    // decoding below.
    const Essai e = Relance(Attentes().reponse, [&] {
        reponse = autres.clipboardText();
        return reponse != ouvre ? Essai::Reussi : Essai::Occupe;
    });
    if (e != Essai::Reussi) {
        SignalePatientNonTransmis(entree, RaisonSansReponse);
        return;
    }
    const ActionDigora action = ActionCodeDigora(CodeRetourDigora(reponse));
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
        // The message, once Digora is started, is the pause while it comes up.
        const bool demarre = DemarreAvecSablier(entree, c.valeurs.dossier + ProgrammeDigora150, [] {
            platform::ui::services().msgBox(MessageLancementDigora, platform::ui::vbOKOnly);
        });
        if (!demarre) return;
        if (!ActiveFenetreOuSignale(entree, FenetreDigora150)) return;
    }
    // The seventeen sends go out only once the window is found; on false the box has already been
    // shown, and "Gestion" is not opened.
    if (!TapeDansFenetre(entree, FenetreDigora150, SequenceDigora150(c.nomPatient, c.prenomPatient, c.numeroTexte))) return;
    AfficheGestion(entree);
}

}  // namespace

// Every choice other than ChoixDigora151 takes the 1.50 path, so the caller must send only choices
// 8 and 9 here.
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
    // The properties are set in list order and the first refusal ends the branch, so OpenPatient
    // is never called on a partly filled patient.
    for (const ProprieteDigora& p : ProprietesDigora21(c.nomPatient, c.prenomPatient, c.numeroTexte)) {
        if (!objet->setProperty(p.nom, p.valeur)) {
            SignalePatientNonTransmis(entree, RaisonSansReponse);
            return;
        }
    }
    if (!objet->call(QStringLiteral("OpenPatient"), {true, true})) SignalePatientNonTransmis(entree, RaisonSansReponse);
}

}  // namespace imaging
