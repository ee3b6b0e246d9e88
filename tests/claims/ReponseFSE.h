#pragma once
// Creation replies of the claims service as the claims code reads them: the claim's totals and codes,
// then one StPrestation per prestation whose children are read by position (1 the date, 3 the code,
// 5 the amount in cents, 7 the coefficient in hundredths, 13 and 18 the two refunded parts).
#include <QString>
#include <QStringList>
#include <vector>

namespace fsetest {

struct PrestationReponse {
    QString date = QStringLiteral("202401100000");
    QString code = QStringLiteral("SC");
    QString montant = QStringLiteral("2892");
    QString coefficient = QStringLiteral("1200");
    QString partAmo = QStringLiteral("2024");
    QString partAmc = QStringLiteral("868");
    int enfants = 19;  // fewer: an incomplete prestation

    QString xml() const {
        const QStringList noms = {
            "SoumisEP",        "DateExecution",       "LieuExecution", "Code",          "Quantite",
            "Montant",         "IdentAppareil",       "Coefficient",   "QualifDepense", "DentTraitee",
            "CodeJustifTM",    "BaseRemboursement",   "TauxAMO",       "PartAMO",       "TauxAMC",
            "CodeExoneration", "DepassementAutorise", "BaseAMC",       "PartAMC"};
        const QStringList valeurs = {"N", date,    "0",  code,    "1",  montant, "",  coefficient, "",     "16",
                                     "0", montant, "70", partAmo, "30", "0",     "0", montant,     partAmc};
        QString s = QStringLiteral("<StPrestation>");
        for (int i = 0; i < enfants && i < noms.size(); ++i)
            s += QStringLiteral("<%1>%2</%1>").arg(noms[i], valeurs[i]);
        return s + QStringLiteral("</StPrestation>");
    }
};

struct ReponseCreation {
    QString code = QStringLiteral("0");
    QString libelle = QStringLiteral("FSE créée.");
    QString numFse = QStringLiteral("1");
    QString modeSecur = QStringLiteral("3");
    QString nom = QStringLiteral("DURAND");
    QString prenom = QStringLiteral("Paul");
    QString numImmat = QStringLiteral("180067512345678");
    QString facture = QStringLiteral("2892");
    QString amo = QStringLiteral("2024");
    QString theAmc = QStringLiteral("868");
    QString tiersPayant = QStringLiteral("1");
    QString modeReglement = QStringLiteral("ESP");
    QString mutuelle;
    std::vector<PrestationReponse> prestations{PrestationReponse{}};
    bool sansNumFse = false;

    // The reply element (no declaration), as the scenario file of the stand-in takes it.
    QString element() const {
        QString s = QStringLiteral("<Reponse><Code>%1</Code><Libelle>%2</Libelle>").arg(code, libelle);
        if (!sansNumFse) s += QStringLiteral("<NumFSE>%1</NumFSE>").arg(numFse);
        s +=
            QStringLiteral("<ModeSecur>%1</ModeSecur><NomPatro>%2</NomPatro><Prenom>%3</Prenom><NumImmat>%4</NumImmat>")
                .arg(modeSecur, nom, prenom, numImmat);
        s += QStringLiteral(
                 "<MontantFacture>%1</MontantFacture><MontantAMO>%2</MontantAMO><MontantTheAMC>%3</"
                 "MontantTheAMC><TiersPayant>%4</TiersPayant><ModeReglement>%5</ModeReglement>")
                 .arg(facture, amo, theAmc, tiersPayant, modeReglement);
        s += QStringLiteral("<StMutuelle><IdentMutuelle>%1</IdentMutuelle></StMutuelle><StFse>").arg(mutuelle);
        for (const auto& p : prestations) s += p.xml();
        return s + QStringLiteral("</StFse></Reponse>");
    }
    QString xml() const { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + element(); }
};

}  // namespace fsetest
