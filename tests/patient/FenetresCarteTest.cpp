// The card code and open-claim windows of the claims path.
#include "patient/FrmCodeCPS.h"
#include "patient/FrmFSEPresente.h"
#include "tests/patient/PatientFixture.h"

#include <QApplication>
#include <QKeyEvent>

using patient::FrmCodeCPS;
using patient::FrmFSEPresente;

using namespace platform::ui;

namespace {

class FenetresCarte : public patienttest::PratiqueNeuve {};

// For digits only: the key code is counted from Qt::Key_0, so '3' gives Key_3. sendEvent()
// delivers at once, so the window has reacted to each key before the next is sent.
void tape(TextBox& t, const QString& texte) {
    // Each key pressed (the box takes the digit), then released.
    for (QChar c : texte) {
        const int touche = Qt::Key_0 + (c.unicode() - '0');
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t.widget(), &appui);
        QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t.widget(), &relache);
    }
}

}  // namespace

TEST_F(FenetresCarte, TheFourthCharacterHidesTheCodeWindowAndTheCodeIsTakenOnce) {
    auto& f = form<FrmCodeCPS>();
    f.show();
    QCoreApplication::processEvents();
    tape(*f.TxtCodeCPS, QStringLiteral("123"));
    EXPECT_TRUE(f.isVisible());
    tape(*f.TxtCodeCPS, QStringLiteral("4"));
    EXPECT_FALSE(f.isVisible());
    // Taking the code also empties the box, as the next check shows, so the same code cannot be
    // taken twice.
    EXPECT_EQ(f.PrendCode(), QStringLiteral("1234"));
    EXPECT_EQ(f.TxtCodeCPS->text(), QString());
    // Five characters pasted: not a code, the window stays.
    f.show();
    QCoreApplication::processEvents();
    // setText() puts in the five characters without any key. The End key adds none, but gives the
    // box the press and release that follow real typing, and at five characters the window must
    // not hide as it does at four.
    f.TxtCodeCPS->setText(QStringLiteral("12345"));
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(f.TxtCodeCPS->widget(), &appui);
    QKeyEvent relache(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(f.TxtCodeCPS->widget(), &relache);
    EXPECT_TRUE(f.isVisible());
    f.unload();
}

TEST_F(FenetresCarte, TheOpenClaimWarningStaysWhileTheCallerHoldsIt) {
    auto& f = form<FrmFSEPresente>();
    EXPECT_EQ(f.Label1->caption(),
              QStringLiteral("Une FSE est déjà présente sous télémaque !\n Veuillez soit la valider, soit l'annuler."));
    // While VientDe holds a text, close() is refused and the window stays loaded and visible. The
    // caller empties it before unloading.
    f.VientDe->setText(QStringLiteral("Appel"));
    f.show();
    f.close();
    EXPECT_TRUE(forms().loaded<FrmFSEPresente>() != nullptr);
    EXPECT_TRUE(f.isVisible());
    f.VientDe->setText(QString());
    f.unload();
    // Qt carries out a deferred deletion only when its event is processed. Sending those events
    // now lets the next line see the window really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms().loaded<FrmFSEPresente>(), nullptr);
}
