#pragma once
// A new practice whose practitioners 01 and 02 are set up for the claims service (reader, national
// number, billing identifier, service code, direct-payment account 03), practitioner 01's card image
// in the exchange folder beside the shipped request templates, and the
// claims context pointing at it all. The claims service is the stand-in of the data root; each test
// forces its replies through the stand-in's scenario file.
#include "common/donnees/Bases.h"
#include "common/programme/Globals.h"
#include "platform/claims/ClaimsContext.h"
#include "platform/claims/ClaimsLibrary.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/PracticeTest.h"

#include <QFile>
#include <QStringList>
#include <vector>

namespace transmissiontest {

using platform::Variant;
using platform::db::Database;

// A row for ajouteFse, by default a "Sécurisée" claim of practitioner 01 with no batch. Tests name
// just the fields they change, and C++ wants those names in declaration order, so moving a field
// here can stop them compiling.
struct Fse {
    QString numero;
    QString prat = QStringLiteral("01");
    long long patient = 0;
    QString nom = QStringLiteral("DUPONT"), prenom = QStringLiteral("Jean");
    QString etat = QStringLiteral("Sécurisée");
    QString tiersPayant = QStringLiteral("2");
    QString cmu = QStringLiteral("non");
    // A Variant, unlike its neighbours, so that a test is not limited to text for this column.
    Variant reglementCMU = QString();
    QString numLot, dateLot;
};

// One claim of a state reply.
struct Etat {
    // By default a PAY claim in batch 7. These values go into the reply as they stand, so amounts
    // and dates must already be in the form the reply uses.
    QString numero, etat = QStringLiteral("PAY"), numLot = QStringLiteral("7"), dateLot = QStringLiteral("20240314");
    QString codeRejet, libelleRejet;
    QString rembourse = QStringLiteral("3000"), remboursable = QStringLiteral("3000");
};

// The stand-in of the data root, keeping each request it is handed.
class Enregistreur : public platform::claims::ClaimsLibrary {
public:
    std::int16_t execute(const char* requete, char* tampon, std::int32_t taille) override {
        platform::xml::XmlDocument d;
        d.loadBytes(QByteArray(requete));
        requetes.push_back(std::move(d));
        return platform::claims::StandInClaimsService(
                   platform::claims::StandInClaimsService::folderFor(common::EtatChemins.CheminDonnees))
            .execute(requete, tampon, taille);
    }
    // In order of the calls. It lasts for the whole test, so a test that loops over cases clears
    // it itself.
    std::vector<platform::xml::XmlDocument> requetes;
};

class Transmission : public testsupport::WindowPracticeTest<> {
public:
    // The outer element names the function being answered; the one inside Xml is the reply itself.
    // The body goes in as raw XML, and so does the label, so a text with & or < would have to be
    // escaped first. Filling all four places in one arg call keeps a % in a value from being taken
    // for a placeholder. It is public so that constants outside the class can use it.
    static QString reponse(const QString& fonction, const QString& code, const QString& libelle,
                           const QString& corps = QString()) {
        return QStringLiteral(
                   "<Reponse fonction=\"%1\"><Xml><Reponse><Code>%2</Code><Libelle>%3</Libelle>%4</Reponse>"
                   "</Xml></Reponse>")
            .arg(fonction, code, libelle, corps);
    }

protected:
    // Entries have the form "procedure:message", added by the context's callback; traceDe relies
    // on the colon.
    QStringList trace;
    Enregistreur bibliotheque;

