/*
 * Carries out a whole transmission for one practitioner in a single call, and opens the claims
 * service's desk window on demand. Teletransmission reads the practitioner's code once and hands
 * it to each step that needs it: card check, dial, sending, settings check, fetching of states,
 * update check, closing message. The steps before the dial can simply return; from
 * ConnecteInternet on, each path calls RaccrocheConnexions exactly once. MenuBureau checks the
 * settings and passes them to Bureau, which sends the request, leaves the service's code and label
 * in common::EtatDuCommun and tells its own failures.
 */
#include "claims/transmission/Teletransmission.h"

#include "claims/socle/TeletransPraticien.h"
#include "claims/transmission/EnvoiFSE.h"
#include "claims/transmission/MajEtatFSE.h"
#include "claims/transmission/MiseAJour.h"
#include "common/passerelles/LectureCartes.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <optional>

namespace claims {

using common::OuReglagesTeletrans;
using common::ReglageTeletrans;

namespace {

using platform::ui::services;

void messageTeletransmission(const QString& texte) { services().msgBox(texte); }

}  // namespace

// Both ends are given as text, start first: 15 May 2024 gives "20240415" and "20240515". In this
// form the order of the texts is also the order of the dates.
PeriodeEtats PeriodeDuMois(const QDate& aujourdhui) {
    // QDate moves a day the earlier month lacks to that month's last day, as the platform's date
    // arithmetic does: 31 March gives the last day of February.
    return {aujourdhui.addMonths(-1).toString(QStringLiteral("yyyyMMdd")),
            aujourdhui.toString(QStringLiteral("yyyyMMdd"))};
}

void Teletransmission(bool ecran800) {
    // The hourglass sits in an optional so that it can be ended before a message is shown; on a
    // path that does not reset it, leaving the function ends it.
    std::optional<platform::ui::HourglassGuard> sablier;
    sablier.emplace();
    const QString prat = PraticienEnCours();
    // The practitioner's code is part of the file name: "01" gives "PS01.xml".
    const QString nomImage = QStringLiteral("PS") + prat + QStringLiteral(".xml");
    QString image;
    // The order of the two tests matters: image is filled by childPath, so the file is looked for
    // only once the path could be built.
    if (!platform::fs::childPath(platform::claims::claimsContext().cheminXml, nomImage, &image) ||
        !platform::fs::fileExists(image)) {
        // What is missing is the card; the settings it goes with are named too when they are missing.
        const QString carte = CartePraticienNonLuePour(prat);
        // The settings are read here only to complete the message. They do not decide the refusal,
        // and an empty text adds no line to it.
        const QString reglages = OuReglagesTeletrans(
            ReglagesTeletransManquants(LitTeletransPraticien(prat),
                                       {ReglageTeletrans::IdentifiantFacturation, ReglageTeletrans::CodeWebFSE}, false),
            prat);
        messageTeletransmission(
            QStringLiteral("Veuiller renseigner le N° de Facturation et le code WebFSE dans "
                           "Utilitaires-->Paramétrage Praticien-->Standard\n") +
            carte + (reglages.isEmpty() ? QString() : QLatin1Char('\n') + reglages));
        return;
    }

    // The dial comes after the card check, so a practitioner without a card image causes no
    // connection.
    ConnecteInternet(2);
    // Two results come out of the sending: statut decides whether the run goes on, while envoye
    // only helps to choose the closing message.
    long long statut = 0;
    const bool envoye = Envoyer_FSE(prat, statut);
    if (statut != 0 && statut != ResultatRienAEnvoyer) {
        // This test and its opposite after the message form a pair: whichever window is in use,
        // one of them hangs up and the other does nothing. The same pair is found at the other two
        // ends of the function.
        if (ecran800) RaccrocheConnexions();
        sablier.reset();
        messageTeletransmission(QStringLiteral("Erreur de Télétransmission !"));
        if (!ecran800) RaccrocheConnexions();
        return;
    }
    // Nothing to send is not a failure: the run goes on for the returns alone, and this flag is
    // kept for the closing message.
    const bool retoursSeuls = statut == ResultatRienAEnvoyer;

    // The order number joins the two settings named earlier because the states are asked for with
    // it. The sending is already over here, so a missing setting stops the fetching of states and
    // the update check, not the claims.
    const TeletransPraticien t = LitTeletransPraticien(prat);
    const auto manquants = ReglagesTeletransManquants(
        t, {ReglageTeletrans::IdentifiantFacturation, ReglageTeletrans::NumeroOrdre, ReglageTeletrans::CodeWebFSE},
        false);
    if (!manquants.empty()) {
        if (ecran800) RaccrocheConnexions();
        sablier.reset();
        messageTeletransmission(
            QStringLiteral("Pour la MAJ de l'Etat des FSE, il manque le N° de Facturation, le N° d'ordre ou le "
                           "code WebFSE\n") +
            OuReglagesTeletrans(manquants, prat));
        if (!ecran800) RaccrocheConnexions();
        return;
    }
    const PeriodeEtats periode = PeriodeDuMois(services().now().date());
    MajEtat_FSE(periode.debut, periode.fin, t.nossordre.toText(), t.codeWebFSE.toText());
    TraceTeletrans(QStringLiteral("VerifieMiseAJour"), QStringLiteral("recherche d'une mise à jour"));
    VerifieMiseAJour();
    // With ResultatRienAEnvoyer the text speaks of the returns, whatever envoye holds. With statut
    // 0, envoye true gives the success text and envoye false the error text, although the states
    // and the update check have run in both cases.
    const QString fin = retoursSeuls ? QStringLiteral("Récupération des retours effectuée avec succès !")
                        : envoye     ? QStringLiteral("Télétransmission effectuée avec succès !")
                                     : QStringLiteral("Erreur de Télétransmission !");
    if (ecran800) RaccrocheConnexions();
    sablier.reset();
    messageTeletransmission(fin);
    if (!ecran800) RaccrocheConnexions();
}

// A reply passes three tests in turn: the library's own result, a readable document with a Code
// element, then the service's code. True comes back only when all three pass. codeRetour is the
// library's result, not the service's code, and it is set on each path.
bool Bureau(const QString& idNat, const QString& idFac, long long& codeRetour) {
    const QString nom = QStringLiteral("Bureau");
    TraceTeletrans(nom, QStringLiteral("debut"));
    // Each pair names a place in the template by its path and gives the text to put there.
    const platform::claims::ClaimsReply r = platform::claims::executeTemplate(
        QStringLiteral("bureau.xml"), {{QStringLiteral("//IdNat"), idNat}, {QStringLiteral("//IdFac"), idFac}},
        1000000);
    codeRetour = r.result;
    if (r.result != 0) {
        const QString texte = QStringLiteral("Problème dans la visualisation du Bureau !");
        messageTeletransmission(r.error.isEmpty() ? texte : texte + QLatin1Char('\n') + r.error);
        return false;
    }
    // Stored before the reply is judged, so a refusal by the service leaves its code and label
    // here too. A failure of the library returns earlier and leaves the former values.
    common::EtatDuCommun.CodeRetourServiceFSE = r.code();
    common::EtatDuCommun.LibelleRetourServiceFSE = r.label();
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        messageTeletransmission(QStringLiteral("Réponse illisible du service de télétransmission."));
        TraceTeletrans(nom, QStringLiteral("fin"));
        return false;
    }
    // The codes are compared as text, so the leading zero of the longer one counts.
    if (r.code() != QLatin1String("0") && r.code() != QLatin1String("0921001632780")) {
        messageTeletransmission(r.label());
        TraceTeletrans(nom, QStringLiteral("fin"));
        return false;
    }
    return true;
}

void MenuBureau() {
    const QString prat = PraticienEnCours();
    const TeletransPraticien t = LitTeletransPraticien(prat);
    // A record that was not found, a null identifier and an empty one are refused alike.
    if (!t.trouve || t.NumFact.isNull() || t.NumFact.toText().isEmpty()) {
        messageTeletransmission(QStringLiteral("il manque le N° de Facturation\n") +
                                OuReglagesTeletrans({ReglageTeletrans::IdentifiantFacturation}, prat));
        return;
    }
    long long code = 0;
    // The order number is optional here: a null one is sent as an empty text. The two results are
    // not used, since Bureau has already told the user of a failure.
    Bureau(t.nossordre.isNull() ? QString() : t.nossordre.toText(), t.NumFact.toText(), code);
}

}  // namespace claims
