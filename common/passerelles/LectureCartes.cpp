/*
 * Reads the patient's and the practitioner's cards through the claims service and words the
 * messages shown when a setting is missing. A read finds the practitioner's reader in Teletrans,
 * fills it into a request template, checks the library's result and then the service's own answer.
 * The service's last code and label are left in EtatDuCommun for the rest of the program. The
 * practitioner's reply is saved as a file, while the patient's is handed to the caller; whether a
 * patient's card was read is judged by a file in the same folder.
 */
#include "common/passerelles/LectureCartes.h"

#include "common/donnees/Bases.h"
#include "common/programme/Session.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsRequest.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "common/programme/EtatCommun.h"

#include <QSaveFile>
#include <QStringList>

namespace common {

using platform::claims::claimsContext;
using platform::claims::ClaimsReply;
using platform::claims::executeTemplate;

namespace {

using platform::ui::services;

// A stored reader of four underscores counts as not set up, and the card readings stop before
// calling the service. A blank reader is a different case: the call is made, and
// messageEchecLecture explains the failure.
const QString kLecteurNonParametre = QStringLiteral("____");

void trace(const QString& procedure, const QString& message) {
    if (claimsContext().trace) claimsContext().trace(procedure, 2, message);
}

// An empty code stands for the practitioner of the current session.
QString codeOuPraticienEnCours(const QString& codePraticien) {
    return codePraticien.isEmpty() ? session().codePraticien : codePraticien;
}

// The reader not set up for the practitioner: the message, then where the reader is set.
void messageLecteur(const QString& codePraticien) {
    services().msgBox(
        QStringLiteral("Vous n'avez pas parametré votre N° de lecteur dans le paramétrage praticien standard!\n") +
            OuReglagesTeletrans({ReglageTeletrans::Lecteur}, codeOuPraticienEnCours(codePraticien)),
        platform::ui::vbOKOnly, QStringLiteral("Message MOLVEX"));
}

// The practitioner's reader identifier; without a Teletrans row, *trouve false, the user told, "".
QString lecteurDuPraticien(const QString& codePraticien, bool* trouve) {
    const QString code = codeOuPraticienEnCours(codePraticien);
    platform::Variant lecteur;
    *trouve = false;
    // The code is compared as a number, so "1" finds the row stored as "01". A code that is no
    // number skips the query and ends as a missing row.
    const auto numero = platform::Variant(code).tryLong();
    if (numero) {
        platform::db::Database db(Bases::Teletrans());
        db.forEachRow(QStringLiteral("select Lecteur from Teletrans where clng(codeprat) = ?"),
                      {platform::Variant(*numero)}, [&](const platform::db::Row& row) {
                          // The first row wins; any further ones are ignored.
                          if (*trouve) return;
                          *trouve = true;
                          lecteur = row.value(0);
                      });
    }
    // A missing row and a blank reader both give an empty text, so callers need trouve to tell
    // them apart.
    if (!*trouve) {
        messageLecteur(codePraticien);
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        return {};
    }
    return lecteur.toText();
}

// Step 7 of the pattern: false (after telling the user) when the service did not answer "0".
bool reponseAcceptee(const ClaimsReply& r) {
    // Stored before the checks, so the code and label of a refused reply can still be consulted
    // afterwards.
    EtatDuCommun.CodeRetourServiceFSE = r.code();
    EtatDuCommun.LibelleRetourServiceFSE = r.label();
    // A reply without a Code or Libelle node is treated as unreadable, so an absent code is not
    // mistaken for a refusal with an empty label.
    if (!r.replyReadable || r.document.selectSingleNode(QStringLiteral("//Code")).isNull() ||
        r.document.selectSingleNode(QStringLiteral("//Libelle")).isNull()) {
        services().msgBox(QStringLiteral("Réponse illisible du service de télétransmission."));
        return false;
    }
    if (EtatDuCommun.CodeRetourServiceFSE != QLatin1String("0")) {
        services().msgBox(EtatDuCommun.LibelleRetourServiceFSE);
        return false;
    }
    return true;
}

void messageEchec(const ClaimsReply& r, const QString& message) {
    // This layer's own failures (template missing) say what is missing after the operation's message.
    services().msgBox(r.error.isEmpty() ? message : message + QLatin1Char('\n') + r.error);
}

// A card reading the library failed: the operation's message; when the practitioner's row left his reader
// blank (« N° Lecteur » empty in his record), where it is set. Without a row the user was told already.
void messageEchecLecture(const ClaimsReply& r, const QString& message, const QString& lecteur, bool trouve,
                         const QString& codePraticien) {
    // The hint about the reader is added only when the row exists and its reader is blank. With a
    // reader filled in the cause lies elsewhere, and without a row lecteurDuPraticien has already
    // shown the hint.
    if (!trouve || !lecteur.trimmed().isEmpty()) return messageEchec(r, message);
    messageEchec(r, message + QLatin1Char('\n') +
                        OuReglagesTeletrans({ReglageTeletrans::Lecteur}, codeOuPraticienEnCours(codePraticien)));
}

}  // namespace

QString OuFichePraticien() {
    return QStringLiteral("menu Utilitaires --> Paramètrage Praticien --> Standard");
}

// Builds one French sentence naming the missing settings, in the order given, and the screen where
// they are filled in. An empty list gives an empty text, which also protects noms.last() below.
QString OuReglagesTeletrans(const std::vector<ReglageTeletrans>& manquants, const QString& codePraticien) {
    if (manquants.empty()) return QString();
    const QString cadre = QStringLiteral(", cadre « Paramètres télétransmission »");
    QStringList noms;
    // Set by the two settings that the card button can supply, so that the closing sentence about
    // it appears for them alone.
    bool parLaCarte = false;
    for (const ReglageTeletrans r : manquants) switch (r) {
            case ReglageTeletrans::NumeroOrdre:
                noms << QStringLiteral("le N° d'ordre (« N° d'ordre »)");
                parLaCarte = true;
                break;
            case ReglageTeletrans::IdentifiantFacturation:
                noms << QStringLiteral("l'identifiant de facturation (« Identifiant Facturation »)");
                parLaCarte = true;
                break;
            case ReglageTeletrans::CodeWebFSE: noms << QStringLiteral("le code WebFSE (« Code WebFSE »%1)").arg(cadre); break;
            case ReglageTeletrans::Lecteur: noms << QStringLiteral("le N° de lecteur (« N° Lecteur »%1)").arg(cadre); break;
        }
    // One name stands alone; three names a, b and c become "a, b et c".
    const QString liste =
        noms.size() == 1 ? noms.first() : noms.mid(0, noms.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + noms.last();
    // The three values are substituted in a single call, so a percent sign inside one of them is
    // not taken for a marker.
    QString phrase = QStringLiteral("Renseignez %1 dans la fiche du praticien %2 : %3.")
                         .arg(liste, codePraticien.trimmed(), OuFichePraticien());
    if (parLaCarte)
        phrase += QStringLiteral(" Le bouton « Lire la carte CPS » de la fiche remplit le N° d'ordre et propose les "
                                 "identifiants de facturation de la carte.");
    return phrase;
}

// Returns the stored text as it is, the four underscores included; when there is no row the user
// has been told and the result is empty.
QString LitNumeroLecteur(const QString& codePraticien) {
    bool trouve = false;
    return lecteurDuPraticien(codePraticien, &trouve);
}

// Callers must go by the returned bool: a refusal by the service returns false with codeRetour at
// 0, since that code reflects the library's result alone.
bool Lire_CV(short& codeRetour, platform::xml::XmlDocument& reponse) {
    trace(QStringLiteral("Lire_CV"), QStringLiteral("debut"));
    bool trouve = false;
    const QString lecteur = lecteurDuPraticien(QString(), &trouve);
    if (lecteur == kLecteurNonParametre) {
        messageLecteur(QString());
        return false;
    }
    ClaimsReply r = executeTemplate(QStringLiteral("lire_cv.xml"), {{QStringLiteral("//IdLecteur"), lecteur}}, 10000);
    codeRetour = r.result;
    if (r.result != 0) {
        messageEchecLecture(r, QStringLiteral("Problème dans la lecture de la carte vitale !"), lecteur, trouve, QString());
        platform::ui::setScreenMousePointer(platform::ui::vbDefault);
        return false;
    }
    if (!reponseAcceptee(r)) return false;
    // The document is moved out only once the reply is accepted, so a failed read leaves the
    // caller's reponse untouched. The document in r must not be used after this.
    reponse = std::move(r.document);
    trace(QStringLiteral("Lire_CV"), QStringLiteral("fin"));
    return true;
}

// Unlike Lire_CV, sets codeRetour on its own failures too: 1 when the reader is not set up, -1
// when the service refuses or the image cannot be saved. A read counts as successful only once the
// file is in place.
bool Lire_CPS(const QString& codePraticien, short& codeRetour) {
    trace(QStringLiteral("Lire_CPS"), QStringLiteral("debut"));
    bool trouve = false;
    const QString lecteur = lecteurDuPraticien(codePraticien, &trouve);
    if (lecteur == kLecteurNonParametre) {
        codeRetour = 1;
        messageLecteur(codePraticien);
        return false;
    }
    ClaimsReply r = executeTemplate(QStringLiteral("lire_cps.xml"), {{QStringLiteral("//IdLecteur"), lecteur}}, 10000);
    codeRetour = r.result;
    if (r.result != 0) {
        messageEchecLecture(r, QStringLiteral("Problème dans lecture de la carte PS !"), lecteur, trouve, codePraticien);
        return false;
    }
    if (!reponseAcceptee(r)) {
        codeRetour = -1;
        return false;
    }
    // The practitioner's card image, the reply exactly as the library returned it.
    QString image;
    QSaveFile f;
    // The "PS" prefix separates practitioners from patients in the shared folder: practitioner
    // "12" is PS12.xml, patient 12 is 12.xml.
    if (platform::fs::childPath(claimsContext().cheminXml,
                                QStringLiteral("PS") + codePraticien + QStringLiteral(".xml"), &image)) {
        f.setFileName(platform::fs::nativePath(image));
        if (f.open(QIODevice::WriteOnly)) f.write(r.raw);
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so an earlier image
    // survives a failure. Commit also returns false when the open or the write failed, which is
    // why neither is tested above.
    if (image.isEmpty() || !f.commit()) {
        services().msgBox(QStringLiteral("Impossible d'enregistrer la carte du praticien « %1 » dans le dossier %2.")
                              .arg(codePraticien, claimsContext().cheminXml));
        codeRetour = -1;
        return false;
    }
    trace(QStringLiteral("Lire_CPS"), QStringLiteral("fin"));
    return true;
}

// Gives an empty path for a blank number, or when childPath does not accept the name; callers must
// test for it.
QString CheminImageCarte(const QString& numPatient) {
    QString path;
    if (numPatient.trimmed().isEmpty() ||
        !platform::fs::childPath(claimsContext().cheminXml, numPatient.trimmed() + QStringLiteral(".xml"), &path))
        return {};
    return path;
}

// Judges by the presence of the patient's file alone, without opening it. A patient without a
// usable path is shown as still to be read.
EtatCarte EtatCarteVitale(const QString& numPatient) {
    const QString image = CheminImageCarte(numPatient);
    if (!image.isEmpty() && platform::fs::fileExists(image)) return {65280, QStringLiteral("Carte Vitale déjà lue")};
    return {255, QStringLiteral("Carte Vitale à lire")};
}

}  // namespace common