    void SetUp() override {
        WindowPracticeTest::SetUp();
        // Comes before the context and the files below, since both take their folder from it. The
        // base SetUp must have run already, as the data folder is read here.
        common::EtatChemins.CheminXml = common::EtatChemins.CheminDonnees + QStringLiteral("\\Xml");
        platform::claims::ClaimsContext ctx;
        ctx.cheminDonnees = common::EtatChemins.CheminDonnees;
        ctx.cheminXml = common::EtatChemins.CheminXml;
        ctx.cheminFichiers = common::EtatChemins.CheminFichiers;
        // A function and not a value, so the current practitioner is looked up whenever it is
        // needed, even if it changes during a test.
        ctx.pratEnCours = [] { return common::CodePratEnCours(); };
        ctx.trace = [this](const QString& proc, int, const QString& msg) { trace << proc + QLatin1Char(':') + msg; };
        platform::claims::setClaimsContext(ctx);
        platform::claims::setClaimsLibrary(&bibliotheque);
        {
            // Every setting differs between the two practitioners, so a request built from the
            // wrong row shows in the test.
            Database db(common::Bases::Teletrans());
            db.execute(
                QStringLiteral("insert into Teletrans (codeprat, Lecteur, nossordre, NumFact, codeWebFSE, "
                               "NumCompteCMU) values ('01', 'L1', '10001234567', '781234567', 'WEB01', '03')"));
            db.execute(
                QStringLiteral("insert into Teletrans (codeprat, Lecteur, nossordre, NumFact, codeWebFSE, "
                               "NumCompteCMU) values ('02', 'L2', '10009999999', '789999999', 'WEB02', '05')"));
        }
        // The national number on the card is the one in practitioner 01's settings row above;
        // change them together.
        ecrit(QStringLiteral("PS01.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Reponse><Code>0</Code><Libelle>ok</Libelle>"
              "<CartePS><IdentNat>10001234567</IdentNat><Nom>MARTIN</Nom></CartePS></Reponse>");
        // The shipped request templates name these functions.
        for (const auto& [nom, fonction] : {std::pair{"envoyer_FSE.xml", "EnvoyerFSE"},
                                            {"consulter_FSE.xml", "ConsulterFSE"},
                                            {"bureau.xml", "Bureau"}}) {
            platform::xml::XmlDocument d;
            // Scenario entries are written for these function names. A template that is missing or
            // names another function is reported here and not later as a puzzling reply.
            ASSERT_TRUE(d.load(common::EtatChemins.CheminXml + QLatin1Char('\\') + QString::fromLatin1(nom))) << nom;
            ASSERT_EQ(d.textOf(QStringLiteral("/Requete/Fonction")), QString::fromLatin1(fonction));
        }
    }
    // The recorder and the trace callback belong to this object, so both are detached before the
    // base is torn down and the members are destroyed.
    void TearDown() override {
        platform::claims::setClaimsLibrary(nullptr);
        platform::claims::setClaimsContext({});
        WindowPracticeTest::TearDown();
    }

    // Replaces a file of the exchange folder. A failed ASSERT leaves only this helper, so the
    // calling test records the failure but goes on.
    static void ecrit(const QString& nom, const QByteArray& contenu) {
        QFile fichier(platform::fs::nativePath(common::EtatChemins.CheminXml + QLatin1Char('\\') + nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(contenu);
    }
    static QString service() {
        return platform::claims::StandInClaimsService::folderFor(common::EtatChemins.CheminDonnees);
    }
    // The scenario of the stand-in: each entry <Reponse fonction=".."> as given.
    static void scenario(const QStringList& entrees) {
        // Opening for writing empties the file, so each call replaces the whole scenario and
        // replies from an earlier case are gone.
        QFile fichier(platform::fs::nativePath(service() + QStringLiteral("\\Scenario.xml")));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Scenario>") +
                       entrees.join(QString()) + QStringLiteral("</Scenario>"))
                          .toUtf8());
    }
    // Has a Resultat where a reply would have Xml: the call itself fails with this number, as
    // opposed to a reply that carries an error code. With 3, the batch window's message says
    // "(code 3)".
    static QString echec(const QString& fonction, int resultat) {
        return QStringLiteral("<Reponse fonction=\"%1\"><Resultat>%2</Resultat></Reponse>").arg(fonction).arg(resultat);
    }
    // A sending's reply body: each claim with its batch, then the batch date.
    static QString lots(const QList<std::pair<QString, QString>>& fses, const QString& dateLot) {
        // The pair 101 and 12 becomes one StLotEnvoi element. The single date at the end applies
        // to all the claims listed.
        QString s;
        for (const auto& [num, lot] : fses)
            s += QStringLiteral("<StLotEnvoi><NumFse>%1</NumFse><NumLot>%2</NumLot></StLotEnvoi>").arg(num, lot);
        return s + QStringLiteral("<DateLot>%1</DateLot>").arg(dateLot);
    }
    static QString etats(const QList<Etat>& fses) {
        QString s;
        // The eight values follow the order of the placeholders, not that of the tags' names; keep
        // the two lists in step.
        for (const Etat& e : fses)
            s += QStringLiteral(
                     "<Fse><NumFacture>%1</NumFacture><EtatFSE>%2</EtatFSE><NumLot>%3</NumLot>"
                     "<DateLot>%4</DateLot><CodeRejet>%5</CodeRejet><LibelleRejet>%6</LibelleRejet>"
                     "<MontantRembourse>%7</MontantRembourse><MontantRemboursable>%8</MontantRemboursable>"
                     "</Fse>")
                     .arg(e.numero, e.etat, e.numLot, e.dateLot, e.codeRejet, e.libelleRejet, e.rembourse,
                          e.remboursable);
        return s;
    }

    // The eleven values are bound by position, so their order must match the column list. The
    // patient number is passed as text.
    static void ajouteFse(const Fse& x) {
        Database db(common::Bases::FSE());
        db.execute(QStringLiteral("insert into histo (NumFSE, CodePrat, NumPatient, NomPatient, PrenomPatient, Etat, "
                                  "TiersPayant, cmu, ReglementCMU, NumLot, DateLot) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)"),
                   {x.numero, x.prat, QString::number(x.patient), x.nom, x.prenom, x.etat, x.tiersPayant, x.cmu,
                    x.reglementCMU, x.numLot, x.dateLot});
    }
    // A column of a claim's row, as text (Null: "<null>").
    static QString histo(const QString& numero, const QString& prat, const QString& colonne) {
        Database db(common::Bases::FSE());
        // A column name can't be bound as a parameter, so it is put into the SQL text; pass a
        // plain column name. The practitioner is part of the key because two of them may share a
        // claim number.
        const Variant v = db.scalar(
            QStringLiteral("select %1 from histo where NumFSE = ? and CodePrat = ?").arg(colonne), {numero, prat});
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }
    // Runs a query for one value, such as a count, on whichever database is named.
    static long long compte(const QString& base, const QString& sql, const platform::db::Params& p = {}) {
        Database db(base);
        return db.scalar(sql, p).toLong();
    }
    // The functions the stand-in was asked, in order (its journal).
    static QStringList demandes() {
        QFile j(platform::fs::nativePath(service() + QStringLiteral("\\Journal.txt")));
        QStringList out;
        // No journal file gives an empty list and not a failure, so a test can check that nothing
        // was asked.
        if (!j.open(QIODevice::ReadOnly)) return out;
        // The function is the second field of a line, between the first and second semicolons.
        for (const QString& l : QString::fromUtf8(j.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << l.section(QLatin1Char(';'), 1, 1);
        return out;
    }
    // The trace entries whose procedure is one of those named.
    QStringList traceDe(const QStringList& procedures) const {
        QStringList out;
        // Compares the whole text before the first colon, so a longer procedure name does not
        // match. Entries come back complete and in the order of the trace, whatever the order of
        // the names asked for.
        for (const QString& t : trace)
            if (procedures.contains(t.section(QLatin1Char(':'), 0, 0))) out << t;
        return out;
    }
};

}  // namespace transmissiontest
