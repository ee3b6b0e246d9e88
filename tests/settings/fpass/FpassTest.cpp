// The software password at start: the stored form of passwords, and the window Fpass that accepts
// the password at the keystroke that completes it.
#include "settings/Fpass.h"

#include "common/donnees/MotDePasse.h"
#include "common/programme/FenetrePrincipale.h"
#include "common/programme/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/Modele.h"
#include "tests/support/Scenario.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

using common::EmpreinteMotDePasse;
using common::EtatChemins;
using common::EtatFenetre;
using common::VerifieMotDePasse;
using settings::DemandeMotPasseLogiciel;
using settings::Fpass;

using namespace platform::ui;
using platform::Variant;
using platform::db::Database;

namespace {

// Hashes the same word twice: the results must differ, yet both must be recognisable as digests by
// their prefix.
TEST(MotDePasse, StoredFormIsASaltedDigestNeverTheClearText) {
    const QString a = EmpreinteMotDePasse(QStringLiteral("Molaire"));
    const QString b = EmpreinteMotDePasse(QStringLiteral("Molaire"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$pbkdf2-sha512$v=1$i=")));
    EXPECT_NE(a, b);  // a fresh salt each time
    // The search ignores case so that an upper-cased copy of the word would be caught too.
    EXPECT_FALSE(a.contains(QStringLiteral("MOLAIRE"), Qt::CaseInsensitive));
    EXPECT_TRUE(common::EstEmpreinteMotDePasse(a));
    EXPECT_FALSE(common::MotDePasseEnClair(a));
    // A blank password yields an empty string instead of a digest, so the stored value itself says
    // that nothing is to be asked.
    EXPECT_TRUE(EmpreinteMotDePasse(QStringLiteral("   ")).isEmpty());  // no password
}

TEST(MotDePasse, ComparisonIgnoresCaseAndOuterBlanksForDigestsAndOldClearValues) {
    // A digest can't be compared loosely afterwards, so case and outer blanks must be dropped
    // before hashing for "MOLAIRE" to match " Molaire ".
    const Variant digest = EmpreinteMotDePasse(QStringLiteral(" Molaire "));
    const Variant clair = QStringLiteral("molaire  ");  // written by an earlier version
    EXPECT_TRUE(common::MotDePasseEnClair(clair));
    struct Cas {
        const char* saisi;
        bool attendu;
    };
    // Only outer spaces are ignored. A carriage return, a backspace or an inner space counts as a
    // character and makes the text differ, and empty text doesn't match a real password. Both
    // stored forms must give the same answer for each row.
    const Cas cas[] = {{"Molaire", true},    {"MOLAIRE", true},    {"  molaire ", true}, {"molair", false},
                       {"molaire\r", false}, {"\bmolaire", false}, {"mo laire", false},  {"", false}};
    for (const Cas& c : cas) {
        EXPECT_EQ(VerifieMotDePasse(QString::fromUtf8(c.saisi), digest), c.attendu) << c.saisi;
        EXPECT_EQ(VerifieMotDePasse(QString::fromUtf8(c.saisi), clair), c.attendu) << c.saisi;
    }
    // A damaged digest matches nothing, not even its own text.
    const QString abime = digest.toText().left(digest.toText().size() - 3);
    // If a truncated digest were taken for a clear value, comparing it with itself would succeed,
    // and the stored text would work as a password.
    EXPECT_FALSE(VerifieMotDePasse(abime, Variant(abime)));
    EXPECT_FALSE(
        VerifieMotDePasse(QStringLiteral("molaire"), Variant(QStringLiteral("$pbkdf2-sha512$v=1$i=5$AAAA$BBBB"))));
    // Blank stored values: no password.
    EXPECT_TRUE(common::MotDePasseVide(Variant::null()));
    EXPECT_TRUE(common::MotDePasseVide(Variant(QStringLiteral("   "))));
    // Empty text matches an empty stored value, whereas the table above refuses it against a real
    // password.
    EXPECT_TRUE(VerifieMotDePasse(QString(), Variant(QString())));
}

// Creates a practice with its databases and installs the services and form registry. Tests put a
// password in place with stocke, then pass lu() to DemandeMotPasseLogiciel, which opens the
// window.
class FpassWindow : public ::testing::Test {
protected:
    FpassWindow() {
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        setServices(&services);
        setForms(&registre);
        testsupport::CreePratique({});
        EtatChemins.CheminProgramme = QStringLiteral("C:\\Molvex");
        EtatChemins.CheminFichiers = QStringLiteral("C:\\Molvex\\Fichiers");
        // This flag is global, so it is cleared here to keep an acceptance in one test from
        // satisfying the next.
        EtatFenetre.MotPasseAccepte = false;
    }
    ~FpassWindow() override {
        services.verify();
        // An accepted Fpass is only hidden, so the registry must end the program before the posted
        // deletions are delivered and the globals are removed.
        registre.endProgram();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setForms(nullptr);
        setServices(nullptr);
        EtatChemins.CheminProgramme.clear();
        EtatChemins.CheminFichiers.clear();
        Database::releaseAll();
    }

    // Writes the value as given, null and blanks included, because it is passed as a parameter and
    // not built into the SQL. The local Database goes out of scope before the window is opened.
    void stocke(const Variant& pasGene) {
        Database db(EtatChemins.CheminFichiers + QStringLiteral("\\Param.MDB"));
        testsupport::enScenario([&] { db.execute(QStringLiteral("UPDATE Cabinet SET PasGene = ?"), {pasGene}); });
    }
    Variant lu() {
        Database db(EtatChemins.CheminFichiers + QStringLiteral("\\Param.MDB"));
        return db.scalar(QStringLiteral("select PasGene from Cabinet"));
    }

    // Types keys into the box as the keyboard does.
    static void tape(TextBox* box, const QString& touches) {
        // sendEvent is synchronous, so the box has handled one key before the next is sent.
        for (QChar c : touches) {
            int key = c.unicode();
            if (c.isLetter())
                key = Qt::Key_A + (c.toUpper().unicode() - 'A');
            else if (c == QLatin1Char('\b'))
                key = Qt::Key_Backspace;
            else if (c == QLatin1Char('\r'))
                key = Qt::Key_Return;
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box->widget(), &e);
        }
    }

    testsupport::TempRoot root;
    ScriptedServices services;
    FormRegistry registre;
};

TEST_F(FpassWindow, AcceptedAtTheKeystrokeThatCompletesIt) {
    stocke(EmpreinteMotDePasse(QStringLiteral("Incisive")));
    EXPECT_NE(lu().toText().toUpper(), QStringLiteral("INCISIVE"));
    // The callback runs while the window is shown modally, that is, inside the
    // DemandeMotPasseLogiciel call below. It must therefore be registered before that call.
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) {
        auto& w = static_cast<Fpass&>(f);
        EXPECT_EQ(w.caption(), QStringLiteral("Mot de Passe"));
        tape(w.MotPassGene, QStringLiteral("incisiv"));
        EXPECT_FALSE(EtatFenetre.MotPasseAccepte);
        EXPECT_TRUE(w.isVisible());
        // Seven keys give seven asterisks.
        EXPECT_EQ(w.MotPassGene->text(), QStringLiteral("*******"));  // never the typed text
        tape(w.MotPassGene, QStringLiteral("e"));
        EXPECT_TRUE(EtatFenetre.MotPasseAccepte);
        EXPECT_FALSE(w.isVisible());  // hidden, no Enter needed
    });
    EXPECT_TRUE(DemandeMotPasseLogiciel(lu()));
    EXPECT_TRUE(registre.isLoaded<Fpass>());  // stays loaded, hidden
    EXPECT_FALSE(registre.ended());
}

