/*
 * Sends a practitioner's claims through the claims library and records the outcome in the histo
 * table. Envoyer_FSE gathers the reader number, the billing identifier and the card's national
 * number, stops with a message at the first one it cannot use, then judges the reply in stages:
 * library result, readability, service code. Only an accepted sending reaches the marking, where
 * the reply is first turned into a list of claims and then written in one transaction. The
 * returned flag and codeRetour are separate answers: a refusal by the service gives false with a
 * code of 0.
 */
#include "claims/transmission/EnvoiFSE.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/EtatCommun.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Services.h"
#include "platform/xml/XmlDocument.h"

#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace claims {

using common::OuReglagesTeletrans;
using common::ReglageTeletrans;

namespace {

using platform::Variant;
using platform::claims::claimsContext;
using platform::ui::services;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

const QString kEnvoyer = QStringLiteral("Envoyer_FSE");

// The reply of a sending, kept as the library wrote it; a failure to write it does not stop the
// sending (the claim records are what counts), it is traced.
void gardeReponse(const QByteArray& raw) {
    // QSaveFile writes beside the target and replaces it only at commit, so a write cut short
    // leaves the earlier FSE.xml whole. A failure at any step, the path included, falls through to
    // the trace.
    QString chemin;
    if (platform::fs::childPath(claimsContext().cheminXml, QStringLiteral("FSE.xml"), &chemin)) {
        QSaveFile f(platform::fs::nativePath(chemin));
        if (f.open(QIODevice::WriteOnly) && f.write(raw) == raw.size() && f.commit()) return;
    }
    TraceTeletrans(kEnvoyer, QStringLiteral("FSE.xml non enregistré"));
}

// lotTrouve tells a missing NumLot from an empty one: an empty one is written to the record, a
// missing one leaves the record's number alone.
struct FseEnvoyee {
    QString numero;
    QString numLot;
    bool lotTrouve = false;
};

// The claims the reply lists, each once, in document order, with the batch of its StLotEnvoi.
std::vector<FseEnvoyee> fseEnvoyees(const XmlDocument& reponse) {
    std::vector<FseEnvoyee> out;
    QStringList vus;
    for (const XmlNode& n : reponse.selectNodes(QStringLiteral("//NumFse"))) {
        const QString numero = n.text();
        // A number listed twice would otherwise be updated and traced twice; an empty one could
        // not name a claim.
        if (numero.isEmpty() || vus.contains(numero)) continue;
        vus << numero;
        FseEnvoyee f{numero, {}, false};
        // The first StLotEnvoi that carries the claim's number decides, and the search ends there.
        // If it has no NumLot, lotTrouve stays false and later elements are not looked at.
        for (const XmlNode& lot : reponse.selectNodes(QStringLiteral("//StLotEnvoi")))
            if (lot.child(QStringLiteral("NumFse")).text() == numero) {
                const XmlNode num = lot.child(QStringLiteral("NumLot"));
                f.lotTrouve = !num.isNull();
                f.numLot = num.text();
                break;
            }
        out.push_back(std::move(f));
    }
    return out;
}

// Marks the claims of one reply as sent, all in one transaction. Returns the number of rows marked.
int marqueEnvoyees(const std::vector<FseEnvoyee>& fses, long long praticien, const QString& dateLot) {
    // The sum counts rows, not claims: a claim with no histo row for this practitioner adds 0, one
    // with two rows adds 2. CodePrat is compared as a number, so a stored "01" matches
    // practitioner 1.
    int marquees = 0;
    platform::db::UnitOfWork u({common::Bases::FSE()});
    platform::db::Database& fse = u.base(common::Bases::FSE());
    // Marks the claims sent: a predicate update of their state, keyed by claim and practitioner.
    const platform::db::WriteWithoutComparison sansComparaisonMarqueEnvoi(platform::db::NoComparisonNeeded::Predicate,
                                                                          {QStringLiteral("histo")});
    for (const FseEnvoyee& f : fses) {
        // A claim without its batch element keeps the batch number it had.
        const long long n = f.lotTrouve
                                ? fse.execute(QStringLiteral("update histo set Etat = 'EXP', NumLot = ?, DateLot = ? "
                                                             "where NumFSE = ? and clng(CodePrat) = ?"),
                                              {FormateNumLot(f.numLot), dateLot, f.numero, Variant(praticien)})
                                : fse.execute(QStringLiteral("update histo set Etat = 'EXP', DateLot = ? "
                                                             "where NumFSE = ? and clng(CodePrat) = ?"),
                                              {dateLot, f.numero, Variant(praticien)});
        marquees += int(n);
    }
    u.commit();
    // Traced after the commit, one entry for each claim of the reply, so that a failed transaction
    // leaves no trace of a sending marked.
    for (std::size_t i = 0; i < fses.size(); ++i) TraceTeletrans(kEnvoyer, kEnvoyer);
    return marquees;
}

}  // namespace

