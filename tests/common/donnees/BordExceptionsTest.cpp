// The program's edge (platform::ui::Application, the test programs' application object as the programs',
// which the controls hand their events' exceptions to): each kind of exception the layers throw, thrown by
// a handler that no catch surrounds, from a window's click, from its timer and from a click in a modal
// window's own loop, is told in French, traced with its type and where it arose, and the program goes on;
// the unit of work the handler had begun over two files is rolled back. Under AddressSanitizer, no memory
// is left behind.
#include "common/donnees/Bases.h"
#include "common/donnees/ErreurBase.h"
#include "platform/core/Trace.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/UnitOfWork.h"
#include "platform/fs/FileSwap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/ScriptedServices.h"
#include "schema/Practice.h"
#include "tests/support/PracticeTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

using platform::Variant;
using platform::db::Database;
namespace Bases = common::Bases;

// What the handler does: a write over two files in one unit, then the failure (none: it commits).
std::function<void()> g_echec;

void ecritPuisEchoue() {
    platform::db::UnitOfWork unite({Bases::Patient(), Bases::Commentaires()});
    unite.base(Bases::Patient())
        .execute(QStringLiteral("insert into TabPat (Cptid, Nom) values (?, ?)"),
                 {Variant(901LL), Variant(QStringLiteral("BORD"))});
    unite.base(Bases::Commentaires())
        .execute(QStringLiteral("insert into Commentaires (NumPatient) values (?)"), {Variant(901LL)});
    if (g_echec) g_echec();
    unite.commit();
}

class FenetreBord : public platform::ui::Form {
public:
    platform::ui::CommandButton* Command1{};
    platform::ui::Timer* Timer1{};
    FenetreBord() : Form("FenetreBord", "Bord", 4000, 3000) {
        build({{Command1, "Command1", "Écrire", 100, 100, 1500, 400}, {Timer1, "Timer1", "", 0, 0, 0, 0}});
        connect(Command1, &platform::ui::Control::click, this, [] { ecritPuisEchoue(); });
        connect(Timer1, &platform::ui::Timer::timer, this, [this] {
            Timer1->setEnabled(false);
            ecritPuisEchoue();
        });
    }
};

class ModaleBord : public platform::ui::Form {
public:
    platform::ui::CommandButton* Command1{};
    ModaleBord() : Form("ModaleBord", "Bord modal", 3000, 2000) {
        build({{Command1, "Command1", "Écrire", 100, 100, 1500, 400}});
        connect(Command1, &platform::ui::Control::click, this, [] { ecritPuisEchoue(); });
    }
};

// The boxes and windows of the scripted desktop, with the windows' timers on real time and a modal
// window in its own nested event loop, as the program runs them.
class ServicesDuBord : public platform::ui::ScriptedServices {
public:
    bool timersOnOwnClock() const override { return false; }
    void runModal(platform::ui::Form& form) override { Services::runModal(form); }
};

// A user's click: the press and the release, delivered as the event loop delivers them.
void clique(platform::ui::CommandButton* bouton) {
    QWidget* w = bouton->widget();
    const QPointF centre = QRectF(w->rect()).center();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        auto* e = new QMouseEvent(t, centre, w->mapToGlobal(centre), Qt::LeftButton,
                                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::postEvent(w, e);
    }
}