TEST_F(FpassWindow, BackspaceIsOneMoreKeySoOnlyCancelLeavesAndItEndsTheProgram) {
    stocke(EmpreinteMotDePasse(QStringLiteral("Incisive")));
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) {
        auto& w = static_cast<Fpass&>(f);
        // Ten keys, Backspace included. It adds an asterisk instead of removing the "x", so the
        // text never becomes "incisive" and the window stays open.
        tape(w.MotPassGene, QStringLiteral("incx\bisive"));
        EXPECT_FALSE(EtatFenetre.MotPasseAccepte);
        EXPECT_EQ(w.MotPassGene->text(), QStringLiteral("**********"));
        w.btn_annul_Click();
    });
    EXPECT_FALSE(DemandeMotPasseLogiciel(lu()));
    EXPECT_TRUE(registre.ended());
}

TEST_F(FpassWindow, ClosingTheWindowEndsTheProgram) {
    stocke(EmpreinteMotDePasse(QStringLiteral("Incisive")));
    // Closing the window without an accepted password has the same outcome as cancelling: the
    // answer is false and the program ends.
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) { f.close(); });
    EXPECT_FALSE(DemandeMotPasseLogiciel(lu()));
    EXPECT_TRUE(registre.ended());
}

TEST_F(FpassWindow, OldClearValueIsStillAcceptedAndLeftForTheNextSave) {
    // The stored value has a trailing blank and the typed text has leading blanks and capitals, so
    // the match depends on both sides being normalised.
    stocke(QStringLiteral("canine "));
    services.expectModal(QStringLiteral("Fpass"),
                         [&](Form& f) { tape(static_cast<Fpass&>(f).MotPassGene, QStringLiteral("  CANINE")); });
    EXPECT_TRUE(DemandeMotPasseLogiciel(lu()));
    EXPECT_TRUE(EtatFenetre.MotPasseAccepte);
}

