// Window life cycle: load on touch, unload and fresh reload, load order, Activate, modal windows,
// ending the program.
#include "UiFixture.h"
#include "platform/ui/QtServices.h"

#include <QTimer>

using namespace platform::ui;

namespace {

// Follows windows through loading, activation, unloading and the end of the program. The two
// window classes append their events to this shared list, and the tests compare its order with
// what they expect. Touching a window through the fixture's form call loads it, and the registry
// keeps track of the loaded and the active ones. Modal windows and timers run on the fixture's
// services, with scripts for the user and a clock moved by hand, except in one test that installs
// the real Qt services.
QStringList g_events;

class Fiche : public Form {
public:
    TextBox* txtNom{};
    Timer* Minuteur{};
    // The text box's content at the moment of Load: it still reads "défaut" if Load ran before the
    // caller's first setting.
    QString nomAuChargement;
    // Handed back by the two unload handlers as their cancel argument; a nonzero value keeps the
    // window loaded.
    int cancelQuery = 0, cancelUnload = 0;

    Fiche() : Form("Fiche", "Fiche", 4000, 3000) {
        build({{txtNom, "txtNom", "défaut", 100, 100, 2000, 285}, {Minuteur, "Minuteur", "", 0, 0, 0, 0}});
    }

protected:
    void onLoad() override {
        nomAuChargement = txtNom->text();
        g_events << QStringLiteral("Fiche.Load");
    }
    void onActivate() override { g_events << QStringLiteral("Fiche.Activate"); }
    void onDeactivate() override { g_events << QStringLiteral("Fiche.Deactivate"); }
    // The mode becomes part of the entry, which tells unload() called by code (QueryUnload1) from
    // the close box (QueryUnload0).
    void onQueryUnload(int& cancel, int mode) override {
        g_events << QStringLiteral("Fiche.QueryUnload%1").arg(mode);
        cancel = cancelQuery;
    }
    void onUnload(int& cancel) override {
        g_events << QStringLiteral("Fiche.Unload");
        cancel = cancelUnload;
    }
};

// Records neither Deactivate nor QueryUnload, so the expected lists show those events for Fiche
// alone.
class Principale : public Form {
public:
    Principale() : Form("Principale", "Principale", 8000, 6000) {}

protected:
    void onLoad() override { g_events << QStringLiteral("Principale.Load"); }
    void onActivate() override { g_events << QStringLiteral("Principale.Activate"); }
    void onUnload(int&) override { g_events << QStringLiteral("Principale.Unload"); }
};

class FormsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The list is global and outlives each test; without this a test would start with the
        // events of the one before.
        g_events.clear();
    }
};

TEST_F(FormsTest, FirstTouchLoadsBeforeTheCallerSetsAnything) {
    EXPECT_FALSE(reg().isLoaded<Fiche>());
    form<Fiche>().txtNom->setText(QStringLiteral("Martin"));
    EXPECT_EQ(form<Fiche>().nomAuChargement, QStringLiteral("défaut"));
    EXPECT_EQ(form<Fiche>().txtNom->text(), QStringLiteral("Martin"));
    EXPECT_EQ(g_events, QStringList{QStringLiteral("Fiche.Load")});  // loaded once
    EXPECT_EQ(form<Fiche>().txtNom->objectName(), QStringLiteral("txtNom"));
    // Controls are found by name whatever the case.
    EXPECT_EQ(form<Fiche>().control(QStringLiteral("TXTNOM")), form<Fiche>().txtNom);
}

TEST_F(FormsTest, UnloadDestroysAndTheNextTouchLoadsAFreshWindow) {
    form<Fiche>().txtNom->setText(QStringLiteral("Martin"));
    Fiche* first = &form<Fiche>();
    EXPECT_TRUE(first->unload());
    EXPECT_FALSE(reg().isLoaded<Fiche>());
    EXPECT_EQ(form<Fiche>().txtNom->text(), QStringLiteral("défaut"));
    EXPECT_NE(&form<Fiche>(), first);
    EXPECT_EQ(g_events, (QStringList{"Fiche.Load", "Fiche.QueryUnload1", "Fiche.Unload", "Fiche.Load"}));
}

