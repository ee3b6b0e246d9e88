// A practice's first day, as the installer makes it: each setting not made yet refuses what needs it with
// where it is made, named as the windows and menus name it (the captions are read from them, so that a
// renamed caption fails here): the practitioner's card, the claims service's numbers and code at the
// claim's creation, at the transmission, at the states update, at the desk and at the batch update, the
// key letter of a 0,00 act and the reminder letter of a level not made yet. Nothing is validated.
#include "tests/claims/CreationFSEFixture.h"
#include "claims/transmission/MiseAJourLots.h"
#include "settings/FparamNoPrat.h"
#include "settings/PARAMPR.h"
#include "tests/support/Modele.h"

#include <QFile>

using mainwindow::HistoBase;
using platform::ui::Control;
using platform::ui::Menu;

using namespace fsetest;

namespace {

QString sansRaccourci(const Menu* m) { return m->caption().remove(QLatin1Char('&')); }

// "« N° Lecteur »" for the label "N° Lecteur :".
QString guillemets(const Control* c) {
    QString t = c->captionText().trimmed();
    if (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
    return QStringLiteral("« %1 »").arg(t);
}

// The captions of the practitioner's record, as the menu that the messages name opens it.
struct CaptionsFiche {
    QString fenetre, lecteur, cadre, numFact, ordre, codeWebFSE, lireCarte;
};

class PremierJourFSE : public CreationFSE {
protected:
    schema::PracticeSetup installation() const override { return testsupport::InstallationDepart(); }

    CaptionsFiche ficheParLeMenu(HistoBase& m) {
        CaptionsFiche c;
        services.expectModal(QStringLiteral("FparamNoPrat"), [&](Form& f) {
            auto& choix = static_cast<settings::FparamNoPrat&>(f);
            ASSERT_GT(choix.CPnoprat->listCount(), 0);
            choix.CPnoprat->setText(choix.CPnoprat->list(0));
            services.expectModal(QStringLiteral("PARAMPR"), [&](Form& w) {
                auto& fiche = static_cast<settings::PARAMPR&>(w);
                c = {fiche.caption(),          guillemets(fiche.lblLecteur), guillemets(fiche.FrameTeletrans),
                     guillemets(fiche.lblNumFact), guillemets(fiche.lblOrdre), guillemets(fiche.lblCodeFSE),
                     guillemets(fiche.btn_cps)};
                // The boxes named with the frame are in it.
                for (const Control* l : {static_cast<const Control*>(fiche.lblLecteur), static_cast<const Control*>(fiche.lblCodeFSE)})
                    EXPECT_TRUE(fiche.FrameTeletrans->widget()->isAncestorOf(l->widget())) << l->name().toStdString();
                fiche.btn_annul_Click();
            });
            choix.cmdOK_Click();
        });
        emit m.ParamStand->click();
        EXPECT_TRUE(services.verify());
        return c;
    }
};

TEST_F(PremierJourFSE, EachRefusalNamesWhereItsSettingIsMade) {
    // A crown typed at 0,00 while the key letter has no value, as a new practice has it.
    tarif(QStringLiteral("SPR"), 0.0);
    ActeFeuille couronne = de("20240312", "SPR", "50", "0,00", "CCM");
    couronne.dent = QStringLiteral("36");
    const long long a = acte(couronne);
    HistoBase& m = pret();

    // The practitioner's record, opened by the menu the messages name, and the menus that lead to it.
    const CaptionsFiche fiche = ficheParLeMenu(m);
    EXPECT_EQ(fiche.fenetre, "Paramétrage Praticiens (Standard)");
    const QString menuPraticien = QStringLiteral("menu %1 --> %2 --> %3")
                                      .arg(sansRaccourci(m.utilitaires), sansRaccourci(m.parametragepraticien),
                                           sansRaccourci(m.ParamStand));
    const QString menuLettres =
        QStringLiteral("menu %1 --> %2").arg(sansRaccourci(m.fichiers), sansRaccourci(m.codess));
    const QString menuRelances =
        QStringLiteral("%1 > %2").arg(sansRaccourci(m.divers), sansRaccourci(m.menuGestionRelances));

    auto teletrans = [](const char* reglage) {
        return [reglage] {
            executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set %1").arg(QLatin1String(reglage)));
        };
    };
    auto sansCarte = [] { QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Xml\\PS01.xml"))); };
    const auto fse = [&] { m.Btn_FSE->click(); };
    const auto transmission = [&] { m.Btn_tele->click(); };
    const struct {
        const char* cas;
        std::function<void()> prepare;
        std::function<void()> fait;
        QStringList ou;        // what the refusal names
        QStringList demandes;  // what was asked of the service
        QStringList ensuite{};  // the messages that follow the refusal
    } cas[] = {
        // The claim's creation.
        {"creation: no claims settings for the practitioner",
         [] { executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans")); },
         fse,
         {fiche.lecteur, fiche.cadre, fiche.numFact, menuPraticien},
         {}},
        {"creation: the reader left blank by the record", teletrans("Lecteur = ' '"), fse,
         {fiche.lecteur, fiche.cadre, menuPraticien}, {}},
        {"creation: no billing identifier", teletrans("NumFact = Null"), fse,
         {fiche.numFact, fiche.lireCarte, menuPraticien}, {}},
        {"creation: the practitioner's card not read", sansCarte, fse,
         {QStringLiteral("PS01.xml"), fiche.lireCarte, menuPraticien}, {}},
        {"creation: the key letter of a 0,00 act",
         [] {},
         fse,
         {QStringLiteral("12/03/2024, « CCM » : montant nul, car la lettre clé « SPR » n'a pas de tarif. Saisissez "
                         "son prix en euros dans le %1.")
              .arg(menuLettres)},
         {}},
        // The transmission, then the states it fetches.
        {"transmission: the practitioner's card not read", sansCarte, transmission,
         {QStringLiteral("PS01.xml"), fiche.lireCarte, menuPraticien}, {}},
        {"transmission: the card not read, nor the claims-service code set",
         [&] {
             sansCarte();
             teletrans("codeWebFSE = Null")();
         },
         transmission, {QStringLiteral("PS01.xml"), fiche.lireCarte, fiche.codeWebFSE, fiche.cadre, menuPraticien},
         {}},
        // Nothing is sent; the states are fetched all the same, and the end says that the sending failed.
        {"transmission: the reader not set up", teletrans("Lecteur = '____'"), transmission,
         {fiche.lecteur, fiche.cadre, menuPraticien}, {QStringLiteral("ConsulterFSE")},
         {QStringLiteral("Erreur de Télétransmission !")}},
        {"transmission: no billing identifier", teletrans("NumFact = Null"), transmission,
         {fiche.numFact, fiche.lireCarte, menuPraticien}, {}, {QStringLiteral("Erreur de Télétransmission !")}},
        {"states update: no claims-service code", teletrans("codeWebFSE = Null"), transmission,
         {fiche.codeWebFSE, fiche.cadre, menuPraticien}, {QStringLiteral("EnvoyerFSE")}},
        {"states update: no N° d'ordre", teletrans("nossordre = Null"), transmission,
         {fiche.ordre, fiche.lireCarte, menuPraticien}, {QStringLiteral("EnvoyerFSE")}},
        // The desk and the batch update.
        {"desk: no billing identifier", teletrans("NumFact = ''"), [&] { m.menuBureau->click(); },
         {fiche.numFact, menuPraticien}, {}},
        {"batch update: no claims-service code", teletrans("codeWebFSE = Null"),
         [&] {
             services.expectModal(QStringLiteral("MiseAJourLots"), [](Form& f) {
                 auto& w = static_cast<claims::MiseAJourLots&>(f);
                 EXPECT_FALSE(w.BTN_OK_Click());
                 w.btn_annul_Click();
             });
             m.menumiseajourlot->click();
         },
         {fiche.codeWebFSE, fiche.cadre, menuPraticien}, {}},
        // The reminder letter of the second level, which a new practice has not made.
        {"reminder: a level not made yet",
         [&] {
             common::EtatPraticien.PratWord = true;
             executeSql(QStringLiteral("RelancesKorsa.mdb"),
                        QStringLiteral("insert into Relances (NumPatient, NumRelance) values (?, 1)"), {patient});
         },
         [&] { emit m.menuRelancePatient->click(); },
         {QStringLiteral("La lettre de Relance n°2 n'existe pas !"), menuRelances}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Each case on the settings of the day: the row, the reader, the card.
        executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans"));
        executeSql(QStringLiteral("teletrans.mdb"),
                   QStringLiteral("insert into Teletrans (codeprat, Lecteur, NumFact, nossordre, codeWebFSE) values "
                                  "('01', 'L1', 'F01', '10001234567', 'W01')"));
        short code = 0;
        ASSERT_TRUE(common::Lire_CPS(QStringLiteral("01"), code));
        // A sending with nothing to say, so that the states come next.
        scenario(repond(QStringLiteral("EnvoyerFSE"), QStringLiteral("<Reponse><Code>0</Code><Libelle>ok</Libelle></Reponse>")));
        c.prepare();
        librairie->requetes.clear();
        const std::size_t avant = services.shownBoxes().size();
        services.expectMsgBox(QString());
        for (const QString& e : c.ensuite) services.expectMsgBox(e);
        c.fait();
        services.verify();
        ASSERT_EQ(services.shownBoxes().size(), avant + 1 + c.ensuite.size()) << "one refusal";
        const QString message = services.shownBoxes()[avant].text;
        for (const QString& o : c.ou)
            EXPECT_TRUE(message.contains(o)) << o.toStdString() << "\n" << message.toStdString();
        QStringList demandes;
        for (const QByteArray& q : librairie->requetes) {
            XmlDocument d;
            if (d.loadBytes(q)) demandes << d.textOf(QStringLiteral("/Requete/Fonction"));
        }
        EXPECT_EQ(demandes, c.demandes);
        EXPECT_FALSE(valideActe(a));
        EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    }
    common::EtatPraticien.PratWord = false;
    // The captions named are the record's own.
    EXPECT_EQ(fiche.lireCarte, "« Lire la carte CPS »");
    EXPECT_EQ(fiche.codeWebFSE, "« Code WebFSE »");
    EXPECT_EQ(menuPraticien, "menu Utilitaires --> Paramètrage Praticien --> Standard");
    EXPECT_EQ(menuRelances, "Divers > Gestion Lettres de Relance");
}

}  // namespace
