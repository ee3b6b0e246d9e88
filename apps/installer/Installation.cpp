#include "apps/installer/Installation.h"

#include "appointments/ImagesBlocs.h"
#include "appointments/ModelesCarnet.h"
#include "chart/ImagesDents.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/WholeFile.h"
#include "prescriptions/ModelesOrdonnance.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>

namespace installation {

namespace {

namespace carnet = appointments::carnet;

// The main window's background pictures, which its start loads: plain pictures when none is
// delivered yet.
QStringList writeBackgrounds(const QString& programFolder) {
    QStringList report;
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"1024x764.jpg", 1024, 764},
        {"interface_principal 1024ortho.jpg", 1024, 764},
        {"800x600version1.jpg", 800, 600},
        {"interface_principal 800ortho.jpg", 800, 600},
    };
    for (const auto& p : pictures) {
        const QString path = programFolder + QStringLiteral("\\Dents\\Sreenshoot\\") + QString::fromUtf8(p.name);
        if (platform::fs::fileExists(path)) continue;
        QImage image(p.w, p.h, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0xF0, 0xF8));
        if (!platform::fs::createWhole(
                path, [&](const QString& temporary) { return image.save(platform::fs::nativePath(temporary), "JPG"); }))
            throw schema::PracticeError(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(path));
        report << QStringLiteral("Fichier créé : %1").arg(path);
    }
    return report;
}

}  // namespace

QStringList installe(const schema::PracticeSetup& setup) {
    // A new practice charts, quotes and bills from its first day: the databases made here carry the
    // starter catalogue; those that exist are not touched.
    schema::PracticeSetup withStarter = setup;
    withStarter.starterCatalogue = true;
    QStringList report = schema::createPractice(withStarter);
    report << writeBackgrounds(setup.folders.program);
    // The chart's tooth pictures, in their fixed folders, and its background.
    report << chart::EcritImagesDents(setup.folders.program);
    report << carnet::EcritImagesBlocs(setup.folders.program);
    report << carnet::EcritModelesCarnet(setup.folders.program, setup.folders.dataRoot + QStringLiteral("\\Fichiers"));
    QString erreur;
    if (!prescriptions::EcritModelesOrdonnance(setup.folders.program, &report, &erreur))
        throw schema::PracticeError(erreur);
    return report;
}

QString workstationDataRoot(const QString& given) {
    QString text = given.trimmed();
    const QString line = QStringLiteral("Racine :");
    if (text.startsWith(line)) text = text.mid(line.size()).trimmed();
    while (text.size() > 3 && (text.endsWith(QLatin1Char('\\')) || text.endsWith(QLatin1Char('/')))) text.chop(1);
    const QString root = platform::fs::nativePath(text);
    const QString settings = platform::fs::nativePathUnder(root, QStringLiteral("C:\\CheminMolvex.mdb"));
    if (root.isEmpty() || !QFileInfo(settings).isFile()) return text;
    QString dataRoot;
    try {
        platform::db::Database db(settings);
        dataRoot = db.scalar(QStringLiteral("select CheminBase from Chemin")).toText().trimmed();
        db.close();
    } catch (const platform::db::DbError&) {
        // Settings that cannot be read name no data root: the folder is taken as given.
    }
    return dataRoot.isEmpty() ? text : platform::fs::nativePathUnder(root, dataRoot);
}

}  // namespace installation
