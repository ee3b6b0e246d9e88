// molvex-cartes: puts cards into the card readers of the claims stand-in (the "ServiceFSE" folder of the
// practice's data root), takes them out, and records which reader a practitioner uses (`Lecteur` of his
// Teletrans row) until the practitioner settings do it. No real card or reader is involved.
//
//   molvex-cartes [--donnees <dossier>] lecteurs
//   molvex-cartes [--donnees <dossier>] enregistre-lecteur <praticien> <lecteur>
//   molvex-cartes [--donnees <dossier>] insere-vitale <lecteur> --fichier <carte.xml>
//   molvex-cartes [--donnees <dossier>] insere-vitale <lecteur> --immat <n°> --caisse <code> [--centre <code>]
//                     --beneficiaire "NOM;Prénom;jj/mm/aaaa[;mutuelle[;fin des droits jj/mm/aaaa]]" ...
//   molvex-cartes [--donnees <dossier>] insere-ps <lecteur> --fichier <carte.xml>
//   molvex-cartes [--donnees <dossier>] insere-ps <lecteur> --nom <nom> --prenom <prénom> --idnat <n°>
//                     --facturation <n°> ...
//   molvex-cartes [--donnees <dossier>] retire <lecteur> [--vitale | --ps]
// Without --donnees the data root is the one the workstation's C:\CheminMolvex.mdb names.
#include "platform/claims/CardFormats.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace platform::claims;

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

int usage(int code) {
    (code ? err() : out())
        << "Utilisation : molvex-cartes [--donnees <dossier>] <commande>\n"
           "  lecteurs                                   liste les lecteurs et les cartes qu'ils contiennent\n"
           "  enregistre-lecteur <praticien> <lecteur>   le praticien (01 à 20) lit ses cartes dans ce lecteur\n"
           "  insere-vitale <lecteur> --fichier <carte.xml>\n"
           "  insere-vitale <lecteur> --immat <n°> --caisse <code> [--centre <code>]\n"
           "                --beneficiaire \"NOM;Prénom;jj/mm/aaaa[;mutuelle[;fin des droits jj/mm/aaaa]]\" ...\n"
           "  insere-ps <lecteur> --fichier <carte.xml>\n"
           "  insere-ps <lecteur> --nom <nom> --prenom <prénom> --idnat <n°> --facturation <n°> ...\n"
           "  retire <lecteur> [--vitale | --ps]         retire la carte Vitale (par défaut) ou la carte du praticien\n"
           "Sans --donnees, le dossier des données est celui qu'indique C:\\CheminMolvex.mdb.\n";
    return code;
}

int fail(const QString& message) {
    err() << "Erreur : " << message << '\n';
    return 1;
}

// "jj/mm/aaaa" -> "aaaammjj"; empty when the text is no such date.
QString dateCarte(const QString& d) {
    const QDate date = QDate::fromString(d.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString dataRootOfWorkstation() {
    const QString file = QStringLiteral("C:\\CheminMolvex.mdb");
    if (!platform::fs::fileExists(file)) return {};
    platform::db::Database db(file);
    return db.scalar(QStringLiteral("select CheminBase from Chemin")).toText();
}

// Values of every "--name value" pair of the arguments, in order.
QStringList values(const QStringList& args, const QString& name) {
    QStringList v;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) v << args[i + 1];
    return v;
}

QString value(const QStringList& args, const QString& name) {
    const QStringList v = values(args, name);
    return v.isEmpty() ? QString() : v.last();
}

int listReaders(StandInClaimsService& service) {
    const QStringList readers = service.readers();
    if (readers.isEmpty()) {
        out() << "Aucun lecteur dans " << platform::fs::nativePath(service.folder()) << ".\n";
        return 0;
    }
    for (const QString& r : readers) {
        out() << r << " : ";
        QStringList cards;
        if (service.hasCard(r, true)) cards << QStringLiteral("carte Vitale");
        if (service.hasCard(r, false)) cards << QStringLiteral("carte du praticien");
        out() << (cards.isEmpty() ? QStringLiteral("vide") : cards.join(QStringLiteral(", "))) << '\n';
    }
    return 0;
}

int registerReader(const QString& dataRoot, StandInClaimsService& service, const QString& prat, const QString& reader) {
    bool ok = false;
    const int number = prat.toInt(&ok);
    if (!ok || number < 1 || number > 20)
        return fail(QStringLiteral("le praticien doit être un numéro de 01 à 20 (reçu « %1 »).").arg(prat));
    QString error;
    if (!service.addReader(reader, &error)) return fail(error);
    const QString code = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    platform::db::Database db(dataRoot + QStringLiteral("\\Fichiers\\teletrans.mdb"));
    const long long changed = db.execute(QStringLiteral("update Teletrans set Lecteur = ? where clng(codeprat) = ?"),
                                         {platform::Variant(reader), platform::Variant(number)});
    if (changed == 0)
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values (?, ?)"),
                   {platform::Variant(code), platform::Variant(reader)});
    out() << "Le praticien " << code << " lit ses cartes dans le lecteur « " << reader << " ».\n";
    return 0;
}

