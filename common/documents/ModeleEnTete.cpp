#include "common/documents/ModeleEnTete.h"

#include "common/donnees/Bases.h"
#include "common/donnees/Erreurs.h"
#include "common/programme/Session.h"
#include "common/documents/ApplicationWord.h"
#include "platform/db/Database.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/Services.h"
#include "platform/word/WordDocument.h"

namespace common {

using platform::Variant;
using platform::db::DbError;
using platform::db::Database;
using platform::db::Row;
using platform::ui::services;

namespace {

enum class Forme { Rogne, Telle };

// The first row's columns as cells: empty cells without a row. Passe: a field without value is passed over.
CellulesEnTete premiereLigne(Database& db, const QString& sql, const platform::db::Params& cles, int colonnes,
                             Forme forme, EchecEnTete echec) {
    CellulesEnTete c(size_t(colonnes), CelluleEnTete{QString{}});
    bool vu = false;
    db.forEachRow(sql, cles, [&](const Row& r) {
        if (vu) return;
        vu = true;
        for (int i = 0; i < colonnes; ++i) {
            if (echec == EchecEnTete::Passe && r.isNull(i))
                c[size_t(i)].reset();
            else
                c[size_t(i)] = forme == Forme::Rogne ? r.text(i).trimmed() : r.text(i);
        }
    });
    return c;
}

// A block read without its key (no patient, a code that is no number): empty cells, or passed over.
CellulesEnTete sansCle(int cellules, EchecEnTete echec) {
    return CellulesEnTete(size_t(cellules),
                          echec == EchecEnTete::Passe ? CelluleEnTete() : CelluleEnTete(QString()));
}

// Reads one block: Arrete lets a failure go, Passe passes over every cell of the block.
template <class F>
CellulesEnTete bloc(EchecEnTete echec, int cellules, F&& lire) {
    if (echec == EchecEnTete::Arrete) return lire();
    try {
        return lire();
    } catch (const DbError&) {
        return CellulesEnTete(size_t(cellules));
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
    if (!praticien) return sansCle(lignes, echec);
    return bloc(echec, lignes, [&] {
        CellulesEnTete c;
        Database db(Bases::ParamImpression());
        for (int n = 1; n <= lignes; ++n)
            c.push_back(premiereLigne(db,
                                      QStringLiteral("select LgPerso from Parametres where clng(codeprat)=? and "
                                                     "clng(NumLigne)=?"),
                                      {Variant(*praticien), Variant(n)}, 1, Forme::Rogne, echec)
                            .front());
        return c;
    });
}

CellulesEnTete AdresseEnTete(std::optional<long long> patient, EchecEnTete echec) {
    if (!patient) return sansCle(7, echec);
    return bloc(echec, 7, [&] {
        Database db(Bases::Patient());
        return premiereLigne(db,
                             QStringLiteral("select Titre, Nom, Prenom, Adresse1, Adresse2, CodePostal, Ville from "
                                            "TabPat where clng(Cptid)=?"),
                             {Variant(*patient)}, 7, Forme::Rogne, echec);
    });
}

CellulesEnTete PraticienEnTete(std::optional<long long> praticien, EchecEnTete echec) {
    if (!praticien) return sansCle(3, echec);
    return bloc(echec, 3, [&] {
        Database db(Bases::Param());
        return premiereLigne(db, QStringLiteral("select Titre, Nom, Prenom from Praticien where clng(codeprat)=?"),
                             {Variant(*praticien)}, 3, Forme::Telle, echec);
    });
}

CelluleEnTete VilleEnTete(EchecEnTete echec) {
    return bloc(echec, 1, [&] {
               Database db(Bases::Param());
               return premiereLigne(db, QStringLiteral("select ville from Cabinet"), {}, 1, Forme::Telle, echec);
           })
        .front();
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
    etape(echec, [&] {
        if (!ComposeDestinataire(word.DocumentActif()))
            throw Erreurs::AppelProcedureIncorrect(word.DocumentActif().error());
    });
    if (etape(echec, [&] { word.EnregistreSous(enregistre); })) word.RetientEnTete(enregistre);
    if (ferme) etape(echec, [&] { word.FermeSansEnregistrer(); });
}

std::optional<QStringList> LitCellulesRemplies(const QString& chemin, int n, QString* erreur) {
    platform::word::WordDocument d;
    QStringList lues;
    bool ok = d.open(chemin) && d.selectBookmark(QStringLiteral("Début"));
    for (int k = 0; ok && k < n; ++k) {
        lues << d.selectionText();
        ok = k + 1 == n || d.moveRightCell();
    }
    if (!ok) {
        if (erreur) *erreur = d.error();
        return std::nullopt;
    }
    return lues;
}

const QString SignetsDestinataire::Titre = QStringLiteral("Destinataire");
const QString SignetsDestinataire::Prenom = QStringLiteral("PrenomDestinataire");
const QString SignetsDestinataire::Nom = QStringLiteral("NomDestinataire");
const QString SignetsDestinataire::CodePostal = QStringLiteral("CodePostalDestinataire");
const QString SignetsDestinataire::Ville = QStringLiteral("VilleDestinataire");

bool ComposeDestinataire(platform::word::WordDocument& doc) {
    // The texts of the bookmarks the heading has, in order, joined by a blank; the line goes in the first.
    const auto compose = [&](const QStringList& signets) {
        if (!doc.bookmarkExists(signets.front())) return true;
        QStringList textes;
        for (const QString& s : signets)
            if (doc.bookmarkExists(s)) {
                if (!doc.selectBookmark(s)) return false;
                if (const QString t = doc.selectionText().trimmed(); !t.isEmpty()) textes << t;
            }
        return doc.selectBookmark(signets.front()) && doc.typeText(textes.join(QLatin1Char(' ')));
    };
    using S = SignetsDestinataire;
    return compose({S::Titre, S::Prenom, S::Nom}) && compose({S::CodePostal, S::Ville});
}

bool EcritCellulesAuxSignets(ApplicationWord& word, const QStringList& cellules) {
    bool un = false;
    for (int k = 0; k < cellules.size(); ++k) {
        const QString signet = QStringLiteral("Cellule%1").arg(k + 1);
        if (!word.SignetExiste(signet)) continue;
        word.SelectionneSignet(signet);
        word.Ecrit(cellules[k]);
        un = true;
    }
    return un;
}

void SignaleErreurDocument(const QString& description) {
    platform::ui::setScreenMousePointer(platform::ui::vbDefault);
    services().msgBox(QStringLiteral("Une erreur s'est produite, fermez Word et enregistrez de nouveau!!!"),
                      platform::ui::vbOKOnly | platform::ui::vbCritical, QString());
    services().msgBox(description, platform::ui::vbOKOnly | platform::ui::vbCritical,
                      QStringLiteral("Description de l'erreur"));
}

}  // namespace common
