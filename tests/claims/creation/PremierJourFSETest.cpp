// A practice's first day, as the installer makes it: each setting not made yet refuses what needs it with
// where it is made, named as the windows and menus name it (the captions are read from them, so that a
// renamed caption fails here): the practitioner's card, the claims service's numbers and code at the
// claim's creation, at the transmission, at the states update, at the desk and at the batch update, the
// key letter of a 0,00 act and the reminder letter of a level not made yet. Nothing is validated. The card
// read before the reader is set, the claim before the card is read and a new account each say, in their
// sentence, where to go.
#include "tests/claims/CreationFSEFixture.h"
#include "acts/reglements/LGREG.h"
#include "acts/reglements/OpeCpte.h"
#include "claims/transmission/MiseAJourLots.h"
#include "patient/Ident_Pat.h"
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

// The refusals a new user meets first, each in full: the patient's card read while the practitioner's
// record leaves « N° Lecteur » blank, a claim before the card is read, and a new bank account without its
// ledger accounts or under the number of the practice's cash box. The windows and boxes they name are
// named by their own captions.
TEST_F(PremierJourFSE, TheCardTheClaimAndTheAccountRefusalsSayWhereToGo) {
    HistoBase& m = pret(std::nullopt);
    const CaptionsFiche fiche = ficheParLeMenu(m);
    const QString menuPraticien = QStringLiteral("menu %1 --> %2 --> %3")
                                      .arg(sansRaccourci(m.utilitaires), sansRaccourci(m.parametragepraticien),
                                           sansRaccourci(m.ParamStand));
    // The patient record, opened from the main window, its card button pressed; its captions.
    QString boutonCarte;
    const auto litLaCarte = [&] {
        services.expectModal(QStringLiteral("Ident_Pat"), [&](Form& f) {
            auto& fiche = static_cast<patient::Ident_Pat&>(f);
            boutonCarte = fiche.btn_vital->caption();
            fiche.btn_vital->click();
            fiche.btn_sortie->click();
        });
        m.OuvreFichePatient();
    };
    // The account editor, from « Ajouter » of the payment window, given a number, a name and ledger accounts.
    QString virementAssocie;
    const auto ajouteCompte = [&](const char* numero, const char* virement, const char* tresorerie) {
        return [&, numero, virement, tresorerie] {
            services.expectModal(QStringLiteral("LGREG"), [&](Form& f) {
                auto& g = static_cast<acts::LGREG&>(f);
                services.expectModal(QStringLiteral("OpeCpte"), [&](Form& w) {
                    auto& o = static_cast<acts::OpeCpte&>(w);
                    virementAssocie = o.lblCptA->caption();
                    o.OCNum->setText(QString::fromUtf8(numero));
                    o.OCNom->setText(QStringLiteral("Banque"));
                    o.OCCptA->setText(QString::fromUtf8(virement));
                    o.OCCptT->setText(QString::fromUtf8(tresorerie));
                    o.cmdEnregistrer->click();
                    o.cmdAnnuler->click();
                });
                g.cmdAjouterCompte->click();
                g.BTN_annul->click();
            });
            m.Btn_Reglement->click();
        };
    };
    const struct {
        const char* cas;
        std::function<void()> prepare;
        std::function<void()> fait;
        std::function<QString()> dit;  // built once the windows gave their captions (the card's, for the claim)
    } cas[] = {
        {"the card read, the reader left blank in the record",
         [] { executeSql(QStringLiteral("teletrans.mdb"), QStringLiteral("update Teletrans set Lecteur = ' '")); },
         litLaCarte,
         [&] {
             return QStringLiteral("Problème dans la lecture de la carte vitale !\nRenseignez le N° de lecteur (%1, cadre %2) "
                                   "dans la fiche du praticien 01 : %3.")
                 .arg(fiche.lecteur, fiche.cadre, menuPraticien);
         }},
        {"a claim before the card is read", [] {}, [&] { m.Btn_FSE->click(); },
         [&] {
             return QStringLiteral("Impossible de créer la FSE : Il faut d'abord lire la Carte Vitale ! \nLisez-la avec le "
                                   "bouton « %1 » de la fiche du patient, que le bouton « %2 » ouvre.")
                 .arg(boutonCarte, m.Btn_Patient->caption());
         }},
        {"a bank account without its ledger accounts", [] {}, ajouteCompte("02", "", ""),
         [&] {
             return QStringLiteral("Vous devez saisir un compte de virement, commençant par 5\nCase « %1 » : 5810000 pour "
                                   "un compte en banque, 5800000 pour la caisse (la case les propose quand on y entre "
                                   "alors qu'elle est vide).")
                 .arg(virementAssocie);
         }},
        {"a bank account under the cash box's number", [] {}, ajouteCompte("01", "5810000", "5120000"),
         [] {
             return QStringLiteral("Vous ne pouvez créer un compte qui existe déjà !\nLe compte 01 du praticien 01 est "
                                   "« Caisse » : donnez un autre N° de compte au nouveau (02, 03...).");
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        c.prepare();
        const std::size_t avant = services.shownBoxes().size();
        services.expectMsgBox(QString());
        c.fait();
        services.verify();
        ASSERT_EQ(services.shownBoxes().size(), avant + 1) << "one refusal";
        EXPECT_EQ(services.shownBoxes()[avant].text.toStdString(), c.dit().toStdString());
    }
    EXPECT_EQ(virementAssocie, "Compte de virement associé");
    EXPECT_EQ(boutonCarte, "Carte Vitale");
    EXPECT_EQ(lignes(QStringLiteral("FSE.mdb"), QStringLiteral("histo")), 0);
    EXPECT_EQ(compte(QStringLiteral("ComptesBanques.mdb"), QStringLiteral("select count(*) from Comptes")), 1);
}

}  // namespace
