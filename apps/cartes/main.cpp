// molvex-cartes: puts cards into the card readers of the claims stand-in (the "ServiceFSE" folder of the
// practice's data root), takes them out, records which reader a practitioner uses (`Lecteur` of his
// Teletrans row) and his claims settings until the practitioner settings do it, sets the stand-in's
// clock and lists the claims it holds. No real card, reader or claims service is involved.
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
//   molvex-cartes [--donnees <dossier>] praticien <praticien> [--facturation <n°>] [--nossordre <n°>]
//                     [--code-web <code>] [--compte-cmu <n°>] [--noradio <n°>] [--noradiopano <n°>]
//       NumFact, nossordre, codeWebFSE and NumCompteCMU of Teletrans (the row is made when missing),
//       nossordre, noradio and noradiopano of Praticien (Param.mdb; the practitioner must exist there);
//       without option it shows them. The direct-payment account (--compte-cmu) is one of the
//       practitioner's own accounts, written on two digits ("03"), or "00" for none.
//   molvex-cartes [--donnees <dossier>] horloge [jj/mm/aaaa [hh:mm] | +<jours> | --retire]
//   molvex-cartes [--donnees <dossier>] fse <n° national>
// --donnees takes a folder of this system or a path as the practice writes it ("C:\Molvex"); without
// it the data root is the one the workstation's C:\CheminMolvex.mdb names.
#include "platform/core/Console.h"
#include "platform/core/RuntimeFolder.h"
#include "common/donnees/Bases.h"
#include "common/donnees/Chemins.h"
#include "common/programme/Globals.h"
#include "platform/claims/CardFormats.h"
#include "platform/claims/StandInClaimsService.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/Presence.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace Bases = common::Bases;
using common::EtatChemins;

using namespace platform::claims;

namespace {

using platform::err;
using platform::out;

// The exit code also picks the stream: 0 writes the help to standard output, any other code to the
// error stream. The code is handed back so that a caller can print and end in one statement, as in
// "return usage(2)".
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
           "  praticien <praticien> [--facturation <n°>] [--nossordre <n°>] [--code-web <code>]\n"
           "                [--compte-cmu <n°>] [--noradio <n°>] [--noradiopano <n°>]\n"
           "                                             paramètres de télétransmission du praticien (sans option : "
           "les montre) ;\n"
           "                                             le compte CMU est l'un de ses comptes, sur deux chiffres "
           "(« 03 »), ou « 00 » pour aucun\n"
           "  horloge [jj/mm/aaaa [hh:mm] | +<jours> | --retire]   l'horloge du service de télétransmission\n"
           "  fse <n° national>                          les FSE que le service garde pour ce praticien\n"
           "--donnees <dossier> : le dossier des données du cabinet, chemin de ce système (/home/cabinet/molvex, "
           "ou relatif au dossier courant) ou chemin tel que l'écrit le cabinet (C:\\Molvex).\n"
           "Sans --donnees, le dossier des données est celui qu'indique C:\\CheminMolvex.mdb.\n";
    return code;
}

// Hands back 1 so that a command can refuse with "return fail(...)". Exit code 1 thus means a
// refused or failed command, while main keeps 2 for a command line it could not read as a command.
int fail(const QString& message) {
    err() << "Erreur : " << message << '\n';
    return 1;
}

