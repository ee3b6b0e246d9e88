/*
 * Brings the claim records up to date with the states and batches known to the claims service over
 * a period. VerifieDatesLots judges the typed dates, and EnregistreMiseAJourLots asks the service,
 * reads the whole reply into memory and only then writes it in one transaction. Each failure on
 * the way shows its own message and returns a result whose ecrit was not set. Incomplete claims do
 * not stop the others: they are set aside and named to the user at the end.
 */
#include "claims/transmission/Lots.h"

#include "claims/socle/TeletransPraticien.h"
#include "common/donnees/Bases.h"
#include "common/passerelles/LectureCartes.h"
#include "common/programme/EtatCommun.h"
#include "common/textes/Dates.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/db/WriteCheck.h"
#include "platform/ui/Services.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <vector>

namespace claims {

using common::OuReglagesTeletrans;
using common::ReglageTeletrans;

namespace Bases = common::Bases;

using common::DateVersInversee;

namespace {

using platform::Variant;
using platform::ui::services;
using platform::xml::XmlNode;

// Shared opening of the messages shown before the transaction starts, which is why it can say that
// nothing was modified.
const QString kProblemeLots = QStringLiteral("Problème dans la mise à jour des Lots : rien n'a été modifié.");

// Length and calendar both count: 1/2/2024 has 8 characters and fails, 31/02/2024 has 10 but is no
// day.
bool DateValideLot(const QString& t) {
    return t.size() == 10 && QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid();
}

// One complete claim of the reply, held as text until the transaction.
struct LotLu {
    QString numero, etat, numLot, dateLot;
};

}  // namespace

// Each date is checked before the two are compared, since the comparison of reversed texts has a
// meaning only for real dates. The same day at both ends is accepted. champ names the field at
// fault, so that the caller can lead the user back to it.
common::Resultat<void> VerifieDatesLots(const QString& debut, const QString& fin) {
    const auto refus = [](const QString& phrase, const char* champ) {
        return common::Refus{.phrase = phrase, .boite = platform::ui::vbCritical | platform::ui::vbOKOnly,
                             .titre = QStringLiteral("Erreur"), .champ = QString::fromLatin1(champ)};
    };
    if (!DateValideLot(debut)) return refus(QStringLiteral("Date de Début non valide !"), "txtdatedebut");
    if (!DateValideLot(fin)) return refus(QStringLiteral("Date de Fin non valide !"), "txtdatefin");
    if (DateVersInversee(debut) > DateVersInversee(fin))
        return refus(QStringLiteral("Date de Début inférieure à Date de Fin !"), "txtdatedebut");
    return {};
}

// The dates are converted as they come: VerifieDatesLots is not called here, so it has to be
// passed beforehand.
ResultatLots EnregistreMiseAJourLots(const QString& debut, const QString& fin, const QString& codePraticien) {
    ResultatLots res;
    const auto numPrat = Variant(codePraticien.trimmed()).tryLong();
    QString nossordre;
    // A code that is no number, or a practitioner without a number in the table, leaves nossordre
    // empty and the request goes on with it.
    if (numPrat) {
        platform::db::Database param(Bases::Param());
        const Variant v = param.scalar(QStringLiteral("select nossordre from Praticien where clng(codeprat) = ?"),
                                       {Variant(*numPrat)});
        if (!v.isNull()) nossordre = v.toText();
    }
    const TeletransPraticien t = LitTeletransPraticien(codePraticien);
    // Unlike the sending, which lets a practitioner without a row through, this request needs the
    // WebFSE code and so stops for a missing row too.
    if (!t.trouve || t.codeWebFSE.isNull()) {
        services().msgBox(QStringLiteral("Pour la mise à jour des Lots, il manque le code WebFSE du praticien : rien "
                                         "n'a été demandé.\n") +
                          OuReglagesTeletrans({ReglageTeletrans::CodeWebFSE}, codePraticien));
        return res;
    }

    const platform::claims::ClaimsReply r =
        platform::claims::executeTemplate(QStringLiteral("consulter_FSE.xml"),
                                          {{QStringLiteral("//IdNat"), nossordre},
                                           {QStringLiteral("//DateDebut"), DateVersInversee(debut)},
                                           {QStringLiteral("//DateFin"), DateVersInversee(fin)},
                                           {QStringLiteral("//MdpHisto"), t.codeWebFSE.toText()}},
                                          1000000);
    // The library's result comes first, then the reply's shape, then the service's code: each test
    // relies on the one before it.
    if (r.result != 0) {
        services().msgBox(kProblemeLots +
                          QStringLiteral("\nLe service de télétransmission n'a pas répondu (code %1).").arg(r.result) +
                          (r.error.isEmpty() ? QString() : QLatin1Char('\n') + r.error));
        return res;
    }
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull()) {
        services().msgBox(kProblemeLots + QStringLiteral("\nRéponse illisible du service de télétransmission."));
        return res;
    }
    // The shared code and label are replaced only once the reply is readable; after an earlier
    // failure they still hold the values of a previous exchange.
    common::EtatDuCommun.CodeRetourServiceFSE = r.code();
    common::EtatDuCommun.LibelleRetourServiceFSE = r.label();
    if (r.code() != QLatin1String("0")) {
        services().msgBox(kProblemeLots + QLatin1Char('\n') + r.label());
        return res;
    }

