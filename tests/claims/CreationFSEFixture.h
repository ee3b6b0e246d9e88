#pragma once
// The main window on a new practice with what a claim needs: practitioner 01's claims settings
// (reader L1, billing identifier F01), his card read by Lire_CPS from the stand-in's reader, the
// patient's insurance card read by Lire_CV and filed as his card image, the request templates and the
// card model, and a claims library that records every request before the stand-in answers it. The
// service's replies are forced through the stand-in's scenario file.
#include "FeuilleFixture.h"
#include "ReponseFSE.h"
#include "claims/creation/CreationFSE.h"
#include "common/passerelles/LectureCartes.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/fs/Paths.h"

#include <QFile>

namespace fsetest {

using namespace feuilletest;
using namespace platform::claims;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// The claims library of the tests: keeps each request, then lets the stand-in answer it.
class LibrairieEnregistreuse : public ClaimsLibrary {
public:
    explicit LibrairieEnregistreuse(const QString& dossier) : service(dossier) {}
    std::int16_t execute(const char* request, char* buffer, std::int32_t size) override {
        requetes << QByteArray(request);
        const std::int16_t r = service.execute(request, buffer, size);
        if (apres) apres();
        return r;
    }
    std::function<void()> apres;  // run once the service has answered
    // The requests of one function ("Fonction" of the request).
    std::vector<XmlDocument> de(const QString& fonction) const {
        std::vector<XmlDocument> r;
        for (const QByteArray& q : requetes) {
            XmlDocument d;
            if (d.loadBytes(q) && d.textOf(QStringLiteral("/Requete/Fonction")) == fonction) r.push_back(std::move(d));
        }
        return r;
    }
    StandInClaimsService service;
    QList<QByteArray> requetes;
};

// The templates the creation and the withdrawal send, and the card model, written only where the
// practice does not have them yet.
inline const char* kCreerFSE =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<Requete><Fonction>CreerFSE</Fonction><IdLecteur/><StPS><TypeCarte/><TypeIdentNat/><IdentNat/><CodeCivil/>"
    "<Nom/><Prenom/></StPS><StVitale/><StMutuelle><IdentMutuelle/></StMutuelle><TiersPayant>1</TiersPayant>"
    "<CodeAccordEP/><DatePresc/><DateDemandeEP/><StFse/></Requete>\n";
inline const char* kSupprimerFSE =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<Requete><Fonction>SupprimerFSE</Fonction><IdNat/><IdFac/><NumFse/></Requete>\n";
inline const char* kModeleCV =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<Reponse><Code>0</Code><Libelle/><CarteVitale><TypeCarte>0</TypeCarte><TypeImmat>A</TypeImmat><NumImmat/>"
    "<CodeRegime>01</CodeRegime><CaisseGest/><CentreGest/><CodeGest>10</CodeGest><StBenefZone><NomPatro/><Prenom/>"
    "<DateNaissance/><Rang>1</Rang><Qualite>0</Qualite><IdentMutuelle/></StBenefZone></CarteVitale></Reponse>\n";

inline VitaleCard carteDurand(const QString& mutuelle = QString()) {
    VitaleCard c;
    c.numImmat = QStringLiteral("180067512345678");
    c.caisseGest = QStringLiteral("011");
    c.centreGest = QStringLiteral("0101");
    c.beneficiaries = {{QStringLiteral("DURAND"), QStringLiteral("Marie"), QStringLiteral("19820203")},
                       {QStringLiteral("DURAND"), QStringLiteral("Paul"), QStringLiteral("19800615")}};
    c.beneficiaries[1].identMutuelle = mutuelle;
    return c;
}

inline PractitionerCard carteDocteur() {
    PractitionerCard c;
    c.identNat = QStringLiteral("10001234567");
    c.nom = QStringLiteral("MARTIN");
    c.prenom = QStringLiteral("Claire");
    c.situations = {{QStringLiteral("F99")}, {QStringLiteral("F01")}};
    return c;
}

class CreationFSE : public Feuille {
protected:
    std::unique_ptr<LibrairieEnregistreuse> librairie;

