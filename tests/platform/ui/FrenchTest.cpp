// Every program speaks French down to Qt's own dialogs: the file dialog of the backup programs, the
// standard buttons of message boxes. Set MOLVEX_CAPTURES to a folder to keep a picture of the dialog.
#include "platform/ui/Programme.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Checks that the dialogs built by Qt itself come out in French once installFrench has run. The
// test installs the translations first, builds a message box and a file dialog, then compares the
// texts of their child widgets with the expected French words. This helper gathers the texts of
// the push buttons at any depth under a widget and drops the mnemonic mark, so "&Oui" is compared
// as "Oui".
QStringList textesBoutons(QWidget& w) {
    QStringList l;
    for (QPushButton* b : w.findChildren<QPushButton*>()) l << b->text().remove(QLatin1Char('&'));
    return l;
}

TEST(French, QtOwnDialogsReadInFrench) {
    ASSERT_TRUE(platform::ui::installFrench()) << "Qt's French translations are missing (qt6-translations-l10n)";

    // The box is never shown: its standard buttons exist as child widgets as soon as it is
    // constructed.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Restauration"), QStringLiteral("Restaurer ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QStringList boutons = textesBoutons(box);
    EXPECT_TRUE(boutons.contains(QStringLiteral("Oui"))) << boutons.join(',').toStdString();
    EXPECT_TRUE(boutons.contains(QStringLiteral("Non")));
    EXPECT_TRUE(boutons.contains(QStringLiteral("Annuler")));

    QFileDialog dialogue(nullptr, QStringLiteral("Sauvegarde à restaurer"), QDir::tempPath(),
                         QStringLiteral("Sauvegardes Molvex (*.zip)"));
    // Qt's own widget dialog is required here: a native one has no QPushButton or QLabel children
    // to read. The option has to be set before show().
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.resize(640, 420);
    dialogue.show();
    // Handles the events that show() left pending, so the dialog is laid out before it is read and
    // pictured.
    QCoreApplication::processEvents();
    const QStringList textes = textesBoutons(dialogue);
    EXPECT_TRUE(textes.contains(QStringLiteral("Ouvrir"))) << textes.join(',').toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Annuler")));
    QStringList etiquettes;
    for (QLabel* l : dialogue.findChildren<QLabel*>()) etiquettes << l->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(etiquettes.contains(QStringLiteral("Voir dans :"))) << etiquettes.join('|').toStdString();
    const QString dossier = qEnvironmentVariable("MOLVEX_CAPTURES");
    if (!dossier.isEmpty()) {
        QDir().mkpath(dossier);
        dialogue.grab().save(dossier + QStringLiteral("/dialogue-fichier-francais.png"));
    }
}

}  // namespace