TEST_F(FormsTest, AWindowDeletedByItsOwnerIsForgottenAndTheRegistryEndsWithoutTouchingIt) {
    // A registry of the test's own, apart from the fixture's, so that it can be destroyed while
    // the test is still running.
    auto registry = std::make_unique<FormRegistry>();
    auto* fiche = new Fiche;
    registry->load(fiche);
    registry->activate(fiche);
    delete fiche;  // its owner deletes it without unloading it
    EXPECT_TRUE(registry->forms().isEmpty());
    EXPECT_EQ(registry->activeForm(), nullptr);
    registry.reset();  // would delete it a second time
}

TEST_F(FormsTest, QueryUnloadOrUnloadCanCancel) {
    form<Fiche>().show();
    form<Fiche>().cancelQuery = 1;
    EXPECT_FALSE(form<Fiche>().unload());
    form<Fiche>().cancelQuery = 0;
    // The query now agrees and the refusal comes one step later, from Unload; the window must
    // still be loaded and visible.
    form<Fiche>().cancelUnload = 1;
    form<Fiche>().close();  // the close box: QueryUnload gets vbFormControlMenu
    EXPECT_TRUE(reg().isLoaded<Fiche>());
    EXPECT_TRUE(form<Fiche>().isVisible());
    EXPECT_TRUE(g_events.contains(QStringLiteral("Fiche.QueryUnload0")));
    form<Fiche>().cancelUnload = 0;
    int allGone = 0;
    QObject::connect(&reg(), &FormRegistry::allUnloaded, [&] { ++allGone; });
    form<Fiche>().close();
    EXPECT_FALSE(reg().isLoaded<Fiche>());
    EXPECT_EQ(allGone, 1);  // the last window closed: the program ends
}

TEST_F(FormsTest, LoadedWindowsInLoadOrderAndEndWithoutUnloadEvents) {
    // The touch alone loads the window, without showing it; the order of these two lines is the
    // order forms() must give.
    form<Principale>();
    form<Fiche>();
    ASSERT_EQ(reg().forms().size(), 2);
    EXPECT_EQ(reg().forms()[0]->name(), QStringLiteral("Principale"));
    EXPECT_EQ(reg().forms()[1]->name(), QStringLiteral("Fiche"));
    int endedWith = -1;
    QObject::connect(&reg(), &FormRegistry::programEnded, [&](int code) { endedWith = code; });
    // Destroys the loaded windows without asking them, so no handler can cancel the end, and
    // passes the code on to the signal.
    reg().endProgram(3);
    EXPECT_EQ(endedWith, 3);
    EXPECT_TRUE(reg().ended());
    EXPECT_TRUE(reg().forms().isEmpty());
    EXPECT_FALSE(g_events.contains(QStringLiteral("Fiche.Unload")));
    EXPECT_FALSE(g_events.contains(QStringLiteral("Principale.Unload")));
}

TEST_F(FormsTest, ActivateOnlyWhenTheProgramsActiveWindowChanges) {
    form<Principale>().show();
    form<Fiche>().show();
    reg().activate(&form<Fiche>());  // focus given back by another application: same window
    form<Fiche>().hide();            // the main window is active again
    EXPECT_EQ(g_events, (QStringList{"Principale.Load", "Principale.Activate", "Fiche.Load", "Fiche.Activate",
                                     "Fiche.Deactivate", "Principale.Activate"}));
    EXPECT_EQ(reg().activeForm(), &form<Principale>());
    g_events.clear();
    form<Fiche>().show();
    form<Fiche>().unload();  // unloaded: no Deactivate, the main window comes back
    EXPECT_EQ(g_events, (QStringList{"Fiche.Activate", "Fiche.QueryUnload1", "Fiche.Unload", "Principale.Activate"}));
}

TEST_F(FormsTest, ScriptedModalRunsItsScriptAndTheCallerGoesOnAfterIt) {
    form<Principale>().show();
    QString seenByScript;
    // Must be registered before show(vbModal), which runs the script in place of the user. The
    // script has to close the window itself, here with hide(), or the services record a failure.
    sv().expectModal(QStringLiteral("Fiche"), [&](Form& f) {
        auto& fiche = static_cast<Fiche&>(f);
        seenByScript = fiche.txtNom->text();
        EXPECT_TRUE(fiche.isModal());
        fiche.txtNom->setText(QStringLiteral("choisi"));
        fiche.hide();
    });
    form<Fiche>().txtNom->setText(QStringLiteral("préparé"));
    form<Fiche>().show(vbModal);
    EXPECT_EQ(seenByScript, QStringLiteral("préparé"));
    EXPECT_EQ(form<Fiche>().txtNom->text(), QStringLiteral("choisi"));  // hidden, still loaded
    EXPECT_EQ(reg().activeForm(), &form<Principale>());
    // Once when the main window is first shown, once when it becomes active again after the
    // dialog.
    EXPECT_EQ(g_events.count(QStringLiteral("Principale.Activate")), 2);
}