// Runs the event loop until `fait`, five seconds at most.
bool attend(const std::function<bool()>& fait) {
    QElapsedTimer t;
    t.start();
    while (!fait() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return fait();
}

long long lignes(const QString& base, const QString& sql) { return Database(base).scalar(sql).toLong(); }

enum class Route { Clic, Minuterie, Modale };

struct Cas {
    const char* nom;
    std::function<void()> lance;
    const char* message;  // the box's text
    const char* type;     // as the trace names it
};

class BordExceptions : public testsupport::PracticeTest {
protected:
    ServicesDuBord services;
    std::optional<platform::ui::FormRegistry> registre;
    QStringList traces;

    void SetUp() override {
        PracticeTest::SetUp();
        services.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        platform::ui::setServices(&services);
        registre.emplace();
        platform::ui::setForms(&*registre);
        platform::setTrace([this](const QString& l) { traces << l; });
    }
    void TearDown() override {
        g_echec = nullptr;
        platform::setTrace(nullptr);
        services.verify();
        registre.reset();
        platform::ui::setForms(nullptr);
        platform::ui::setServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PracticeTest::TearDown();
    }

    // The handler's failure reached by `route`; the program's edge has told it once the call returns.
    void declenche(Route route, FenetreBord& fenetre) {
        switch (route) {
            case Route::Clic: clique(fenetre.Command1); break;
            case Route::Minuterie:
                fenetre.Timer1->setInterval(1);
                fenetre.Timer1->setEnabled(true);
                break;
            case Route::Modale: {
                // The click arrives in the modal window's own loop, which goes on after the failure: it
                // is that loop that runs the unload queued behind the message.
                ModaleBord& modale = platform::ui::form<ModaleBord>();
                QTimer::singleShot(0, &modale, [&modale] {
                    clique(modale.Command1);
                    QTimer::singleShot(0, &modale, [&modale] { modale.unload(); });
                });
                QTimer::singleShot(5000, &modale, [&modale] { modale.hide(); });  // never hang
                modale.show(platform::ui::vbModal);
                EXPECT_FALSE(registre->isLoaded<ModaleBord>()) << "the modal window's loop stopped at the failure";
                break;
            }
        }
    }
};

TEST_F(BordExceptions, EachLayersFailureFromAClickATimerOrAModalWindowIsToldAndTheProgramGoesOnWithNothingWritten) {
    const std::vector<Cas> cas = {
        {"DbError",
         [] { throw platform::db::DbError(3260, QStringLiteral("Le fichier est verrouillé par un autre poste.")); },
         "Erreur n° : 3260 Le fichier est verrouillé par un autre poste.", "platform::db::DbError"},
        {"runtime_error", [] { throw std::runtime_error("Formes des obturations absentes du programme"); },
         "Erreur n° : 5 Formes des obturations absentes du programme", "std::runtime_error"},
        {"invalid_argument", [] { throw std::invalid_argument("Argument ou appel de procédure incorrect"); },
         "Erreur n° : 5 Argument ou appel de procédure incorrect", "std::invalid_argument"},
        {"SwapError", [] { throw platform::fs::SwapError(QStringLiteral("Impossible de remplacer « Patient.mdb ».")); },
         "Erreur n° : 5 Impossible de remplacer « Patient.mdb ».", "platform::fs::SwapError"},
        {"PracticeError",
         [] { throw schema::PracticeError(QStringLiteral("Impossible de créer la base « Actes.mdb ».")); },
         "Erreur n° : 5 Impossible de créer la base « Actes.mdb ».", "schema::PracticeError"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Erreur n° : 7 Mémoire insuffisante", "std::bad_alloc"},
        {"int", [] { throw 42; }, "Erreur n° : 5 Erreur inattendue du programme", "int"},
    };
    FenetreBord& fenetre = platform::ui::form<FenetreBord>();
    fenetre.show();
    for (const Route route : {Route::Clic, Route::Minuterie, Route::Modale}) {
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + " par " +
                         (route == Route::Clic        ? "un clic"
                          : route == Route::Minuterie ? "une minuterie"
                                                      : "une modale"));
            traces.clear();
            g_echec = c.lance;
            const std::size_t boites = services.shownBoxes().size();
            services.expectMsgBox(QString::fromUtf8(c.message));
            declenche(route, fenetre);
            ASSERT_TRUE(attend([&] { return services.shownBoxes().size() > boites; })) << "no message";
            EXPECT_EQ(services.shownBoxes().back().text, QString::fromUtf8(c.message));
            // Traced with its type and where it arose.
            ASSERT_FALSE(traces.isEmpty());
            EXPECT_TRUE(traces.first().contains(QString::fromUtf8(c.type))) << traces.first().toStdString();
            EXPECT_TRUE(traces.first().contains(route == Route::Minuterie ? QStringLiteral("Timer")
                                                                          : QStringLiteral("« Command1 », clic")))
                << traces.first().toStdString();
            // The unit was rolled back in both files, and nothing holds their write locks.
            EXPECT_EQ(lignes(Bases::Patient(), QStringLiteral("select count(*) from TabPat where Cptid = 901")), 0);
            EXPECT_EQ(lignes(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 0);
        }
    }
    // The program went on: the same window's click writes both files once its handler no longer fails.
    g_echec = nullptr;
    clique(fenetre.Command1);
    EXPECT_TRUE(attend(
        [] { return lignes(Bases::Patient(), QStringLiteral("select count(*) from TabPat where Cptid = 901")) == 1; }));
    EXPECT_EQ(lignes(Bases::Commentaires(), QStringLiteral("select count(*) from Commentaires")), 1);
}

}  // namespace