// The sign is set apart from the padding so that it takes none of the three places: 12 gives
// "012", -5 gives "-005", 1234 stays "1234". An empty text or "A12" does not convert and comes
// back unchanged, blanks included.
QString FormateNumLot(const QString& numLot) {
    bool ok = false;
    const long long n = numLot.trimmed().toLongLong(&ok);
    if (!ok) return numLot;
    return n < 0 ? QStringLiteral("-%1").arg(-n, 3, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The trace shows the mode with bit 4 set: 2 is written as 6, and a mode that already has the bit,
// such as 6, stays 6.
bool ConnecteInternet(int mode) {
    TraceTeletrans(QStringLiteral("ConnecteInternet"),
                   QStringLiteral("numérotation (mode %1) : aucune connexion à composer sur ce poste").arg(mode | 4));
    return true;
}

void RaccrocheConnexions() {
    TraceTeletrans(QStringLiteral("RaccrocheConnexions"),
                   QStringLiteral("raccrochage : aucune connexion ouverte sur ce poste"));
}

// The checks run from the cheapest to the exchange itself. The reader and card refusals leave
// codeRetour as the caller gave it, so the caller should set it before the call.
bool Envoyer_FSE(const QString& codePraticien, long long& codeRetour) {
    TraceTeletrans(kEnvoyer, QStringLiteral("debut"));
    const QString lecteur = common::LitNumeroLecteur(QString());
    if (lecteur == QLatin1String("____")) {
        services().msgBox(
            QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage praticien standard!\n") +
                OuReglagesTeletrans({ReglageTeletrans::Lecteur}, codePraticien),
            platform::ui::vbOKOnly, QStringLiteral("Message MOLVEX"));
        return false;
    }

    const TeletransPraticien t = LitTeletransPraticien(codePraticien);
    // Only a row that exists without an identifier stops the sending. A practitioner with no row
    // at all goes on, with an empty idFac in the request.
    if (t.trouve && (t.NumFact.isNull() || t.NumFact.isEmpty())) {
        codeRetour = 1;
        services().msgBox(QStringLiteral("Veuillez sélectionner un identifiant de facturation dans Utilitaires --> "
                                         "Paramétrage Praticien --> Standard\n") +
                          OuReglagesTeletrans({ReglageTeletrans::IdentifiantFacturation}, codePraticien));
        return false;
    }
    const QString idFac = t.trouve ? t.NumFact.toText() : QString();

    // The national number of the practitioner's card image.
    XmlDocument carte;
    QString image;
    // The load is tried only when the path could be built. A file that loads but has no IdentNat
    // is treated below as a card that was not read.
    const bool lue = platform::fs::childPath(claimsContext().cheminXml,
                                             QStringLiteral("PS") + codePraticien + QStringLiteral(".xml"), &image) &&
                     carte.load(image);
    const XmlNode identNat = carte.selectSingleNode(QStringLiteral("//IdentNat"));
    if (!lue || identNat.isNull()) {
        services().msgBox(CartePraticienNonLuePour(codePraticien) + QStringLiteral(" Aucune FSE n'a été envoyée."));
        return false;
    }

    const platform::claims::ClaimsReply r =
        platform::claims::executeTemplate(QStringLiteral("envoyer_FSE.xml"),
                                          {{QStringLiteral("//IdLecteur"), lecteur},
                                           {QStringLiteral("//IdNat"), identNat.text()},
                                           {QStringLiteral("//IdFac"), idFac}},
                                          1000000);
    // Set before the test, so that the caller gets the library's own code on failure and 0 for the
    // later refusals, unless one replaces it.
    codeRetour = r.result;
    if (r.result != 0) {
        services().msgBox(r.error.isEmpty() ? QStringLiteral("Problème dans l'envoi des FSE !")
                                            : QStringLiteral("Problème dans l'envoi des FSE !\n") + r.error);
        return false;
    }

    common::EtatDuCommun.LibelleRetourServiceFSE = r.label();
    // Kept before the reply is judged, so that an unreadable or refused reply is also on disk for
    // a later look.
    gardeReponse(r.raw);
    // The Code element must be present before it is compared: its absence says nothing about the
    // sending, so the user is sent to the batch update instead of being told of a success or a
    // refusal.
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        services().msgBox(
            QStringLiteral("Réponse illisible du service de télétransmission : l'état des FSE envoyées "
                           "sera récupéré par la « Mise à jour des Lots »."));
        return false;
    }
    const QString code = r.code();
    // Tested before the general refusal, which would catch it too but leave codeRetour at 0, and
    // the caller could not tell "nothing to send" from a refusal.
    if (code == CodeRienAEnvoyer) {
        codeRetour = ResultatRienAEnvoyer;
        services().msgBox(r.label());
        return false;
    }
    if (code != QLatin1String("0")) {
        services().msgBox(r.label());
        return false;
    }

    // A code that is no number becomes -1, so the updates look for practitioner -1 instead of
    // stopping a sending that has already taken place.
    const auto praticien = Variant(codePraticien.trimmed()).tryLong().value_or(-1);
    try {
        marqueEnvoyees(fseEnvoyees(r.document), praticien, r.document.textOf(QStringLiteral("//DateLot")));
    } catch (const platform::db::DbError& e) {
        // The service has the claims: only their marking here failed, and nothing of it was kept.
        TraceTeletrans(kEnvoyer, QStringLiteral("marquage des FSE envoyées impossible : ") + e.description());
        services().msgBox(QStringLiteral("Les FSE sont bien parties, mais leur état n'a pas pu être enregistré (%1). "
                                         "La « Mise à jour des Lots » (menu FSE) récupérera leur état.")
                              .arg(e.description()));
    }
    // True even when the marking failed: the flag speaks of the service's acceptance, not of the
    // local records.
    return true;
}

}  // namespace claims