// "jj/mm/aaaa" -> "aaaammjj"; empty when the text is no such date.
QString dateCarte(const QString& d) {
    // The format wants two-digit days and months and a four-digit year: "05/03/1980" gives
    // "19800305". Text that is absent and text that is wrong both come back empty, so a caller for
    // which the date is optional must look at the raw text to tell them apart.
    const QDate date = QDate::fromString(d.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The data root given on the command line: a folder of this system ("/home/cabinet/molvex", or
// relative to the current folder), or a path as the practice's settings write it ("C:\Molvex"). The
// folder must hold the practice's databases (its Fichiers folder). Empty, with the reason, otherwise.
QString dataRootFromArgument(const QString& given, QString* why) {
    const QString t = given.trimmed();
    // A letter followed by a colon marks a path as the practice writes it: "C:\Molvex" is kept as
    // typed, while "molvex" is made absolute against the current folder. Without this test
    // QFileInfo on a system without drive letters would take "C:\Molvex" for a relative name and
    // put the current folder before it.
    const bool windows = t.size() >= 2 && t[1] == QLatin1Char(':') && t[0].isLetter();
    const QString root = windows ? t : QFileInfo(t).absoluteFilePath();
    // The empty text is tested first, so that no folder is looked up for it. The root is joined to
    // "\Fichiers" in the practice's notation and nativePath turns the whole into a path the file
    // test can use.
    if (t.isEmpty() || !QFileInfo(platform::fs::nativePath(root + QStringLiteral("\\Fichiers"))).isDir()) {
        *why = QStringLiteral(
                   "« %1 » n'est pas le dossier des données d'un cabinet (il n'a pas de dossier "
                   "Fichiers).")
                   .arg(given);
        return {};
    }
    return root;
}

// Gives an empty text when the workstation has no CheminMolvex.mdb, which main reports as no
// practice installed. main calls it inside its try block, so a DbError raised while reading the
// settings ends in the handler there.
QString dataRootOfWorkstation() {
    const QString file = QStringLiteral("C:\\CheminMolvex.mdb");
    // Tested before the database is opened, so that a workstation without the file gets the plain
    // message about --donnees and not a database error.
    if (!platform::fs::fileExists(file)) return {};
    platform::db::Database db(file);
    return db.scalar(QStringLiteral("select CheminBase from Chemin")).toText();
}

// Values of every "--name value" pair of the arguments, in order.
QStringList values(const QStringList& args, const QString& name) {
    // The bound i + 1 < size drops an option that ends the line without a value. "--facturation 1
    // --facturation 2" gives "1" and "2". Whatever follows the name is taken, even another option,
    // so a command that needs stricter reading must check the pairs itself, as
    // practitionerSettings does.
    QStringList v;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) v << args[i + 1];
    return v;
}

// When an option is repeated the last one wins: "--nom A --nom B" gives "B". An absent option and
// an option given an empty value look the same to the caller.
QString value(const QStringList& args, const QString& name) {
    const QStringList v = values(args, name);
    return v.isEmpty() ? QString() : v.last();
}

// An absence of readers is a normal answer and not an error, hence the exit code 0 and the folder
// in the message, which shows where the service looked.
int listReaders(StandInClaimsService& service) {
    const QStringList readers = service.readers();
    if (readers.isEmpty()) {
        out() << "Aucun lecteur dans " << platform::fs::nativePath(service.folder()) << ".\n";
        return 0;
    }
    for (const QString& r : readers) {
        out() << r << " : ";
        QStringList cards;
        // The second argument of hasCard chooses the card: true asks for the Vitale card, false
        // for the practitioner's. A reader may hold both, which gives "carte Vitale, carte du
        // praticien".
        if (service.hasCard(r, true)) cards << QStringLiteral("carte Vitale");
        if (service.hasCard(r, false)) cards << QStringLiteral("carte du praticien");
        out() << (cards.isEmpty() ? QStringLiteral("vide") : cards.join(QStringLiteral(", "))) << '\n';
    }
    return 0;
}

// Creates the reader in the service first and only then records it for the practitioner, so a
// reader name the service refuses leaves Teletrans as it was.
int registerReader(StandInClaimsService& service, const QString& prat, const QString& reader) {
    bool ok = false;
    const int number = prat.toInt(&ok);
    // The same 1 to 20 range is tested in practitionerCode; a change to one must be made in the
    // other.
    if (!ok || number < 1 || number > 20)
        return fail(QStringLiteral("le praticien doit être un numéro de 01 à 20 (reçu « %1 »).").arg(prat));
    QString error;
    if (!service.addReader(reader, &error)) return fail(error);
    // Padded to two digits, so 3 is written "03". The padded form goes into a new row and the
    // message, while existing rows are matched by number.
    const QString code = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    platform::db::Database db(Bases::Teletrans());
    // clng compares codeprat as a number, so a row stored as "3" and one stored as "03" are both
    // found for practitioner 3. The count of changed rows then tells whether a row exists: 0 leads
    // to the insert, which saves a separate query.
    const long long changed = db.execute(QStringLiteral("update Teletrans set Lecteur = ? where clng(codeprat) = ?"),
                                         {platform::Variant(reader), platform::Variant(number)});
    if (changed == 0)
        db.execute(QStringLiteral("insert into Teletrans (codeprat, Lecteur) values (?, ?)"),
                   {platform::Variant(code), platform::Variant(reader)});
    out() << "Le praticien " << code << " lit ses cartes dans le lecteur « " << reader << " ».\n";
    return 0;
}

// Builds the card either from a file or from the options, then passes both through the same
// insertVitaleCard call. With --fichier the other card options are not read at all.
int insertVitale(StandInClaimsService& service, const QString& reader, const QStringList& args) {
    // Filled by exactly one of the two branches below; each way a branch can fail returns before
    // the service is called, so a refused card never reaches the reader.
    platform::xml::XmlDocument card;
    const QString file = value(args, QStringLiteral("--fichier"));
    if (!file.isEmpty()) {
        if (!card.load(QFileInfo(file).absoluteFilePath())) return fail(card.parseError());
    } else {
        VitaleCard c;
        c.numImmat = value(args, QStringLiteral("--immat"));
        c.caisseGest = value(args, QStringLiteral("--caisse"));
        // The centre is optional and stays empty when not given; only the number and the caisse
        // are required below.
        c.centreGest = value(args, QStringLiteral("--centre"));
        if (c.numImmat.isEmpty() || c.caisseGest.isEmpty())
            return fail(QStringLiteral("indiquez --immat et --caisse, ou --fichier."));
        // Each --beneficiaire makes one entry, in the order of the command line. The first wrong
        // one ends the command, and since the card is inserted after the loop, nothing has been
        // written by then.
        for (const QString& b : values(args, QStringLiteral("--beneficiaire"))) {
            // QStringList::value gives an empty text past the end, so the optional fields may
            // simply be left off: "DURAND;Marie;05/03/1980" has three fields, and fields 3 and 4
            // read as empty. To give an end of rights without a mutuelle, its place is kept:
            // "DURAND;Marie;05/03/1980;;31/12/2030".
            const QStringList f = b.split(QLatin1Char(';'));
            CardBeneficiary ben;
            ben.nomPatro = f.value(0).trimmed();
            ben.prenom = f.value(1).trimmed();
            ben.dateNaissance = dateCarte(f.value(2));
            ben.identMutuelle = f.value(3).trimmed();
            ben.dateFinAmc = dateCarte(f.value(4));
            // dateCarte returns nothing for a wrong date as well as for a missing one, so this one
            // test covers both for the date of birth.
            if (ben.nomPatro.isEmpty() || ben.prenom.isEmpty() || ben.dateNaissance.isEmpty())
                return fail(QStringLiteral("bénéficiaire « %1 » : il faut NOM;Prénom;jj/mm/aaaa.").arg(b));
            // The end of rights is optional, so an empty result is refused only when something was
            // typed: no fifth field passes, "31/02/2030" does not. Without this test the wrong
            // date would be dropped in silence.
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

// Follows the same two ways as insertVitale: a file excludes the options, and both end in one
// insertion call that may still refuse the card.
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
        // Each --facturation adds one situation to the card, so a practitioner with two billing
        // numbers gets two situations on a single card.
        for (const QString& f : values(args, QStringLiteral("--facturation")))
            c.situations.push_back({f.trimmed(), QStringLiteral("19"), {}});
        // The first name is not required, unlike the name, the national number and at least one
        // situation.
        if (c.nom.isEmpty() || c.identNat.isEmpty() || c.situations.empty())
            return fail(QStringLiteral("indiquez --nom, --idnat et au moins un --facturation, ou --fichier."));
        card = practitionerCardDocument(c);
    }
    QString error;
    if (!service.insertPractitionerCard(reader, card, &error)) return fail(error);
    out() << "Carte du praticien insérée dans le lecteur « " << reader << " ».\n";
    return 0;
}

// "01" to "20" from "1".."20"; empty when the text is no practitioner code.
QString practitionerCode(const QString& prat) {
    // toInt reads "3", "03" and "003" alike, and all become "03". Zero, negative numbers and 21 or
    // more give the empty text, which the caller must test before using the code.
    bool ok = false;
    const int number = prat.toInt(&ok);
    if (!ok || number < 1 || number > 20) return {};
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Whether `compte` may be the practitioner's direct-payment account: "00" (none), or two digits that
// number one of his accounts. The refusal, in French, names the accounts he has.
bool directPaymentAccount(const QString& code, const platform::Variant& number, const QString& compte, QString* why) {
    // Static, so the pattern is built once and kept for later calls. "03" matches; "3" and "103"
    // do not.
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    // Answered before the database is opened: "00" means no account, so the practitioner needs
    // none for it to be accepted.
    if (compte == QLatin1String("00")) return true;
    // Collected during the query for the refusal message only; the decision itself rests on found.
    QStringList own;
    bool found = false;
    platform::db::Database accounts(Bases::ComptesBanques());
    accounts.forEachRow(QStringLiteral("select NumCompteMolvex, LibelléCompte from Comptes where clng(NumPrat) = ? "
                                       "order by NumCompteMolvex"),
                        {number}, [&](const platform::db::Row& r) {
                            const QString n = r.text(0).trimmed();
                            if (!twoDigits.match(n).hasMatch()) return;  // a number the payments cannot hold
                            own << QStringLiteral("« %1 » (%2)").arg(n, r.text(1).trimmed());
                            // The or keeps an earlier match: with accounts 01, 03 and 05 and "03"
                            // asked for, the row 05 that follows must not reset the flag.
                            found = found || n == compte;
                        });
    if (twoDigits.match(compte).hasMatch() && found) return true;
    // Two refusals, because the remedy differs: a practitioner with no usable account must create
    // one first, while one who has some is shown the list to choose from.
    if (own.isEmpty())
        *why = QStringLiteral("le compte CMU « %1 » n'est pas un compte du praticien %2, qui n'a aucun compte numéroté "
                              "sur deux chiffres : créez-le d'abord dans Molvex (règlement, bouton « Ajouter » des "
                              "comptes), ou indiquez « 00 » pour aucun.")
                   .arg(compte, code);
    else
        *why = QStringLiteral("le compte CMU doit être l'un des comptes du praticien %1, écrit sur deux chiffres : %2, "
                              "ou « 00 » pour aucun (reçu « %3 »).")
                   .arg(code, own.join(QStringLiteral(", ")), compte);
    return false;
}

// Works in three stages: check every option, write the given ones, then read both rows back and
// show them. Refusals all come before the first write, because the two databases are written by
// separate statements and a refusal in between would leave one changed and not the other.
int practitionerSettings(const QString& prat, const QStringList& args) {
    const QString code = practitionerCode(prat);
    if (code.isEmpty())
        return fail(QStringLiteral("le praticien doit être un numéro de 01 à 20 (reçu « %1 »).").arg(prat));
    // Option, Teletrans column, Praticien column.
    struct Setting {
        const char* option;
        const char* teletrans;
        const char* praticien;
    };
    // A null column means that the option has no place in that table: --nossordre goes to both,
    // --noradio to Praticien alone. The checks and the writes both run over this table, so a new
    // option is added here, and its column also in the select that shows it.
    const Setting settings[] = {{"--facturation", "NumFact", nullptr}, {"--nossordre", "nossordre", "nossordre"},
                                {"--code-web", "codeWebFSE", nullptr}, {"--compte-cmu", "NumCompteCMU", nullptr},
                                {"--noradio", nullptr, "noradio"},     {"--noradiopano", nullptr, "noradiopano"}};
    // args still holds the command and the practitioner at 0 and 1, so options start at 2 and go
    // by pairs. In "praticien 3 --nossordre" the index 2 has no partner, and the command is
    // refused where values() would have ignored the option.
    for (int i = 2; i < args.size(); i += 2) {
        bool known = false;
        for (const Setting& s : settings) known = known || args[i] == QLatin1String(s.option);
        if (!known) return fail(QStringLiteral("option inconnue « %1 ».").arg(args[i]));
        if (i + 1 >= args.size()) return fail(QStringLiteral("l'option %1 demande une valeur.").arg(args[i]));
    }
    // Bound as a number to match clng(codeprat) in the queries below, whichever way the code is
    // stored in the row.
    const platform::Variant number(code.toInt());
    // The direct-payment account: one of the practitioner's own accounts (Comptes of
    // ComptesBanques.mdb), written on two digits as the payments record it, or "00" for none.
    for (const QString& compte : values(args, QStringLiteral("--compte-cmu"))) {
        QString why;
        // Every value given is checked, although only the last is written: "--compte-cmu 99
        // --compte-cmu 00" is refused if 99 is not one of his accounts.
        if (!directPaymentAccount(code, number, compte, &why)) return fail(why);
    }
    platform::db::Database teletrans(Bases::Teletrans());
    platform::db::Database param(Bases::Param());
    const bool hasPraticien =
        param.scalar(QStringLiteral("select count(*) from Praticien where clng(codeprat) = ?"), {number}).toLong() > 0;
    // Stays false when no option was given; the command then writes nothing, makes no row and goes
    // straight to showing the settings.
    bool changed = false;
    // A first pass that only checks. The Praticien row is required just when an option has a
    // column there, so --facturation alone works for a practitioner who has no such row.
    for (const Setting& s : settings) {
        const QStringList v = values(args, QString::fromLatin1(s.option));
        if (v.isEmpty()) continue;
        changed = true;
        if (s.praticien && !hasPraticien)
            return fail(
                QStringLiteral("le praticien %1 n'a pas de fiche dans Param.mdb : créez-le d'abord dans Molvex.")
                    .arg(code));
    }
    if (changed) {
        const bool hasRow =
            teletrans.scalar(QStringLiteral("select count(*) from Teletrans where clng(codeprat) = ?"), {number})
                .toLong() > 0;
        // The row is made with its code alone, so that the updates below have something to change.
        // Without it they would match no row and the values would be lost without an error.
        if (!hasRow)
            teletrans.execute(QStringLiteral("insert into Teletrans (codeprat) values (?)"), {platform::Variant(code)});
        // One update per option, so columns whose option was not given keep their content. The
        // column name is put into the SQL text because a parameter can only stand for a value; it
        // comes from the settings table, and the typed value is bound.
        for (const Setting& s : settings) {
            const QStringList v = values(args, QString::fromLatin1(s.option));
            if (v.isEmpty()) continue;
            if (s.teletrans)
                teletrans.execute(QStringLiteral("update Teletrans set %1 = ? where clng(codeprat) = ?")
                                      .arg(QLatin1String(s.teletrans)),
                                  {platform::Variant(v.last()), number});
            if (s.praticien)
                param.execute(QStringLiteral("update Praticien set %1 = ? where clng(codeprat) = ?")
                                  .arg(QLatin1String(s.praticien)),
                              {platform::Variant(v.last()), number});
        }
    }
    // What the practitioner's rows now hold.
    auto shown = [](const platform::Variant& v) {
        return v.isNull() ? QStringLiteral("(vide)") : QStringLiteral("« %1 »").arg(v.toText());
    };
    out() << "Praticien " << code << " :\n";
    // Set by the row callback, it limits the display to the first row when several match the
    // number, and tells afterwards that there was none.
    bool row = false;
    teletrans.forEachRow(QStringLiteral("select NumFact, nossordre, codeWebFSE, NumCompteCMU, Lecteur from Teletrans "
                                        "where clng(codeprat) = ?"),
                         {number}, [&](const platform::db::Row& r) {
                             if (row) return;
                             row = true;
                             // The indexes follow the order of the columns in the select, so both
                             // must be changed together.
                             out() << "  N° de facturation (NumFact)      " << shown(r.value(0)) << '\n'
                                   << "  N° d'ordre (nossordre)           " << shown(r.value(1)) << '\n'
                                   << "  Code WebFSE (codeWebFSE)         " << shown(r.value(2)) << '\n'
                                   << "  Compte CMU (NumCompteCMU)        " << shown(r.value(3)) << '\n'
                                   << "  Lecteur                          " << shown(r.value(4)) << '\n';
                         });
    if (!row) out() << "  aucune ligne dans teletrans.mdb\n";
    // Reset because the same flag now serves the Praticien query; left true, it would hide the row
    // and the message about its absence.
    row = false;
    param.forEachRow(QStringLiteral("select nossordre, noradio, noradiopano from Praticien where clng(codeprat) = ?"),
                     {number}, [&](const platform::db::Row& r) {
                         if (row) return;
                         row = true;
                         out() << "  N° d'ordre de la fiche           " << shown(r.value(0)) << '\n'
                               << "  Appareil de radio (noradio)      " << shown(r.value(1)) << '\n'
                               << "  Panoramique (noradiopano)        " << shown(r.value(2)) << '\n';
                     });
    if (!row) out() << "  aucune fiche dans Param.mdb\n";
    return 0;
}

// Each form changes the clock or refuses, and what passes ends in the same display. "horloge"
// alone takes no branch and just shows the current clock.
int serviceClock(StandInClaimsService& service, const QStringList& args) {
    QString error;
    const QString first = args.value(1);
    if (first == QLatin1String("--retire")) {
        // The "--retire" test comes before the sign test, since that text also starts with "-" and
        // would otherwise be refused as a bad number of days.
        service.clearClock();
    } else if (first.startsWith(QLatin1Char('+')) || first.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        // toInt accepts the sign, so "+3" gives 3 and "-2" gives -2.
        const int days = first.toInt(&ok);
        if (!ok) return fail(QStringLiteral("décalage « %1 » : il faut +<jours>.").arg(first));
        if (!service.setClockOffset(days, &error)) return fail(error);
    } else if (!first.isEmpty()) {
        const QDate date = QDate::fromString(first, QStringLiteral("dd/MM/yyyy"));
        // A date without a time means noon. A time that is given but unreadable makes an invalid
        // QTime, which the next test refuses rather than falling back on noon.
        const QTime time = args.size() > 2 ? QTime::fromString(args[2], QStringLiteral("hh:mm")) : QTime(12, 0);
        if (!date.isValid() || !time.isValid())
            return fail(QStringLiteral("l'horloge s'écrit jj/mm/aaaa [hh:mm] (reçu « %1 »).")
                            .arg(args.mid(1).join(QLatin1Char(' '))));
        if (!service.setClock(QDateTime(date, time), &error)) return fail(error);
    }
    out() << "Horloge du service : " << service.clock().toString(QStringLiteral("dd/MM/yyyy hh:mm")) << '\n';
    return 0;
}

// A practitioner without claims is a normal answer, with exit code 0.
int listClaims(StandInClaimsService& service, const QString& idNat) {
    const auto claims = service.claims(idNat);
    if (claims.empty()) {
        out() << "Aucune FSE pour le praticien n° " << idNat << ".\n";
        return 0;
    }
    for (const StandInClaim& c : claims) {
        // The amount is held in hundredths, so 2350 is shown as "23.50"; the conversion to double
        // serves the display only.
        out() << "FSE " << c.numFse << " du " << c.dateCreation << " : " << c.nomPatro << ' ' << c.prenom << ", "
              << QString::number(double(c.montantFacture) / 100.0, 'f', 2) << " EUR, tiers payant " << c.tiersPayant
              << ", " << (c.modeSecur == QLatin1String("3") ? "sécurisée" : "dégradée") << ", ";
        // The lot number tells whether the claim has been sent: while it is empty there is no lot
        // date or state to show.
        if (c.numLot.isEmpty())
            out() << "en attente d'envoi\n";
        else
            out() << "lot " << c.numLot << " du " << c.dateLot << ", état " << c.etat << '\n';
    }
    return 0;
}

}  // namespace

// Settles the help and the data root first, then the start check, then where the databases are,
// and only then runs the command. The steps that can raise a DbError lie inside the try block, so
// such an error ends in a message and exit code 1.
int main(int argc, char* argv[]) {
    platform::ensureRuntimeFolder();  // before Qt looks for it (platform/core/RuntimeFolder.h)
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help that was asked for ends with 0, an empty command line with 2. It is looked for among
    // all the arguments and before the data root, so it works on a workstation with no practice
    // installed.
    if (args.isEmpty() || args.contains(QStringLiteral("--aide")) || args.contains(QStringLiteral("-h")) ||
        args.contains(QStringLiteral("--help")))
        return usage(args.isEmpty() ? 2 : 0);
    QString dataRoot;
    // The option may stand anywhere on the line, not only before the command.
    if (const int i = args.indexOf(QStringLiteral("--donnees")); i >= 0) {
        if (i + 1 >= args.size()) return fail(QStringLiteral("l'option --donnees demande un dossier."));
        QString why;
        dataRoot = dataRootFromArgument(args[i + 1], &why);
        if (dataRoot.isEmpty()) return fail(why);
        // Takes out the option and its folder so that the commands can count positions from 0:
        // "--donnees C:\Molvex retire L1" becomes "retire L1", with the command at 0 and the
        // reader at 1.
        args.remove(i, 2);
    }
    try {
        // The workstation's own settings are read only when no folder was given, so --donnees
        // works without a CheminMolvex.mdb.
        if (dataRoot.isEmpty()) dataRoot = dataRootOfWorkstation();
        if (dataRoot.isEmpty())
            return fail(QStringLiteral(
                "aucun cabinet n'est installé sur ce poste : indiquez le dossier des données avec --donnees."));
        // As every program of the practice: nothing is opened while a restore runs or one a crash stopped stands.
        const auto depart = platform::fs::startOnDataRoot(dataRoot, QStringLiteral("Cartes"));
        if (!depart.mayStart) return fail(depart.message);
        // A message can come with permission to start; it is then shown and the command goes on.
        if (!depart.message.isEmpty()) out() << depart.message << '\n';
        EtatChemins.CheminDonnees = dataRoot;
        EtatChemins.CheminFichiers = dataRoot + QStringLiteral("\\Fichiers");
        // The practice's databases where this workstation's programs find them: on its server when its settings
        // (for this data root) or MOLVEX_SERVEUR name one.
        std::optional<common::ReglageChemins> reglage;
        try {
            reglage = common::LitChemins();
        } catch (const platform::db::DbError&) {
            // No settings of this workstation: the data root given, in its files or MOLVEX_SERVEUR's server.
        }
        // Compared without regard to case, as Windows paths are: "c:\molvex" and "C:\Molvex" are
        // the same data. Without settings the test is false.
        const bool memesDonnees = reglage && reglage->CheminBase.compare(dataRoot, Qt::CaseInsensitive) == 0;
        // The server from the settings is passed on only when they concern this data root;
        // otherwise a command meant for the --donnees folder could be pointed at the server of
        // another practice's data.
        common::ServeBasesDuCabinet(memesDonnees ? reglage->Serveur : std::nullopt);
        StandInClaimsService service(StandInClaimsService::folderFor(dataRoot));
        const QString command = args.value(0);
        // These commands come before the reader test because their second argument is a
        // practitioner, a date or nothing. They get the whole list, command included, unlike the
        // insert commands, which get what follows the reader.
        if (command == QLatin1String("praticien")) {
            if (args.size() < 2) return usage(2);
            return practitionerSettings(args[1], args);
        }
        if (command == QLatin1String("horloge")) return serviceClock(service, args);
        if (command == QLatin1String("fse")) {
            if (args.size() < 2) return usage(2);
            return listClaims(service, args[1]);
        }
        // Empty when the argument is missing. "lecteurs" needs no reader and "enregistre-lecteur"
        // has its own in third place, so both are handled before the test below.
        const QString reader = args.value(1);
        if (command == QLatin1String("lecteurs")) return listReaders(service);
        if (command == QLatin1String("enregistre-lecteur")) {
            if (args.size() < 3) return usage(2);
            return registerReader(service, args[1], args[2]);
        }
        // A text starting with "--" means the reader was left out, as in "insere-vitale --immat
        // ...", where the option would otherwise be taken for a reader name.
        if (reader.isEmpty() || reader.startsWith(QLatin1String("--"))) return usage(2);
        if (command == QLatin1String("insere-vitale")) return insertVitale(service, reader, args.mid(2));
        if (command == QLatin1String("insere-ps")) return insertPs(service, reader, args.mid(2));
        if (command == QLatin1String("retire")) {
            // The Vitale card is the default, so --vitale changes nothing and --ps decides when
            // both are given.
            const bool vitale = !args.contains(QStringLiteral("--ps"));
            QString error;
            if (service.removeCard(reader, vitale, &error)) {
                out() << (vitale ? "Carte Vitale retirée" : "Carte du praticien retirée") << " du lecteur « " << reader
                      << " ».\n";
                return 0;
            }
            // removeCard returns false both for a failure and for a reader without that card; the
            // error text tells them apart. An absent card is reported but ends with 0, since the
            // reader is already in the wanted state.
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