TEST_F(FormsTest, UnexpectedOrUnclosedModalWindowFails) {
    // Without a handler the two failures provoked below are just collected, and the test can read
    // them from the list.
    sv().setFailureHandler(nullptr);
    // No script is waiting for this window: first failure. The second show has one, but it does
    // nothing and leaves the window open.
    form<Fiche>().show(vbModal);
    sv().expectModal(QStringLiteral("Fiche"), [](Form&) {});
    form<Fiche>().show(vbModal);
    ASSERT_EQ(sv().failures().size(), 2);
    EXPECT_EQ(sv().failures()[0], QStringLiteral("fenêtre modale inattendue : Fiche"));
    EXPECT_EQ(sv().failures()[1], QStringLiteral("fenêtre modale restée ouverte : Fiche"));
    EXPECT_FALSE(form<Fiche>().isVisible());
}

// The real modal loop: the timers of the program keep firing under it.
TEST_F(FormsTest, TimersFireUnderTheRealModalLoop) {
    QtServices real(QStringLiteral("Molvex"));
    setServices(&real);
    Principale& main = form<Principale>();
    Fiche& dialog = form<Fiche>();
    // Owned by the main window, not by the dialog: its third tick destroys the dialog, and the
    // timer must survive that to be stopped at the end.
    auto* horloge = new Timer(&main, nullptr, QStringLiteral("Horloge"));
    int ticks = 0;
    QObject::connect(horloge, &Timer::timer, [&] {
        if (++ticks == 3) dialog.unload();
    });
    horloge->setInterval(5);
    // With the dialog as context object, Qt drops this shot once the dialog is destroyed.
    QTimer::singleShot(5000, &dialog, [&] { dialog.hide(); });  // never hang
    dialog.show(vbModal);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(reg().isLoaded<Fiche>());
    horloge->setEnabled(false);
    // The real services are a local object, so the fixture's must be put back before it goes out
    // of scope.
    setServices(services_.get());
}

TEST_F(FormsTest, FakeClockFiresDueTimersOfLoadedWindowsOnly) {
    sv().setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    Fiche& f = form<Fiche>();
    QList<QTime> fired;
    QObject::connect(f.Minuteur, &Timer::timer, [&] { fired << sv().now().time(); });
    f.Minuteur->setInterval(1000);
    // Ticks fall due at 1, 2 and 3 seconds, and each handler sees the clock at its own due time,
    // not at the 3.5 seconds where the advance ends.
    sv().advance(3500);
    EXPECT_EQ(fired, (QList<QTime>{QTime(10, 0, 1), QTime(10, 0, 2), QTime(10, 0, 3)}));
    f.Minuteur->setEnabled(false);
    sv().advance(5000);
    EXPECT_EQ(fired.size(), 3);
    f.Minuteur->setEnabled(true);  // counts again from now
    // One millisecond short of the interval. If the half second left over from the first advance
    // had been kept, a tick would already have come.
    sv().advance(999);
    EXPECT_EQ(fired.size(), 3);
    sv().advance(1);
    EXPECT_EQ(fired.size(), 4);
    f.unload();
    sv().advance(10000);
    EXPECT_EQ(fired.size(), 4);
}

}  // namespace

// The guard sets the hourglass when built and restores the pointer when destroyed, so the inner
// block decides how long it lasts.
TEST(HourglassGuard, TheDefaultPointerComesBackWhetherTheWorkEndsOrFails) {
    {
        HourglassGuard sablier;
        EXPECT_EQ(screenMousePointer(), vbHourglass);
    }
    EXPECT_EQ(screenMousePointer(), vbDefault);
    try {
        HourglassGuard sablier;
        // Leaving the try block destroys the guard before the handler runs, so the pointer is
        // restored on this path too.
        throw std::runtime_error("échec");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(screenMousePointer(), vbDefault);
}
