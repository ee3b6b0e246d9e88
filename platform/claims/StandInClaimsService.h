#pragma once
// STAND-IN for the claims library: no national claims service, no card reader and no real card is
// reached from this build. This class answers the claims requests from a folder of the practice's data
// root, "<data root>\ServiceFSE", so that the card readings (and later the claims themselves) work end
// to end and tests can force every outcome. It is a ClaimsLibrary: the seam stays the same when a real
// library takes its place.
//
// The folder (created by the installer and by the card tool; every file is plain XML or text):
//   Lecteurs\<reader id>\            one folder per card reader known to the service (the reader
//                                    identifier is `Lecteur` of the practitioner's Teletrans row)
//   Lecteurs\<reader id>\CarteVitale.xml   the insurance card in that reader (<CarteVitale>), if any
//   Lecteurs\<reader id>\CartePS.xml       the practitioner's card in that reader (<CartePS>), if any
//   FSE\  Lots\                      the practitioner's claims and batches (grown by the claims work)
//   Compteurs.xml                    the service's numbering: <Compteurs><FSE>n</FSE><Lot>n</Lot></Compteurs>
//   Scenario.xml                     outcomes forced by tests (below); absent in normal use
//   Journal.txt                      one line per request: time, function, reader, result, reply code
//
// Requests: a <Requete> whose <Fonction> names the operation. Handled here:
//   LireCarteVitale (IdLecteur) -> <Reponse><Code>0</Code><Libelle>..</Libelle><CarteVitale>..</CarteVitale></Reponse>,
//                                  or Code "1" "Aucune carte Vitale dans le lecteur." when the reader is empty;
//   LireCartePS (IdLecteur)     -> the same with <CartePS>, or Code "1" "Aucune carte de professionnel de
//                                  santé dans le lecteur.".
// Results (the 16-bit value of WFA_Execute): 0 the request was carried out, the reply is in the buffer;
// kUnreadableRequest, kUnknownFunction, kReplyTooLarge (nothing written), kUnknownReader (no folder for
// the reader identifier, an empty one included), kServiceMissing (the folder does not exist).
//
// Scenario.xml: <Scenario> holding <Reponse fonction="LireCarteVitale" [lecteur="..."] [fois="n"]>
// entries, tried in order; the first whose function (or "*") and reader match decides the outcome:
//   <Resultat>n</Resultat>       the library fails with result n, nothing in the buffer;
//   <Code>..</Code><Libelle>..</Libelle>   the service refuses: a reply with that code and text;
//   <Texte>..</Texte>            the buffer receives that text as it stands (a malformed reply);
//   <Xml>..</Xml>                the buffer receives the element inside, as the reply.
// An entry with fois="n" serves n times: its count goes down in the file and it goes at 0.
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsLibrary.h"

#include <QString>
#include <QStringList>

namespace platform::claims {

class StandInClaimsService : public ClaimsLibrary {
public:
    static constexpr std::int16_t kUnreadableRequest = 1;
    static constexpr std::int16_t kUnknownFunction = 2;
    static constexpr std::int16_t kReplyTooLarge = 3;
    static constexpr std::int16_t kUnknownReader = 4;
    static constexpr std::int16_t kServiceMissing = 5;

    // `folder` is a Windows path text.
    explicit StandInClaimsService(const QString& folder) : folder_(folder) {}
    static QString folderFor(const QString& cheminDonnees) { return cheminDonnees + QStringLiteral("\\ServiceFSE"); }
    QString folder() const { return folder_; }

    std::int16_t execute(const char* request, char* buffer, std::int32_t size) override;

    // For the card tool and tests; false with *error (French) when refused. Reader identifiers are
    // names of folders: one that would leave the folder is refused.
    bool create(QString* error = nullptr);  // the folder and its sub-folders
    bool addReader(const QString& reader, QString* error = nullptr);
    QStringList readers() const;
    bool insertVitaleCard(const QString& reader, const platform::xml::XmlDocument& card, QString* error = nullptr);
    bool insertPractitionerCard(const QString& reader, const platform::xml::XmlDocument& card,
                                QString* error = nullptr);
    // Takes the insurance card (vitale true) or the practitioner's card out; true when there was one.
    bool removeCard(const QString& reader, bool vitale, QString* error = nullptr);
    bool hasCard(const QString& reader, bool vitale) const;
    QString journalPath() const { return folder_ + QStringLiteral("\\Journal.txt"); }
    QString scenarioPath() const { return folder_ + QStringLiteral("\\Scenario.xml"); }

private:
    bool readerFolder(const QString& reader, QString* path, QString* error) const;
    bool insertCard(const QString& reader, const platform::xml::XmlDocument& card, const char* root, bool vitale,
                    QString* error);
    void journal(const QString& function, const QString& reader, int result, const QString& code) const;
    QString folder_;
};

}  // namespace platform::claims
