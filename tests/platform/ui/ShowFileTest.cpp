// What shows a file: the plan from what a workstation offers, and what the workstation itself tells
// (its display, its word processor with or without windows, the desktop's program for a kind of file).
#include "UiFixture.h"
#include "platform/ui/ShowFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform::ui;

namespace {

// Follows the showing of a file through three stages. planShowing decides from given means alone,
// so its cases sit in a table; showFile carries a plan out through the services, scripted here;
// workstationShowingMeans finds the means in the environment, which the last test replaces with a
// temporary folder of fake programs. The letter's path is only passed along, as the last argument
// of the program to start.
const QString kLettre = QStringLiteral("/m/Word/Lettre.docx");

TEST(ShowFile, ThePlanOpensTheFileInTheWordProcessorOrTheDesktopsProgramNeverATerminal) {
    const DesktopProgram navigateur{QStringLiteral("Navigateur"), QStringLiteral("/a/navigateur.desktop"), false};
    const DesktopProgram vim{QStringLiteral("Vim"), QStringLiteral("/a/vim.desktop"), true};
    // One row of the table: what the workstation offers, then the expected outcome, command and
    // reason. An empty command means that the plan must hold no start at all.
    struct Cas {
        const char* nom;
        ShowKind sorte;
        ShowingMeans moyens;
        ShowOutcome issue;
        QStringList lance;  // the program, then its arguments
        const char* pourquoi;
    };
    // The desktop's program is not run directly: "gio launch" takes its desktop entry, then the
    // file to open.
    const QStringList parGio{QStringLiteral("gio"), QStringLiteral("launch"), navigateur.desktopFile, kLettre};
    // The means are given in the order display, word processor, desktop program. Each row settles
    // one priority: no display stops everything, a document prefers the word processor, a page
    // goes to the desktop's program even when the word processor is there, and a terminal program
    // is refused for both kinds.
    const Cas cas[] = {
        {"sans affichage", ShowKind::Document, {false, QStringLiteral("/usr/bin/soffice"), navigateur},
         ShowOutcome::NoDisplay, {}, "ce poste n'a pas d'affichage graphique où l'ouvrir"},
        {"le traitement de texte d'abord", ShowKind::Document, {true, QStringLiteral("/usr/bin/soffice"), navigateur},
         ShowOutcome::Shown, {QStringLiteral("/usr/bin/soffice"), kLettre}, ""},
        {"sinon le programme du bureau", ShowKind::Document, {true, {}, navigateur}, ShowOutcome::Shown, parGio, ""},
        {"jamais un programme de terminal", ShowKind::Document, {true, {}, vim}, ShowOutcome::NoProgram, {},
         "le programme que ce poste prévoit pour ce fichier, « Vim », s'ouvre dans un terminal"},
        {"aucun programme", ShowKind::Document, {true, {}, std::nullopt}, ShowOutcome::NoProgram, {},
         "aucun programme de ce poste ne sait l'afficher (le traitement de texte LibreOffice Writer n'y est pas "
         "installé)"},
        {"une page au navigateur", ShowKind::Page, {true, QStringLiteral("/usr/bin/soffice"), navigateur},
         ShowOutcome::Shown, parGio, ""},
        {"une page sans navigateur", ShowKind::Page, {true, QStringLiteral("/usr/bin/soffice"), std::nullopt},
         ShowOutcome::NoProgram, {}, "aucun navigateur de ce poste ne sait l'afficher"},
        {"une page et un navigateur de terminal", ShowKind::Page, {true, {}, vim}, ShowOutcome::NoProgram, {},
         "le programme que ce poste prévoit pour ce fichier, « Vim », s'ouvre dans un terminal"},
    };
    for (const Cas& c : cas) {
        // Names the row in any failure below, since all rows share the same checks.
        SCOPED_TRACE(c.nom);
        const ShowPlan plan = planShowing(kLettre, c.sorte, c.moyens);
        EXPECT_EQ(plan.outcome, c.issue);
        EXPECT_EQ(plan.why, QString::fromUtf8(c.pourquoi));
        // An assertion rather than an expectation: the checks below take the first item of the
        // command, which must exist when there is a start.
        ASSERT_EQ(plan.start.has_value(), !c.lance.isEmpty());
        if (plan.start) {
            EXPECT_EQ(QStringList{plan.start->program} + plan.start->arguments, c.lance);
            EXPECT_EQ(plan.start->style, WindowStyle::Normal);
            // The word processor in French whatever the session's language; the desktop's program as it is.
            using Variables = std::vector<std::pair<QString, QString>>;
            const Variables francais{{QStringLiteral("LC_ALL"), QString()},
                                     {QStringLiteral("LC_MESSAGES"), QStringLiteral("fr_FR.UTF-8")}};
            // Which variables are expected depends on the program: none for gio, the French pair
            // for the word processor. LC_ALL outranks LC_MESSAGES in the locale rules, which is
            // why it has an entry beside it.
            EXPECT_EQ(plan.start->environment, c.lance.front() == QStringLiteral("gio") ? Variables{} : francais);
        }
    }
}

using ShowFileThroughServices = UiTest;

// The scripted workstation has a display and a word processor named "soffice" unless told
// otherwise, so the first call succeeds without preparation.
TEST_F(ShowFileThroughServices, StartsThePlannedProgramAndSaysWhenItCouldNot) {
    QString pourquoi;
    EXPECT_EQ(showFile(kLettre, ShowKind::Document, &pourquoi), ShowOutcome::Shown);
    ASSERT_EQ(sv().starts().size(), 1u);
    EXPECT_EQ(sv().starts()[0].program, QStringLiteral("soffice"));
    EXPECT_EQ(sv().starts()[0].arguments, QStringList{kLettre});

    // From here on starts are refused; the plan is still made and tried, and the reason names the
    // program.
    sv().setStartHandler([](const auto&) { return false; });
    EXPECT_EQ(showFile(kLettre, ShowKind::Document, &pourquoi), ShowOutcome::NotStarted);
    EXPECT_EQ(pourquoi, QStringLiteral("le programme « soffice » n'a pas pu être lancé"));

    sv().setDisplay(false);
    EXPECT_EQ(showFile(kLettre, ShowKind::Document, &pourquoi), ShowOutcome::NoDisplay);
    // The count covers the successful start and the refused one; the third call stops before it
    // reaches the services' start.
    EXPECT_EQ(sv().starts().size(), 2u);  // nothing started without a display
}

// The workstation's own answers: a display from the environment, the suite's word processor only with its
// window plugin, and the desktop's program as xdg-mime names it, read from its desktop entry.
TEST(ShowFile, TheWorkstationTellsItsDisplayItsWordProcessorAndTheDesktopsProgram) {
    QTemporaryDir dir;
    // Creates the parent folders, then writes the file. Opening for writing empties an existing
    // file, which lets the desktop entry be replaced further down under the same name.
    const auto ecrit = [&](const QString& nom, const QByteArray& texte, bool executable) {
        QDir().mkpath(QFileInfo(dir.filePath(nom)).absolutePath());
        QFile f(dir.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
        f.close();
        if (executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // A suite whose launcher is a link into its program folder, as installed.
    ecrit(QStringLiteral("suite/program/soffice"), "#!/bin/sh\n", true);
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    // The plugin is looked for beside the link's target, in suite/program, whereas the program is
    // reported under the link's own path.
    QFile::link(dir.filePath(QStringLiteral("suite/program/soffice")), dir.filePath(QStringLiteral("bin/soffice")));
    // Stands in for the desktop's query tool: the type asked about is its third argument, and it
    // names an entry for text/html alone, staying silent for others.
    ecrit(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\n[ \"$3\" = text/html ] && echo essai-vim.desktop\n", true);
    ecrit(QStringLiteral("donnees/applications/essai-vim.desktop"),
          "[Desktop Entry]\nType=Application\nName=Essai Vim\nExec=true %F\nTerminal=true\n", false);
    const QByteArray path = qgetenv("PATH");
    // The fake folder comes first, so its soffice and xdg-mime are found ahead of any installed
    // ones.
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8() + ":/usr/bin:/bin");
    // Desktop entries are looked up in the "applications" folder under this one, where the test's
    // entry was written.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("donnees")).toUtf8());
    // Either variable can announce a display; with this one removed, DISPLAY alone decides the
    // checks that follow.
    qunsetenv("WAYLAND_DISPLAY");

    qunsetenv("DISPLAY");
    EXPECT_FALSE(workstationShowingMeans(mimeTypeOf(ShowKind::Page)).display);

    qputenv("DISPLAY", ":99");
    ShowingMeans m = workstationShowingMeans(mimeTypeOf(ShowKind::Page));
    EXPECT_TRUE(m.display);
    // The launcher is on the PATH and executable, but no window plugin lies beside its target yet,
    // so the suite is left out.
    EXPECT_TRUE(m.wordProcessor.isEmpty()) << "a suite without its windows shows nothing";
    ASSERT_TRUE(m.desktopProgram.has_value());
    EXPECT_EQ(m.desktopProgram->name, QStringLiteral("Essai Vim"));
    EXPECT_EQ(m.desktopProgram->desktopFile, dir.filePath(QStringLiteral("donnees/applications/essai-vim.desktop")));
    EXPECT_TRUE(m.desktopProgram->inTerminal);

    // A terminal itself, named as the program for a page, is no program to show it either.
    ecrit(QStringLiteral("donnees/applications/essai-vim.desktop"),
          "[Desktop Entry]\nType=Application\nName=Essai Terminal\nExec=true %F\nCategories=System;TerminalEmulator;\n",
          false);
    // The rewritten entry has no Terminal key; its TerminalEmulator category is enough to set
    // inTerminal. The means are read afresh at each call, so the change is seen at once.
    m = workstationShowingMeans(mimeTypeOf(ShowKind::Page));
    ASSERT_TRUE(m.desktopProgram.has_value());
    EXPECT_TRUE(m.desktopProgram->inTerminal);

    // The plugin is an empty file: its presence under that name is what counts, it is not loaded.
    ecrit(QStringLiteral("suite/program/libvclplug_genlo.so"), "", false);
    m = workstationShowingMeans(mimeTypeOf(ShowKind::Document));
    EXPECT_EQ(m.wordProcessor, dir.filePath(QStringLiteral("bin/soffice")));
    EXPECT_FALSE(m.desktopProgram.has_value()) << "the desktop names nothing for a document";
    // The PATH belongs to the whole process, so the saved value is put back for the tests that run
    // afterwards.
    qputenv("PATH", path);
}

}  // namespace
