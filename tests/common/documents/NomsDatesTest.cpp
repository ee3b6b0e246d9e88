/*
 * Tests dated file naming: a name is built from a folder, a prefix, the clock and an extension,
 * and has to be unique even when several are requested in one second. The fixture creates one
 * patient's mail folder under a temporary root and fixes the clock, so expected names can be
 * written out in full. The tests cover repeated saves in one process, a folder that does not
 * exist, and two worker processes competing for the same names.
 */
#include "common/documents/ApplicationWord.h"
#include "common/documents/NomsDates.h"
#include "platform/db/DbError.h"
#include "platform/word/DocxBuilder.h"
#include "tests/support/Construction.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestServices.h"
#include "platform/word/WordDocument.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <memory>

namespace documentstest {

namespace {

using common::CreeFichierDate;

const QString kCourrier = QStringLiteral("C:\\Molvex\\Patients\\58\\Courrier");

class NomsDates : public ::testing::Test {
protected:
    // CreeFichierDate fails on a missing folder, so it has to exist before a test asks for a name.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(root_.native(QStringLiteral("c/Molvex/Patients/58/Courrier")))); }
    QStringList fichiers() const {
        return QDir(root_.native(QStringLiteral("c/Molvex/Patients/58/Courrier"))).entryList(QDir::Files, QDir::Name);
    }

    testsupport::TempRoot root_;
    testsupport::TestServices services_;  // 15/03/2004 09:45:12
};

TEST_F(NomsDates, TwoSavesInOneSecondGetTwoFiles) {
    const QString premier = CreeFichierDate(kCourrier, QStringLiteral("Lettre"), QStringLiteral(".docx"));
    // Day, month, year, hour, minute and second run together: 15 03 2004 09 45 12. The single
    // clock read checked next keeps the date and time from straddling a second.
    EXPECT_EQ(premier, kCourrier + QStringLiteral("\\Lettre15032004094512.docx"));
    EXPECT_EQ(services_.clockReads, 1);
    // Nothing has been saved under the first name yet, so the call itself must have reserved it.
    // The trailing backslash must not be doubled in the result.
    const QString second = CreeFichierDate(kCourrier + QLatin1Char('\\'), QStringLiteral("Lettre"), QStringLiteral(".docx"));
    EXPECT_EQ(second, kCourrier + QStringLiteral("\\Lettre15032004094512_2.docx"));

    // Both saved through the word processor: two documents, the first not replaced.
    platform::word::DocxBuilder b;
    b.paragraph({{QStringLiteral("x"), QStringLiteral("texte")}});
    ASSERT_TRUE(b.save(QStringLiteral("C:\\Molvex\\Fichiers\\Lettre.docx")));
    int n = 0;
    for (const QString& nom : {premier, second}) {
        common::ApplicationWord word;
        word.Ouvre(QStringLiteral("C:\\Molvex\\Fichiers\\Lettre.docx"));
        word.SelectionneSignet(QStringLiteral("texte"));
        word.Ecrit(QStringLiteral("Lettre %1").arg(++n));
        word.EnregistreSous(nom);
    }
    // Sorted by name, the plain file comes first because '.' precedes '_'.
    EXPECT_EQ(fichiers(), (QStringList{QStringLiteral("Lettre15032004094512.docx"),
                                       QStringLiteral("Lettre15032004094512_2.docx")}));
    common::ApplicationWord word;
    word.Ouvre(premier);
    word.SelectionneSignet(QStringLiteral("texte"));
    EXPECT_EQ(word.DocumentActif().selectionText(), QStringLiteral("Lettre 1"));

    // The next second starts again without a suffix; midnight and the 24-hour clock read right.
    services_.setNow(QDateTime(QDate(2004, 3, 15), QTime(23, 59, 59)));
    EXPECT_EQ(CreeFichierDate(kCourrier, QString(), QStringLiteral(".docx")),
              kCourrier + QStringLiteral("\\15032004235959.docx"));
}

TEST_F(NomsDates, AFolderThatCannotTakeTheFileRaisesTheError) {
    try {
        // SetUp creates only folder 58, so 99 is missing.
        CreeFichierDate(QStringLiteral("C:\\Molvex\\Patients\\99\\Courrier"), QStringLiteral("Lettre"),
                        QStringLiteral(".docx"));
        ADD_FAILURE() << "no error";
    } catch (const platform::db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Lettre15032004094512.docx"))) << e.what();
    }
}

TEST_F(NomsDates, TwoWorkstationsInOneSecondNeverShareAFile) {
    // Each workstation files 100 documents in the same second of its clock and writes its name into each.
    std::vector<std::unique_ptr<QProcess>> postes;
    for (const char* poste : {"A", "B"}) {
        postes.push_back(std::make_unique<QProcess>());
        // Both processes start before either is waited for, so that their requests can overlap.
        postes.back()->start(testsupport::programme(DATED_NAMES_WORKER),
                             {kCourrier, QString::fromLatin1(poste), QStringLiteral("100")});
    }
    for (auto& p : postes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QStringList noms = fichiers();
    ASSERT_EQ(noms.size(), 200);
    std::map<QByteArray, int> parPoste;
    for (const QString& nom : noms) {
        EXPECT_TRUE(nom.startsWith(QStringLiteral("Lettre15032004094512"))) << nom.toStdString();
        QFile f(root_.native(QStringLiteral("c/Molvex/Patients/58/Courrier/") + nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The worker appends its name, so a file taken twice would read "AB" or "AA" and add a
        // third key to the map.
        ++parPoste[f.readAll()];
    }
    EXPECT_EQ(parPoste, (std::map<QByteArray, int>{{"A", 100}, {"B", 100}}));
}

}  // namespace

}  // namespace documentstest