TEST_F(FpassWindow, BlankPasswordAsksNothing) {
    // Empty, all blanks and null each count as no password, so the answer is true without Fpass
    // being loaded.
    for (const Variant& v : {Variant(QString()), Variant(QStringLiteral("   ")), Variant::null()}) {
        stocke(v);
        EXPECT_TRUE(DemandeMotPasseLogiciel(lu()));  // an unexpected window would fail the test
    }
    EXPECT_FALSE(registre.isLoaded<Fpass>());
}

}  // namespace

namespace {

// The comparison runs in the background: the keystroke returns at once, and the text typed last is
// the one that counts.
TEST_F(FpassWindow, TypingNeverWaitsForTheComparisonAndTheLatestTextWins) {
    stocke(EmpreinteMotDePasse(QStringLiteral("Incisive")));
    // Comparisons now stay queued until runBackgroundWork is called, which lets the test look at
    // the window between a keystroke and its result.
    services.holdBackgroundWork(true);
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) {
        auto& w = static_cast<Fpass&>(f);
        tape(w.MotPassGene, QStringLiteral("incisive"));
        // Every key came back before any digest was computed.
        EXPECT_EQ(w.MotPassGene->text(), QStringLiteral("********"));
        // The first key starts a comparison of "i". The seven that follow only replace the waiting
        // text, so they don't queue seven more.
        EXPECT_EQ(services.pendingBackgroundWork(), 1);  // one at a time; the latest text waits
        EXPECT_FALSE(EtatFenetre.MotPasseAccepte);
        EXPECT_TRUE(w.isVisible());
        // Finishing "i" starts the comparison of the waiting text, and this same call runs that
        // one too.
        services.runBackgroundWork();  // "i", then "incisive"
        EXPECT_TRUE(EtatFenetre.MotPasseAccepte);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(DemandeMotPasseLogiciel(lu()));
}

TEST_F(FpassWindow, AMatchOvertakenByAnotherKeyIsNotAccepted) {
    stocke(EmpreinteMotDePasse(QStringLiteral("Incisive")));
    services.holdBackgroundWork(true);
    services.expectModal(QStringLiteral("Fpass"), [&](Form& f) {
        auto& w = static_cast<Fpass&>(f);
        tape(w.MotPassGene, QStringLiteral("incisiv"));
        // Completes the work for "incisiv", so that the next key starts its own comparison instead
        // of waiting behind another.
        services.runBackgroundWork();
        tape(w.MotPassGene, QStringLiteral("e"));  // its comparison starts...
        tape(w.MotPassGene, QStringLiteral("s"));  // ...and a key comes before it ends
        // The result for "incisive" is a match, but the box has moved on to "incisives", so it is
        // dropped. The comparison of the newer text then fails.
        services.runBackgroundWork();
        EXPECT_FALSE(EtatFenetre.MotPasseAccepte);
        EXPECT_TRUE(w.isVisible());
        // Nothing was accepted, so the window has to be cancelled for the modal call to return.
        w.btn_annul_Click();
    });
    EXPECT_FALSE(DemandeMotPasseLogiciel(lu()));
    EXPECT_TRUE(registre.ended());
}

}  // namespace
