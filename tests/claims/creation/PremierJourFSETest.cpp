// A claim on a practice's first day: each setting not made yet refuses the claim with where it is set,
// named as the windows and menus name it (the captions are read from them, so that a renamed caption
// fails here), and nothing is asked of the service nor validated.
#include "tests/claims/CreationFSEFixture.h"
#include "settings/PARAMPR.h"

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

class PremierJourFSE : public CreationFSE {};

TEST_F(PremierJourFSE, EachRefusalNamesWhereItsSettingIsMade) {
    // A crown typed at 0,00 while the key letter has no value, as a new practice has it.
    tarif(QStringLiteral("SPR"), 0.0);
    ActeFeuille couronne = de("20240312", "SPR", "50", "0,00", "CCM");
    couronne.dent = QStringLiteral("36");
    const long long a = acte(couronne);
    HistoBase& m = pret();

    // The practitioner's record and the menus that lead to it, as the program shows them.
    settings::PARAMPR fiche;
    const QString menuPraticien = QStringLiteral("menu %1 --> %2 --> %3")
                                      .arg(sansRaccourci(m.utilitaires), sansRaccourci(m.parametragepraticien),
                                           sansRaccourci(m.ParamStand));
    const QString menuLettres =
        QStringLiteral("menu %1 --> %2").arg(sansRaccourci(m.fichiers), sansRaccourci(m.codess));

    const struct {
        const char* cas;
        std::function<void()> prepare;
        QStringList ou;  // what the one message names
    } cas[] = {
        {"no claims settings for the practitioner",
         [] { executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans")); },
         {guillemets(fiche.lblLecteur), guillemets(fiche.FrameTeletrans), guillemets(fiche.lblNumFact),
          menuPraticien}},
        {"the reader left blank by the record",
         [] { executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set Lecteur = ' '")); },
         {guillemets(fiche.lblLecteur), guillemets(fiche.FrameTeletrans), menuPraticien}},
        {"no billing identifier",
         [] { executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set NumFact = Null")); },
         {guillemets(fiche.lblNumFact)}},
        {"the practitioner's card not read",
         [] { QFile::remove(platform::fs::nativePath(QStringLiteral("C:\\Molvex\\Xml\\PS01.xml"))); },
         {QStringLiteral("PS01.xml"), guillemets(fiche.btn_cps), menuPraticien}},
        {"the key letter of a 0,00 act",
         [] {},
         {QStringLiteral("12/03/2024, « CCM » : montant nul, car la lettre clé « SPR » n'a pas de tarif. Saisissez "
                         "son prix en euros dans le %1.")
              .arg(menuLettres)}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Each case on the settings of the day: the row, the reader, the card.
        executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("delete from Teletrans"));
        executeSql(QStringLiteral("teletrans.mdb"),
                   QStringLiteral("insert into Teletrans (codeprat, Lecteur, NumFact, nossordre) values ('01', 'L1', "
                                  "'F01', '10001234567')"));
        short code = 0;
        ASSERT_TRUE(common::Lire_CPS(QStringLiteral("01"), code));
        c.prepare();
        librairie->requetes.clear();
        const std::size_t avant = services.shownBoxes().size();
        services.expectMsgBox(QString());
        m.Btn_FSE->click();
        services.verify();
        ASSERT_EQ(services.shownBoxes().size(), avant + 1) << "one refusal";
        const QString message = services.shownBoxes().back().text;
        for (const QString& o : c.ou)
            EXPECT_TRUE(message.contains(o)) << o.toStdString() << "\n" << message.toStdString();
        EXPECT_TRUE(librairie->requetes.isEmpty()) << "nothing asked of the service";
        EXPECT_FALSE(valideActe(a));
        EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    }
    // The captions named are the record's own.
    EXPECT_EQ(guillemets(fiche.btn_cps), "« Lire la carte CPS »");
    EXPECT_EQ(menuPraticien, "menu Utilitaires --> Paramètrage Praticien --> Standard");
}

}  // namespace