    std::vector<LotLu> lus;
    // The leading dot keeps each search inside its own Fse element. A plain "//" would start from
    // the document's root and give every claim the values of the first one.
    for (const XmlNode& fse : r.document.selectNodes(QStringLiteral("//Fse"))) {
        const XmlNode numero = fse.selectSingleNode(QStringLiteral(".//NumFacture"));
        const XmlNode etat = fse.selectSingleNode(QStringLiteral(".//EtatFSE"));
        const XmlNode lot = fse.selectSingleNode(QStringLiteral(".//NumLot"));
        const XmlNode date = fse.selectSingleNode(QStringLiteral(".//DateLot"));
        // The four elements must be present, but only the number must have a text: an empty state,
        // batch or date is taken and written as empty. A claim that has a number is named in the
        // list, the others appear as "(sans numéro)".
        if (numero.isNull() || numero.text().isEmpty() || etat.isNull() || lot.isNull() || date.isNull()) {
            res.ignorees << (numero.isNull() || numero.text().isEmpty() ? QStringLiteral("(sans numéro)")
                                                                        : numero.text());
            continue;
        }
        lus.push_back({numero.text(), etat.text(), lot.text(), date.text()});
    }
    try {
        platform::db::UnitOfWork u({Bases::FSE()});
        platform::db::Database& fseDb = u.base(Bases::FSE());
        // Lot states from the return files: predicate updates keyed by claim and practitioner.
        const platform::db::WriteWithoutComparison sansComparaisonEtatsDesLots(
            platform::db::NoComparisonNeeded::Predicate, {QStringLiteral("histo")});
        // misesAJour adds up rows, so a claim unknown to histo for this practitioner adds 0
        // without being reported. The batch number is stored as the reply writes it, without
        // FormateNumLot.
        for (const LotLu& l : lus)
            res.misesAJour += int(fseDb.execute(QStringLiteral("update histo set Etat = ?, NumLot = ?, DateLot = ? "
                                                               "where NumFSE = ? and CodePrat = ?"),
                                                {l.etat, l.numLot, l.dateLot, l.numero, codePraticien}));
        u.commit();
    } catch (const platform::db::DbError& e) {
        services().msgBox(QStringLiteral("La mise à jour des Lots n'a pas pu être enregistrée : rien n'a été "
                                         "modifié.\n%1")
                              .arg(e.description()));
        // The count had grown before the failure; it goes back to 0 because none of those updates
        // was kept.
        res.misesAJour = 0;
        return res;
    }
    if (!res.ignorees.isEmpty())
        services().msgBox(QStringLiteral("Ces FSE n'ont pas été mises à jour (réponse incomplète) : %1")
                              .arg(res.ignorees.join(QStringLiteral(", "))));
    // The only place where ecrit becomes true: the transaction was committed, even if the reply
    // listed no claim or no row matched.
    res.ecrit = true;
    return res;
}

}  // namespace claims