    void SetUp() override {
        Feuille::SetUp();
        executeSql(QStringLiteral("teletrans.mdb"),
                   QStringLiteral("insert into Teletrans (codeprat, Lecteur, NumFact, nossordre, codeWebFSE) values "
                                  "('01', 'L1', 'F01', '10001234567', 'W01')"));
        tarif(QStringLiteral("Z"), 1.33);
        tarif(QStringLiteral("HN"), 1.0);
        fichierSiAbsent(QStringLiteral("C:\\Molvex\\Xml\\creer_FSE.xml"), kCreerFSE);
        fichierSiAbsent(QStringLiteral("C:\\Molvex\\Xml\\supprimer_FSE.xml"), kSupprimerFSE);
        fichierSiAbsent(QStringLiteral("C:\\Molvex\\Xml\\modele_CV.xml"), kModeleCV);
        librairie =
            std::make_unique<LibrairieEnregistreuse>(StandInClaimsService::folderFor(QStringLiteral("C:\\Molvex")));
        setClaimsLibrary(librairie.get());
        ASSERT_TRUE(
            librairie->service.insertPractitionerCard(QStringLiteral("L1"), practitionerCardDocument(carteDocteur())));
    }
    void TearDown() override {
        setClaimsLibrary(nullptr);
        librairie.reset();
        Feuille::TearDown();
    }

    static void fichierSiAbsent(const QString& chemin, const char* contenu) {
        if (platform::fs::fileExists(chemin)) return;
        QFile f(platform::fs::nativePath(chemin));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    static QString fonctionDe(const QString& modele) {
        XmlDocument d;
        d.load(QStringLiteral("C:\\Molvex\\Xml\\") + modele);
        return d.textOf(QStringLiteral("/Requete/Fonction"));
    }
    static QString fonctionCreation() { return fonctionDe(QStringLiteral("creer_FSE.xml")); }
    static QString fonctionSuppression() { return fonctionDe(QStringLiteral("supprimer_FSE.xml")); }

    // The stand-in's answers, forced: each entry a <Reponse fonction=...> element.
    void scenario(const QString& entrees) {
        QFile f(platform::fs::nativePath(librairie->service.scenarioPath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") + entrees +
                 QStringLiteral("</Scenario>"))
                    .toUtf8());
    }
    static QString repond(const QString& fonction, const QString& reponse, const QString& lecteur = QString()) {
        return QStringLiteral("<Reponse fonction=\"%1\"%2><Xml>%3</Xml></Reponse>")
            .arg(fonction, lecteur.isEmpty() ? QString() : QStringLiteral(" lecteur=\"%1\"").arg(lecteur), reponse);
    }
    void accepte(const ReponseCreation& r, const QString& lecteur = QString()) {
        scenario(repond(fonctionCreation(), r.element(), lecteur));
    }

    // The main window, practitioner 01's card read into PS01.xml, and, when `carte`, the patient's
    // insurance card read and filed as his card image (the light goes green).
    mainwindow::HistoBase& pret(std::optional<VitaleCard> carte = carteDurand(), QSize ecran = QSize(1024, 768)) {
        h = &ouvre(ecran);
        short code = 0;
        EXPECT_TRUE(common::Lire_CPS(QStringLiteral("01"), code));
        if (carte) {
            EXPECT_TRUE(librairie->service.insertVitaleCard(QStringLiteral("L1"), vitaleCardDocument(*carte)));
            XmlDocument lue;
            EXPECT_TRUE(common::Lire_CV(code, lue));
            EXPECT_TRUE(lue.save(common::CheminImageCarte(QString::number(patient))));
        }
        h->RafraichitHisto();
        librairie->requetes.clear();
        return *h;
    }
    // "FSE" on the main window, the message boxes expected in order.
    void clicFSE(mainwindow::HistoBase& m, std::initializer_list<QString> messages) {
        for (const QString& t : messages) services.expectMsgBox(t);
        EXPECT_TRUE(m.Btn_FSE->enabled());
        m.Btn_FSE->click();
        services.verify();
    }
    static long long lignes(const QString& base, const QString& table) {
        return compte(base, QStringLiteral("select count(*) from ") + table);
    }
};

}  // namespace fsetest
