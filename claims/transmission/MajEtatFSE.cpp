/*
 * Asks the claims service for the states of a period's claims, sorts the reply into usable and
 * incomplete claims, then has the usable ones written and the outcome told. DemandeEtatsFSE shows
 * no message and writes nothing: it reports through its echec text and its lists. MajEtat_FSE
 * calls it, copies the service's code into the shared state, stops on a non-empty echec, and
 * otherwise passes the claims to EnregistreEtatsFSE. The claims passed over in both steps end up
 * in one message.
 */
#include "claims/transmission/MajEtatFSE.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/EtatCommun.h"
#include "common/programme/Session.h"
#include "common/passerelles/LectureCartes.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/DbError.h"
#include "platform/ui/Services.h"
#include "platform/xml/XmlDocument.h"

#include <optional>

namespace claims {

namespace {

using platform::ui::services;
using platform::xml::XmlNode;

const QString kProcedureEtats = QStringLiteral("MajEtat_FSE");
const QString kProblemeEtats = QStringLiteral("Problème dans la MAJ des FSE !");

// The text of the first element of that name inside the claim's element; nothing when it has none.
std::optional<QString> valeurFse(const XmlNode& fse, const char* nom) {
    // The leading dot keeps the search inside this claim; a plain // would start at the document's
    // root and return the first claim's value for every claim.
    const XmlNode n = fse.selectSingleNode(QStringLiteral(".//") + QLatin1String(nom));
    if (n.isNull()) return std::nullopt;
    return n.text();
}

}  // namespace

ReponseEtatsFSE DemandeEtatsFSE(const QString& debut, const QString& fin, const QString& nossordre,
                                const QString& codeWebFSE) {
    ReponseEtatsFSE reponse;
    // Each pair gives an XPath in the request template and the text to put there.
    const platform::claims::ClaimsReply r =
        platform::claims::executeTemplate(QStringLiteral("consulter_FSE.xml"),
                                          {{QStringLiteral("//IdNat"), nossordre},
                                           {QStringLiteral("//DateDebut"), debut},
                                           {QStringLiteral("//DateFin"), fin},
                                           {QStringLiteral("//MdpHisto"), codeWebFSE}},
                                          1000000);
    reponse.codeRetour = r.result;
    // A library that answers with a non-zero result may still have written a reply: it is read.
    if (r.result == 1 || (r.result != 0 && !r.replyReadable)) {
        reponse.echec = r.error.isEmpty() ? kProblemeEtats : kProblemeEtats + QLatin1Char('\n') + r.error;
        return reponse;
    }
    // A readable document without a Code node is treated like an unreadable one, since nothing in
    // it says whether the service accepted the request.
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        reponse.echec = kProblemeEtats + QStringLiteral("\nRéponse illisible du service de télétransmission : l'état "
                                                        "des FSE n'a pas été mis à jour.");
        return reponse;
    }
    // Set before the Code is judged, so that a refusal by the service still hands its code and
    // label to the caller.
    reponse.codeLu = true;
    reponse.code = r.code();
    reponse.libelle = r.label();
    bool numerique = false;
    // The Code is compared as a number: "0", "00" and " 0 " are accepted, while an empty or
    // non-numeric Code counts as a refusal.
    const long long code = r.code().trimmed().toLongLong(&numerique);
    if (!numerique || code != 0) {
        reponse.echec = kProblemeEtats + QLatin1Char('\n') + r.label();
        return reponse;
    }
    // The reply's claims; an incomplete one is passed over.
    for (const XmlNode& fse : r.document.selectNodes(QStringLiteral("//Fse"))) {
        const auto numero = valeurFse(fse, "NumFacture");
        const auto etat = valeurFse(fse, "EtatFSE");
        const auto lot = valeurFse(fse, "NumLot");
        const auto date = valeurFse(fse, "DateLot");
        // Only the claim number must be non-empty. The other three nodes merely have to exist: an
        // empty NumLot element gives an empty lot and the claim is kept, whereas a missing NumLot
        // makes it incomplete.
        if (!numero || numero->isEmpty() || !etat || !lot || !date) {
            const QString n = numero && !numero->isEmpty() ? *numero : QStringLiteral("(sans numéro)");
            reponse.ignorees << n;
            reponse.raisons << QStringLiteral("n° %1 : réponse incomplète").arg(n);
            continue;
        }
        // The rejection and reimbursement nodes are optional; an absent one becomes an empty text
        // and doesn't set the claim aside.
        reponse.etats.push_back({*numero, *etat, *lot, *date, valeurFse(fse, "CodeRejet").value_or(QString()),
                                 valeurFse(fse, "LibelleRejet").value_or(QString()),
                                 valeurFse(fse, "MontantRembourse").value_or(QString())});
    }
    return reponse;
}

ResultatEtatsFSE MajEtat_FSE(const QString& debut, const QString& fin, const QString& nossordre,
                             const QString& codeWebFSE) {
    TraceTeletrans(kProcedureEtats, QStringLiteral("debut"));
    const ReponseEtatsFSE reponse = DemandeEtatsFSE(debut, fin, nossordre, codeWebFSE);
    ResultatEtatsFSE resultat;
    resultat.codeRetour = reponse.codeRetour;
    // Without a Code that was read, the shared fields keep the values of an earlier request.
    if (reponse.codeLu) {
        common::EtatDuCommun.CodeRetourServiceFSE = reponse.code;
        common::EtatDuCommun.LibelleRetourServiceFSE = reponse.libelle;
    }
    // The result returned here has complet false and an empty bilan, but it does carry the
    // library's code.
    if (!reponse.echec.isEmpty()) {
        services().msgBox(reponse.echec);
        return resultat;
    }

    BilanEtats bilan;
    try {
        bilan = EnregistreEtatsFSE(reponse.etats, PraticienEnCours(), services().now());
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("L'état des FSE n'a pas pu être enregistré et aucun règlement automatique "
                                         "n'a été passé : %1")
                              .arg(e.description()));
        return resultat;
    }
    // The reply's incomplete claims go in front of those the write passed over, in both lists, so
    // the message and the returned bilan cover the two steps.
    bilan.ignorees = reponse.ignorees + bilan.ignorees;
    bilan.raisons = reponse.raisons + bilan.raisons;

    if (!bilan.raisons.isEmpty())
        services().msgBox(QStringLiteral("Ces FSE n'ont pas été mises à jour, rien n'a été passé pour elles :\n%1")
                              .arg(bilan.raisons.join(QLatin1Char('\n'))));
    TraceTeletrans(kProcedureEtats, QStringLiteral("fin"));
    // One claim passed over is enough to make this false, even though the others have been
    // written.
    resultat.complet = bilan.ignorees.isEmpty();
    resultat.bilan = bilan;
    return resultat;
}

}  // namespace claims
