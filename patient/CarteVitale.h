#pragma once
// The insurance card in the patient record: the beneficiaries of a card image as the picker lists them,
// the namesakes of a beneficiary in TabPat, and the card images of the claims exchange folder ("CV.xml",
// the last card read at this workstation, and "<patient number>.xml", the card image of a patient, whose
// presence lights the card indicator).
//
// A card image is filed only under a stored patient number (digits, above 0): with none nothing is
// written. Images are written whole or not at all (a temporary file renamed over the old one), so a
// workstation reading an image never sees half of it.
#include "common/programme/Session.h"
#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace patient {

// One beneficiary of a card, as the picker's row holds him.
struct BeneficiaireCarte {
    QString nom, prenom, numeroSS;
    QString dateNais;  // "dd/mm/yyyy"
    QString caisse, idMutuelle;
    QString dateFin;  // end of the complementary rights, "dd/mm/yyyy", empty without them
};

// The beneficiaries of a card image in card order. A zone without a name, whose birth date is no date,
// or a card without a registration number is not offered: `refus` receives one line per beneficiary
// left out, naming him.
std::vector<BeneficiaireCarte> LitBeneficiairesCarte(const platform::xml::XmlDocument& image, QStringList* refus);
// The picker's row: the eight fields joined by tabs (name, first name, number, birth date, "1", fund,
// complementary insurer, end of rights).
QString LigneBeneficiaire(const BeneficiaireCarte& b);
// True for the universal-coverage insurer identifiers.
bool EstIdentifiantCMU(const QString& idMutuelle);

// The namesakes (same name and first name) of a card's beneficiary in TabPat.
struct HomonymesCarte {
    long long nombre = 0;
    std::optional<common::NumeroPatient>
        cptid;            // the namesake to take: the one holding the card's number when there is one
    QString libelle;      // the question's wording; empty when a namesake holds the card's number
};
HomonymesCarte CalculeHomonymesCarte(const QString& nom, const QString& prenom, const QString& dateNais,
                                     const QString& numeroSS);

// True when `numero` names a stored patient's card image (digits only, above 0).
bool NumeroImageCarteValide(const QString& numero);
// Writes the last card read ("CV.xml") / a patient's card image; false, with *erreur (French), when the
// file could not be written or the number names no stored patient.
bool EnregistreDerniereCarte(const QByteArray& image, QString* erreur);
bool EnregistreImageCarte(const QString& numPatient, const QByteArray& image, QString* erreur);

}  // namespace patient