int insertVitale(StandInClaimsService& service, const QString& reader, const QStringList& args) {
    platform::xml::XmlDocument card;
    const QString file = value(args, QStringLiteral("--fichier"));
    if (!file.isEmpty()) {
        if (!card.load(QFileInfo(file).absoluteFilePath())) return fail(card.parseError());
    } else {
        VitaleCard c;
        c.numImmat = value(args, QStringLiteral("--immat"));
        c.caisseGest = value(args, QStringLiteral("--caisse"));
        c.centreGest = value(args, QStringLiteral("--centre"));
        if (c.numImmat.isEmpty() || c.caisseGest.isEmpty())
            return fail(QStringLiteral("indiquez --immat et --caisse, ou --fichier."));
        for (const QString& b : values(args, QStringLiteral("--beneficiaire"))) {
            const QStringList f = b.split(QLatin1Char(';'));
            CardBeneficiary ben;
            ben.nomPatro = f.value(0).trimmed();
            ben.prenom = f.value(1).trimmed();
            ben.dateNaissance = dateCarte(f.value(2));
            ben.identMutuelle = f.value(3).trimmed();
            ben.dateFinAmc = dateCarte(f.value(4));
            if (ben.nomPatro.isEmpty() || ben.prenom.isEmpty() || ben.dateNaissance.isEmpty())
                return fail(QStringLiteral("bénéficiaire « %1 » : il faut NOM;Prénom;jj/mm/aaaa.").arg(b));
            if (!f.value(4).trimmed().isEmpty() && ben.dateFinAmc.isEmpty())
                return fail(QStringLiteral("bénéficiaire « %1 » : la fin des droits doit s'écrire jj/mm/aaaa.").arg(b));
            c.beneficiaries.push_back(ben);
        }
        if (c.beneficiaries.empty()) return fail(QStringLiteral("indiquez au moins un --beneficiaire."));
        card = vitaleCardDocument(c);
    }
    QString error;
    if (!service.insertVitaleCard(reader, card, &error)) return fail(error);
    out() << "Carte Vitale insérée dans le lecteur « " << reader << " ».\n";
    return 0;
}

int insertPs(StandInClaimsService& service, const QString& reader, const QStringList& args) {
    platform::xml::XmlDocument card;
    const QString file = value(args, QStringLiteral("--fichier"));
    if (!file.isEmpty()) {
        if (!card.load(QFileInfo(file).absoluteFilePath())) return fail(card.parseError());
    } else {
        PractitionerCard c;
        c.nom = value(args, QStringLiteral("--nom"));
        c.prenom = value(args, QStringLiteral("--prenom"));
        c.identNat = value(args, QStringLiteral("--idnat"));
        for (const QString& f : values(args, QStringLiteral("--facturation")))
            c.situations.push_back({f.trimmed(), QStringLiteral("19"), {}});
        if (c.nom.isEmpty() || c.identNat.isEmpty() || c.situations.empty())
            return fail(QStringLiteral("indiquez --nom, --idnat et au moins un --facturation, ou --fichier."));
        card = practitionerCardDocument(c);
    }
    QString error;
    if (!service.insertPractitionerCard(reader, card, &error)) return fail(error);
    out() << "Carte du praticien insérée dans le lecteur « " << reader << " ».\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--aide")) || args.contains(QStringLiteral("-h")) ||
        args.contains(QStringLiteral("--help")))
        return usage(args.isEmpty() ? 2 : 0);
    QString dataRoot;
    if (const int i = args.indexOf(QStringLiteral("--donnees")); i >= 0) {
        if (i + 1 >= args.size()) return fail(QStringLiteral("l'option --donnees demande un dossier."));
        dataRoot = args[i + 1];
        args.remove(i, 2);
    }
    try {
        if (dataRoot.isEmpty()) dataRoot = dataRootOfWorkstation();
        if (dataRoot.isEmpty())
            return fail(QStringLiteral(
                "aucun cabinet n'est installé sur ce poste : indiquez le dossier des données avec --donnees."));
        StandInClaimsService service(StandInClaimsService::folderFor(dataRoot));
        const QString command = args.value(0);
        const QString reader = args.value(1);
        if (command == QLatin1String("lecteurs")) return listReaders(service);
        if (command == QLatin1String("enregistre-lecteur")) {
            if (args.size() < 3) return usage(2);
            return registerReader(dataRoot, service, args[1], args[2]);
        }
        if (reader.isEmpty() || reader.startsWith(QLatin1String("--"))) return usage(2);
        if (command == QLatin1String("insere-vitale")) return insertVitale(service, reader, args.mid(2));
        if (command == QLatin1String("insere-ps")) return insertPs(service, reader, args.mid(2));
        if (command == QLatin1String("retire")) {
            const bool vitale = !args.contains(QStringLiteral("--ps"));
            QString error;
            if (service.removeCard(reader, vitale, &error)) {
                out() << (vitale ? "Carte Vitale retirée" : "Carte du praticien retirée") << " du lecteur « " << reader
                      << " ».\n";
                return 0;
            }
            if (!error.isEmpty()) return fail(error);
            out() << "Le lecteur « " << reader << " » ne contenait pas de "
                  << (vitale ? "carte Vitale" : "carte du praticien") << ".\n";
            return 0;
        }
        err() << "Erreur : commande inconnue « " << command << " ».\n";
        return usage(2);
    } catch (const platform::db::DbError& e) {
        return fail(QStringLiteral("n° %1 : %2").arg(e.number()).arg(e.description()));
    }
}
