#include "common/documents/ModeleEnTete.h"

#include "common/Bases.h"
#include "common/Erreurs.h"
#include "common/Session.h"
#include "common/documents/ApplicationWord.h"
#include "platform/db/Database.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"

namespace common {

using platform::Variant;
using platform::db::DbError;
using platform::db::Database;
using platform::db::Row;
using platform::ui::services;

namespace {

enum class Forme { Rogne, Telle };

// The first row's columns, each a cell: empty cells without a row. Passe: a value that cannot be read
// (no key, a failing base or query, a field without value) is passed over.
CellulesEnTete premiereLigne(const QString& base, const QString& sql, std::optional<long long> cle, int colonnes,
                             Forme forme, EchecEnTete echec) {
    const bool passe = echec == EchecEnTete::Passe;
    if (!cle) return CellulesEnTete(size_t(colonnes), passe ? CelluleEnTete() : CelluleEnTete(QString()));
    auto lit = [&] {
        CellulesEnTete c(size_t(colonnes), CelluleEnTete{QString{}});
        bool vu = false;
        Database db(base);
        db.forEachRow(sql, {Variant(*cle)}, [&](const Row& r) {
            if (vu) return;
            vu = true;
            for (int i = 0; i < colonnes; ++i) {
                if (passe && r.isNull(i))
                    c[size_t(i)].reset();
                else
                    c[size_t(i)] = forme == Forme::Rogne ? r.text(i).trimmed() : r.text(i);
            }
        });
        return c;
    };
    if (!passe) return lit();
    try {
        return lit();
    } catch (const DbError&) {
        return CellulesEnTete(size_t(colonnes));
    }
}

// Runs one step of a walk: Arrete lets the error go, Passe drops it.
template <class F>
bool etape(EchecEnTete echec, F&& f) {
    if (echec == EchecEnTete::Arrete) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

std::optional<long long> NumeroPraticienEnTete(const QString& codePraticien) {
    return LitNumeroPatient(codePraticien);
}

CellulesEnTete LignesEnTete(std::optional<long long> praticien, int lignes, EchecEnTete echec) {
    CellulesEnTete c;
    c.reserve(size_t(lignes));
    const bool passe = echec == EchecEnTete::Passe;
    if (!praticien) return CellulesEnTete(size_t(lignes), passe ? CelluleEnTete() : CelluleEnTete(QString()));
    auto lit = [&] {
        Database db(Bases::ParamImpression());
        for (int n = 1; n <= lignes; ++n) {
            CelluleEnTete l = QString();
            bool vu = false;
            db.forEachRow(QStringLiteral("select LgPerso from Parametres where clng(codeprat)=? and clng(NumLigne)=?"),
                          {Variant(*praticien), Variant(n)}, [&](const Row& r) {
                              if (vu) return;
                              vu = true;
                              if (passe && r.isNull(0))
                                  l.reset();
                              else
                                  l = r.text(0).trimmed();
                          });
            c.push_back(l);
        }
    };
    if (!passe) {
        lit();
        return c;
    }
    try {
        lit();
    } catch (const DbError&) {
        c.resize(size_t(lignes));
        for (auto& l : c) l.reset();
    }
    return c;
}

CellulesEnTete AdresseEnTete(std::optional<long long> patient, EchecEnTete echec) {
    return premiereLigne(Bases::Patient(),
                         QStringLiteral("select Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville from TabPat "
                                        "where clng(Cptid)=?"),
                         patient, 7, Forme::Rogne, echec);
}

CellulesEnTete PraticienEnTete(std::optional<long long> praticien, EchecEnTete echec) {
    return premiereLigne(Bases::Param(),
                         QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat)=?"), praticien,
                         3, Forme::Telle, echec);
}

CelluleEnTete VilleEnTete(EchecEnTete echec) {
    auto lit = [&]() -> CelluleEnTete {
        CelluleEnTete v = QString();
        bool vu = false;
        Database db(Bases::Param());
        db.forEachRow(QStringLiteral("select ville from Cabinet"), {}, [&](const Row& r) {
            if (vu) return;
            vu = true;
            if (echec == EchecEnTete::Passe && r.isNull(0))
                v.reset();
            else
                v = r.text(0);
        });
        return v;
    };
    if (echec == EchecEnTete::Arrete) return lit();
    try {
        return lit();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

QString DateEnTete(const QDate& jour) { return jour.toString(QStringLiteral("dd/MM/yyyy")); }

CellulesEnTete LitCellulesEnTete(const QString& codePraticien, std::optional<long long> patient, int lignes,
                                 EchecEnTete echec, const QDate& jour,
                                 const std::optional<CellulesEnTete>& destinataire) {
    const auto prat = NumeroPraticienEnTete(codePraticien);
    CellulesEnTete c = LignesEnTete(prat, lignes, echec);
    const CellulesEnTete adresse = destinataire ? *destinataire : AdresseEnTete(patient, echec);
    c.insert(c.end(), adresse.begin(), adresse.end());
    const CellulesEnTete p = PraticienEnTete(prat, echec);
    c.insert(c.end(), p.begin(), p.end());
    c.push_back(VilleEnTete(echec));
    c.push_back(DateEnTete(jour.isValid() ? jour : services().now().date()));
    return c;
}

bool RemplitModeleEntete(ApplicationWord& word, const QString& modele, const CellulesEnTete& cellules,
                         EchecEnTete echec, bool deplaceApresDerniere) {
    const int avant = word.NombreDocuments();
    auto marche = [&] {
        // Without its master, or the bookmark where the walk starts, nothing is written anywhere.
        if (!etape(echec, [&] { word.Ouvre(modele); })) return false;
        if (!etape(echec, [&] { word.SelectionneSignet(QStringLiteral("Début")); })) {
            word.FermeSansEnregistrer();
            return false;
        }
        for (size_t i = 0; i < cellules.size(); ++i) {
            if (cellules[i]) etape(echec, [&] { word.Ecrit(*cellules[i]); });
            if (deplaceApresDerniere || i + 1 < cellules.size()) etape(echec, [&] { word.PasseCelluleSuivante(); });
        }
        return true;
    };
    try {
        return marche();
    } catch (const DbError&) {
        // The master is closed again: nothing of the failed walk is left open, hidden.
        while (word.NombreDocuments() > avant) word.FermeSansEnregistrer();
        throw;
    }
}

void EnregistreModeleEntete(ApplicationWord& word, const QString& enregistre, bool ferme, EchecEnTete echec) {
    if (etape(echec, [&] { word.EnregistreSous(enregistre); })) word.RetientEnTete(enregistre);
    if (ferme) etape(echec, [&] { word.FermeSansEnregistrer(); });
}

void SignaleErreurDocument(const QString& description) {
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    services().msgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"),
                      platform::ui::vbOKOnly | platform::ui::vbCritical, QString());
    services().msgBox(description, platform::ui::vbOKOnly | platform::ui::vbCritical,
                      QStringLiteral("Description de l'erreur"));
}

}  // namespace common
