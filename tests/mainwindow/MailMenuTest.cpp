// "Envoyer un mail à MOLVEX" in both main windows: enabled, it opens the mail to support modally.
#include "DemarrageFixture.h"

#include "claims/transmission/MailKORSA.h"

#include <QDir>

using claims::MailKORSA;
using mainwindow::HistoBase;

using namespace demarragetest;
using namespace platform::ui;

namespace {

// Runs the support mail command once per window layout against the same data folder, scripting the
// modal dialog ahead of the click that opens it, then counts the message files left on disk.
class MenuMail : public DemarrageMolvex {};

TEST_F(MenuMail, OpensTheMailToSupportInBothLayouts) {
    execute(QStringLiteral("ParametresFTP.mdb"), QStringLiteral("INSERT INTO Parametres (adresseMail) VALUES (?)"),
            {QStringLiteral("support@molvex.fr")});
    for (QSize ecran : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(ecran.width());
        // The assignment destroys the previous pass's registry, so setForms must be given the new
        // raw pointer before the window starts.
        registre = std::make_unique<FormRegistry>();
        setForms(registre.get());
        HistoBase* h = demarre(ecran);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->menuMailMolvex->enabled());
        services.expectModal(QStringLiteral("MailKORSA"), [&](Form& f) {
            auto& m = static_cast<MailKORSA&>(f);
            m.Descriptif->setText(QStringLiteral("Évolution souhaitée"));
            // Expected just before the send click, inside the dialog's script, because that click
            // raises the box.
            services.expectMsgBox(QStringLiteral("Le message a été déposé dans la boîte d'envoi"));
            m.btn_go->click();
            m.btn_stop->click();
        });
        h->menuMailMolvex->click();
        EXPECT_TRUE(services.verify());
    }
    // The folder is not emptied between passes: one message per layout gives 2, while a second
    // overwriting the first would give 1.
    EXPECT_EQ(QDir(root.native(QStringLiteral("c/Molvex/Messages"))).entryList(QDir::Files).size(), 2);
}

}  // namespace
