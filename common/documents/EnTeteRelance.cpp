#include "common/documents/EnTeteRelance.h"

#include "common/Bases.h"
#include "platform/db/Database.h"

#include <QLocale>
#include <cmath>

namespace common {

using platform::Variant;
using platform::db::Database;
using platform::db::Row;

QString FormateMontantRelance(double montant) {
    QLocale fr(QLocale::French, QLocale::France);
    QString t = fr.toString(montant, 'f', 2);
    t.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return t;
}

EnTeteRelance LitEnTeteRelance(long codePrat, std::optional<long> numPatient, const QDate& jour,
                               const std::optional<QString>& montant, const std::optional<QString>& compte) {
    EnTeteRelance e;
    const Variant prat(static_cast<long long>(codePrat));
    {
        Database db(Bases::ParamImpression());
        QStringList lignes(15);
        db.forEachRow(QStringLiteral("select NumLigne, LgPerso from Parametres where clng(codeprat) = ?"), {prat},
                      [&](const Row& r) {
                          const long n = long(r.value(0).toLong());
                          if (n >= 1 && n <= 15 && lignes[n - 1].isNull()) lignes[n - 1] = r.text(1).trimmed();
                      });
        for (QString& l : lignes) e.cellules << (l.isNull() ? QString() : l);
    }
    QStringList patient(7);
    if (numPatient) {
        Database db(Bases::Patient());
        bool vu = false;
        db.forEachRow(QStringLiteral("select Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville, MontantHis "
                                     "from TabPat where clng(Cptid) = ?"),
                      {Variant(static_cast<long long>(*numPatient))}, [&](const Row& r) {
                          if (vu) return;
                          vu = true;
                          for (int i = 0; i < 7; ++i) patient[i] = r.text(i).trimmed();
                          e.nom = r.text(1);
                          e.prenom = r.text(2);
                          e.montant = r.value(7).toDouble();
                      });
    }
    for (const QString& v : patient) e.cellules << v;
    QString cell29;
    if (!compte) {
        long n = 0;
        if (numPatient) {
            Database db(Bases::RelancesKorsa());
            n = long(
                db.scalar(QStringLiteral("select NumRelance from Relances where clng(NumPatient) = ? order by rowid"),
                          {Variant(static_cast<long long>(*numPatient))})
                    .toLong());
        }
        cell29 = QString::number(n);
    }
    {
        Database db(Bases::Param());
        QStringList p(3);
        bool vu = false;
        db.forEachRow(QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat) = ?"), {prat},
                      [&](const Row& r) {
                          if (vu) return;
                          vu = true;
                          for (int i = 0; i < 3; ++i) p[i] = r.text(i);
                      });
        e.cellules << p;
        e.cellules << db.scalar(QStringLiteral("select ville from Cabinet ")).toText();
    }
    e.cellules << jour.toString(QStringLiteral("dd/MM/yyyy"));
    e.cellules << (montant ? *montant : FormateMontantRelance(std::fabs(e.montant)));
    e.cellules << (compte ? *compte : cell29);
    return e;
}

}  // namespace common
