// The main window's history line actions: the openers of new lines, the line change, the deletion and
// the devalidation of the selected line, the partial totals and the planned act marked as done.
//
// The selected line is the current row of HistoGrid: column 7 holds the number of its source row,
// column 8 its kind (1 act, 2 comment, 3 prescription, 4 payment). A line of AffichageHisto is keyed
// by that number together with its kind, since the four source tables number their rows apart.
//
// A deletion or a devalidation changes rows of several files (the source database, the receipts
// and family files, the patients' balances, the workstation's history table). The questions are
// asked first; then every file concerned is written in one unit of work (one write over all of
// them, committed at once), so that a failure leaves every file as it was. The refusals that depend
// on stored marks are decided inside the unit and told once it is over. When another workstation
// keeps one of the files busy, the user is told in one sentence that nothing was written.
#include "mainwindow/HistoBase.h"

#include "acts/LGREG.h"
#include "acts/LgActe.h"
#include "acts/LgCom.h"

#include "common/Bases.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/Historique.h"
#include "mainwindow/HistoDisplay.h"
#include "common/ModesLignes.h"
#include "common/ErreurBase.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/UnitOfWork.h"
#include "platform/ui/Services.h"

#include <optional>

using namespace platform::ui;
using platform::Currency;
using platform::Variant;
using platform::db::Database;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Recordset;
using platform::db::UnitOfWork;

namespace {

const QString DemandeEntente = QStringLiteral("Demande d'Entente");

// A unit of work that could not be written because another workstation keeps one of its files
// busy: nothing was written, and the user is told so in one sentence.
struct BaseOccupee {
    QString texte;
};

template <class F>
void execute(F&& f) {
    ExecuteSansArret([&] {
        try {
            f();
        } catch (const BaseOccupee& b) {
            setScreenMousePointer(vbDefault);
            services().msgBox(b.texte, vbOKOnly | vbExclamation, QStringLiteral("Attention"));
        }
    });
}

using Sablier = HourglassGuard;

// The files of one line action, written together by valide() or not at all (UnitOfWork).
class Unite {
public:
    explicit Unite(const QStringList& bases) try : u_(bases) {
    } catch (const DbError& e) {
        signale(e);
    }
    Database& base(const QString& chemin) { return u_.base(chemin); }
    void valide() {
        try {
            u_.commit();
        } catch (const DbError& e) {
            signale(e);
        }
    }

private:
    [[noreturn]] static void signale(const DbError& e) {
        if (e.number() == DbError::LockedByOther || e.number() == DbError::Locked) throw BaseOccupee{e.description()};
        throw e;
    }
    UnitOfWork u_;
};

LigneChoisie ligneChoisie(const FlexGrid& grille) {
    LigneChoisie l;
    const int r = grille.row();
    if (grille.rows() <= 1 || r < 1 || r >= grille.rows()) return l;
    const QString type = grille.textMatrix(r, 8).trimmed();
    const auto numero = Variant(grille.textMatrix(r, 7).trimmed()).tryLong();
    if (!numero) return l;
    if (type == QLatin1String("1") || type == QLatin1String("2") || type == QLatin1String("3") ||
        type == QLatin1String("4"))
        l.type = type.toInt();
    else
        return l;
    l.numero = *numero;
    l.libelle = grille.textMatrix(r, 1);
    l.dent = grille.textMatrix(r, 4);
    return l;
}

Params cleHisto(long long numero, int type) {
    return {Variant(QString::number(numero)), Variant(QString::number(type))};
}

void supprimeLigneHisto(Unite& t, long long numero, int type) {
    t.base(BasesPoste::ActesEffectues())
        .execute(QStringLiteral("delete from AffichageHisto where NumLigneHisto = ? and typeligne = ?"),
                 cleHisto(numero, type));
}

const Database::TwinEdit EditionActe{QStringLiteral("Requetetransferrequeteactes1"), QStringLiteral("Actes1"),
                                     QStringLiteral("NumActe"), QStringLiteral("RequeteMAJActe")};

// The request number of a request's history comment: the whole number between the first "(" and the
// next ")"; nothing when there is none.
std::optional<long long> numeroDemande(const QString& texte) {
    const QStringList morceaux = texte.split(QLatin1Char('('));
    if (morceaux.size() < 2) return std::nullopt;
    return Variant(morceaux.at(1).split(QLatin1Char(')')).first().trimmed()).tryLong();
}

// True when the description of a reminder is the one about request `suivante` ("... n°2", not "n°21").
bool estRappelDeDemande(const QString& description, long long suivante) {
    const QString debut = QStringLiteral("Avez-vous créé la demande d'entente n°") + QString::number(suivante);
    if (!description.startsWith(debut)) return false;
    return description.size() == debut.size() || !description.at(debut.size()).isDigit();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void HistoBase::connecteActionsHisto() {
    if (actionsHistoConnectees_) return;
    actionsHistoConnectees_ = true;
    auto branche = [this](Control* c, void (HistoBase::*action)()) {
        QObject::connect(c, &Control::click, this, [this, action] { execute([&] { (this->*action)(); }); });
    };

    branche(Btn_Sup, &HistoBase::DemandeSuppressionLigne);
    branche(Btn_Devalide, &HistoBase::cmdDevaliderClick);
    Btn_Sup->setEnabled(true);
    Btn_Devalide->setEnabled(true);

    // The line windows come with the act, payment, comment, prescription, quote and fee-note areas of
    // the program: until then their openers are wired and their labels disabled.
    branche(Btn_Acte, &HistoBase::CmdActesClick);
    branche(Btn_Commentaire, &HistoBase::cmdCommentairesClick);
    branche(Btn_medic, &HistoBase::AjouteLigneMedicament);
    branche(Btn_Reglement, &HistoBase::AjouteLigneReglement);
    branche(Btn_Ordo, &HistoBase::OuvreOrdonnance);
    branche(Btn_Devis, &HistoBase::cmddevisClick);
    branche(Btn_nOTEhONO, &HistoBase::OuvreNoteHonoraires);
    branche(Btn_Modif, &HistoBase::ModifieLigneHisto);
    for (Control* c : std::initializer_list<Control*>{Btn_medic, Btn_Ordo, Btn_Devis, Btn_nOTEhONO}) c->setEnabled(false);
    // The act, payment and comment lines (new and changed) have their windows.
    for (Control* c : std::initializer_list<Control*>{Btn_Acte, Btn_Commentaire, Btn_Reglement, Btn_Modif})
        c->setEnabled(true);

    QObject::connect(HistoGrid, &Control::dblClick, this, [this] {
        // The double click changes a line in the same window as Btn_Modif, once that window exists.
        if (Btn_Modif->enabled()) execute([this] { ModifieLigneHisto(); });
    });
    QObject::connect(HistoGrid, &Control::keyPress, this,
                     [this](int& keyAscii) { execute([&] { HistoGridKeyPress(keyAscii); }); });
    QObject::connect(HistoGrid, &Control::mouseUp, this, [this](int button, int shift, double x, double y) {
        execute([&] { HistoGridMouseUp(button, shift, x, y); });
    });
}

void HistoBase::QuitteVueActesEnCours() {
    if (cmdActesEncours->caption() == QStringLiteral("En cours")) cmdActesEncoursClick();
}

// The redraw after a line action: the complete history when it is shown, the last lines otherwise.
// The 800x600 window always returns to the last lines.
void HistoBase::redessineApresAction() {
    if (estEcran800()) AfficheHisto();
    else AfficheHistoEnCours();
}

void HistoBase::RafraichitHisto() {
    RemplitAffichageHisto();
    redessineApresAction();
}

void HistoBase::RedessineHisto() { redessineApresAction(); }

// ---------------------------------------------------------------------------------------------
// New lines and the line change (their windows are not delivered yet)

void HistoBase::CmdActesClick() {
    SaisieActeActive = true;
    QuitteVueActesEnCours();
    OuvreNouvelActe();
}

void HistoBase::ChListeDents() { PoseCaptionsDents(false); }
void HistoBase::ChListeDentsLait() { PoseCaptionsDents(true); }

void HistoBase::cmdCommentairesClick() {
    QuitteVueActesEnCours();
    LgCom::OuvreNouveauCommentaire();
}

void HistoBase::AjouteLigneMedicament() {
    QuitteVueActesEnCours();
    // The prescription line window LgMedic comes with the prescriptions.
}

void HistoBase::AjouteLigneReglement() {
    QuitteVueActesEnCours();
    LGREG::OuvreNouveauReglement();
}

void HistoBase::OuvreOrdonnance() {
    QuitteVueActesEnCours();
    // The prescription sheet Lmedic comes with the prescriptions.
}

void HistoBase::cmddevisClick() {
    QuitteVueActesEnCours();
    // The quote number dialog Fnumdev and the quote Fdevis come with the quotes.
}

void HistoBase::OuvreNoteHonoraires() {
    QuitteVueActesEnCours();
    // The period dialog DatNotHo and the fee note NoHono2 come with the fee notes.
}

void HistoBase::ModifieLigneHisto() {
    if (HistoGrid->rows() <= 1) return;
    ModificationLigneEnCours = true;
    try {
        // Each kind of line opens its own window: LgActe, LGREG and LgCom here; LgMedic, Fdevis and
        // FeuilleOrtho come with their own areas of the program.
        const LigneChoisie l = ligneChoisie(*HistoGrid);
        bool vueRendue = true;
        if (l.type == 1) {
            ModifieActeHisto(l.numero, HistoGrid->textMatrix(HistoGrid->row(), 9));
        } else if (l.type == 4) {
            // A family share or a payment that cannot be read back is refused: the view stays.
            vueRendue = LGREG::OuvreReglementModifie(l.numero);
        } else if (l.type == 2 && !l.libelle.contains(DemandeEntente)) {
            // A quote's creation comment opens the quote, which comes with the quotes.
            LgCom::OuvreCommentaireModifie(l.numero);
        }
        if (vueRendue) QuitteVueActesEnCours();
    } catch (...) {
        ModificationLigneEnCours = false;
        throw;
    }
    ModificationLigneEnCours = false;
}

// ---------------------------------------------------------------------------------------------
// Deletion

void HistoBase::DemandeSuppressionLigne() {
    const LigneChoisie ligne = ligneChoisie(*HistoGrid);
    const long long numPatient = NumeroPatientHisto(NumPatientEnCours->text());
    if (services().msgBox(QStringLiteral("Confirmer la suppression ?"), vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    suppression(ligne, numPatient);
    QuitteVueActesEnCours();
}

namespace {

// An act, comment or prescription: its source row (an act only when it is not validated) and its
// history row. Returns false when the deletion was refused (nothing changed, no redraw).
bool supprimeLigneSimple(const LigneChoisie& l) {
    struct Source {
        QString (*base)();
        const char* lecture;
        const char* effacement;
        const char* manquante;
    };
    static const Source sources[] = {
        {Bases::Actes, "select Validé from Actes where NumActe = ?", "delete from Actes where NumActe = ?",
         "Suppression de l'Acte Impossible !"},
        {Bases::Commentaires, "select NumCommentaire from Commentaires where NumCommentaire = ?",
         "delete from Commentaires where NumCommentaire = ?", "Suppression du Commentaire Impossible !"},
        {Bases::Prescriptions, "select NumPrescription from Prescriptions where NumPrescription = ?",
         "delete from Prescriptions where NumPrescription = ?", "Suppression de la Prescription Impossible !"},
    };
    const Source& s = sources[l.type - 1];
    bool existe = false, valide = false;
    {
        Unite t({s.base(), BasesPoste::ActesEffectues()});
        Database& db = t.base(s.base());
        Recordset rs = db.openRecordset(QString::fromUtf8(s.lecture), {Variant(l.numero)});
        if (rs.hasCurrentRow()) {
            existe = true;
            valide = l.type == 1 && rs.field(0).toBool();
        }
        rs.close();
        if (!valide) {
            if (existe) db.execute(QString::fromUtf8(s.effacement), {Variant(l.numero)});
            supprimeLigneHisto(t, l.numero, l.type);
            t.valide();
        }
    }
    if (valide) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas supprimer un Acte validé !"), vbOKOnly | vbCritical,
                          QStringLiteral("Action Impossible"));
        return false;
    }
    if (!existe)
        services().msgBox(QString::fromUtf8(s.manquante), vbOKOnly | vbCritical, QStringLiteral("Erreur Suppression"));
    return true;
}

// The history comment of an orthodontic agreement request: the request goes with its comment and the
// reminder about the next request, when it is still open. The history table is then rebuilt.
void supprimeDemandeEntente(long long numPatient, long long groupe, long long demande, long long commentaire) {
    enum class Etat { Absente, Fermee, Supprimee } etat = Etat::Absente;
    {
        Unite t({Bases::DepOrtho(), Bases::Commentaires(), Bases::Alarmes()});
        Database& ortho = t.base(Bases::DepOrtho());
        Recordset rs = ortho.openRecordset(
            QStringLiteral("select Id, EstModifiable from Feuille where NumPatient = ? and NumGroupe = ? and "
                           "NumDemande = ? order by Id"),
            {Variant(numPatient), Variant(groupe), Variant(demande)});
        if (rs.hasCurrentRow()) {
            if (rs.field(1).toText() != QLatin1String("O")) {
                etat = Etat::Fermee;
            } else {
                const Variant id = rs.field(0);
                ortho.execute(QStringLiteral("delete from Feuille where Id = ?"), {id});
                t.base(Bases::Commentaires())
                    .execute(QStringLiteral("delete from Commentaires where NumCommentaire = ?"), {Variant(commentaire)});
                Database& alarmes = t.base(Bases::Alarmes());
                Recordset rappels = alarmes.openRecordset(
                    QStringLiteral("select IdAlarme, Description from Alarme where NumPatient = ? order by IdAlarme"),
                    {Variant(numPatient)});
                for (; rappels.hasCurrentRow(); rappels.moveNext()) {
                    if (!estRappelDeDemande(rappels.field(1).toText(), demande + 1)) continue;
                    alarmes.execute(QStringLiteral("delete from Alarme where IdAlarme = ?"), {rappels.field(0)});
                    break;
                }
                t.valide();
                etat = Etat::Supprimee;
            }
        }
    }
    if (etat == Etat::Fermee)
        services().msgBox(QStringLiteral("Vous ne pouvez pas effacer cette demande d'entente."), vbOKOnly,
                          QStringLiteral("Message"));
    if (etat == Etat::Supprimee) RemplitAffichageHisto(numPatient);
}

QString texteChamp(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toText().trimmed(); }

// A payment: the whole receipt it was made from (every payment row of the receipt, the family split,
// the receipts-journal row) with the balances of the patients concerned, and its history row.
// Returns false when refused or not confirmed.
bool supprimeReglement(long long numero) {
    // What the questions need, read first.
    std::optional<Variant> recette;     // NumLigneRecette (Null: a payment outside any receipt)
    Variant patient;
    {
        Database regl(Bases::Reglements());
        Recordset rs = regl.openRecordset(
            QStringLiteral("select NumLigneRecette, NumPatient from Règlements where NumReglement = ?"), {Variant(numero)});
        if (rs.hasCurrentRow()) {
            recette = rs.field(0);
            patient = rs.field(1);
        }
    }
    const bool avecRecette = recette && !recette->isNull();
    if (recette && avecRecette) {
        Database lienfamr(Bases::Lienfamr());
        const bool familial =
            !lienfamr.scalar(QStringLiteral("select NumRecet from TabLienFamRg where NumRecet = ?"), {*recette}).isNull();
        lienfamr.close();
        if (familial) {
            Database lienfam(Bases::Lienfam());
            const bool chef =
                !lienfam.scalar(QStringLiteral("select NumLien from TabLienFam where NumLien = ?"), {patient}).isNull();
            lienfam.close();
            if (!chef) {
                services().msgBox(QStringLiteral("Attention ce réglement est un réglement Familial, vous devez supprimez "
                                                 "le Réglement du chef de famille!!!"),
                                  vbOKOnly, QStringLiteral("Message"));
                return false;
            }
            if (services().msgBox(QStringLiteral("Attention vous allez supprimer tous les règlements familiaux "
                                                 "correspondant à ce règlement !"),
                                  vbYesNo, QStringLiteral("ATTENTION")) != vbYes)
                return false;
        }
    }

    enum class Refus { Aucun, Comptabilite, Depot } refus = Refus::Aucun;
    {
        Unite t({Bases::Reglements(), Bases::Lienfamr(), Bases::Recette(), Bases::Patient(), BasesPoste::ActesEffectues()});
        if (avecRecette) {
            Recordset rec = t.base(Bases::Recette())
                                .openRecordset(QStringLiteral("select rcodeedite, Bordereau from TabRecet where RNordre = ?"),
                                               {*recette});
            if (rec.hasCurrentRow()) {
                if (texteChamp(rec.field(0)) == QLatin1String("*")) refus = Refus::Comptabilite;
                else if (texteChamp(rec.field(1)) == QLatin1String("B")) refus = Refus::Depot;
            }
        }
        if (refus == Refus::Aucun) {
            if (recette) {
                Database& regl = t.base(Bases::Reglements());
                if (avecRecette)
                    t.base(Bases::Lienfamr())
                        .execute(QStringLiteral("delete from TabLienFamRg where NumRecet = ?"), {*recette});
                // The payment rows of the receipt (a payment outside any receipt goes alone).
                Recordset lignes = avecRecette
                    ? regl.openRecordset(QStringLiteral("select NumReglement, NumPatient, MontantEuros from Règlements "
                                                        "where NumLigneRecette = ?"), {*recette})
                    : regl.openRecordset(QStringLiteral("select NumReglement, NumPatient, MontantEuros from Règlements "
                                                        "where NumReglement = ?"), {Variant(numero)});
                Database& patients = t.base(Bases::Patient());
                for (; lignes.hasCurrentRow(); lignes.moveNext()) {
                    Recordset pat = patients.openRecordset(
                        QStringLiteral("select MontantHis from TabPat where Cptid = ?"), {lignes.field(1)});
                    if (pat.hasCurrentRow()) {
                        const Currency avant = pat.field(0).tryCurrency().value_or(Currency());
                        const Currency montant = LitMontant(lignes.field(2).toText()).value_or(Currency());
                        pat.edit();
                        pat.setField(0, FormateSolde(avant - montant));
                        pat.update();
                    }
                    regl.execute(QStringLiteral("delete from Règlements where NumReglement = ?"), {lignes.field(0)});
                }
                if (avecRecette)
                    t.base(Bases::Recette())
                        .execute(QStringLiteral("delete from TabRecet where RNordre = ?"), {*recette});
            }
            supprimeLigneHisto(t, numero, 4);
            t.valide();
        }
    }
    if (refus == Refus::Comptabilite) {
        services().msgBox(QStringLiteral("Vous ne pouvez pas supprimer un règlement qui a été transféré en comptabilité !!!"),
                          vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return false;
    }
    if (refus == Refus::Depot) {
        services().msgBox(
            QStringLiteral("Vous ne pouvez pas supprimer un règlement qui a été transféré en tant que Dépot de chèque !!!"),
            vbOKOnly | vbCritical, QStringLiteral("Action Impossible"));
        return false;
    }
    return true;
}

}  // namespace

void HistoBase::suppression(const LigneChoisie& l, long long numPatient) {
    Sablier sablier;
    bool redessine = true;
    switch (l.type) {
    case 2:
        if (l.libelle.contains(DemandeEntente)) {
            const auto demande = numeroDemande(l.libelle);
            const auto groupe = Variant(l.dent.trimmed()).tryLong();
            if (demande && groupe) {
                supprimeDemandeEntente(numPatient, *groupe, *demande, l.numero);
                break;
            }
            // A comment that names no request is deleted as any other comment.
        }
        [[fallthrough]];
    case 1:
    case 3:
        redessine = supprimeLigneSimple(l);
        break;
    case 4:
        redessine = supprimeReglement(l.numero);
        break;
    default:
        break;
    }
    if (redessine) redessineApresAction();
}

// ---------------------------------------------------------------------------------------------
// Devalidation

void HistoBase::cmdDevaliderClick() {
    const LigneChoisie l = ligneChoisie(*HistoGrid);
    if (services().msgBox(QStringLiteral("Confirmer l'opération ?"), vbYesNo, QStringLiteral("Attention")) != vbYes)
        return;
    Sablier sablier;
    if (l.type == 1) {
        {
            Unite t({Bases::Actes(), BasesPoste::ActesEffectues()});
            // An act that no longer exists changes nothing in Actes (the twin's older copy is not written back).
            t.base(Bases::Actes()).editThroughTwin(l.numero, EditionActe, [](Recordset& rs) {
                rs.setField(QStringLiteral("Validé"), false);
                rs.setField(QStringLiteral("retienlettress"), QString());
            });
            t.base(BasesPoste::ActesEffectues())
                .execute(QStringLiteral("update AffichageHisto set Validé = ?, retienlettress = ? where NumLigneHisto = ? "
                                        "and typeligne = ?"),
                         {Variant(false), Variant(QString()), Variant(QString::number(l.numero)), Variant(QStringLiteral("1"))});
            t.valide();
        }
        redessineApresAction();
    }
    QuitteVueActesEnCours();
}

// ---------------------------------------------------------------------------------------------
// Grid actions

void HistoBase::HistoGridKeyPress(int keyAscii) {
    if (TypeCabinetEnCours == QLatin1String("2") || TypeCabinetEnCours == QLatin1String("3") || keyAscii != 13) return;
    const FlexGrid& g = *HistoGrid;
    Currency actes, reglements, soins, protheses, odf;
    for (int r = g.row(); r >= 1 && r < g.rows(); ++r) {
        const QString type = g.textMatrix(r, 8).trimmed();
        // An amount that is no number counts nothing.
        const Currency montant = LitMontant(g.textMatrix(r, 6)).value_or(Currency());
        if (type == QLatin1String("1")) {
            const QString code = g.textMatrix(r, 2).toUpper();
            if (code == QLatin1String("SPR")) protheses += montant;
            else if (code == QLatin1String("TO")) odf += montant;
            else soins += montant;
            actes += montant;
        } else if (type == QLatin1String("4")) {
            reglements += montant;
        }
    }
    txtTotActes->setText(FormateTotal(actes));
    txtTotReglements->setText(FormateTotal(reglements));
    txtSolde->setText(FormateTotal(reglements - actes));
    Tsoins->setCaption(FormateTotal(soins));
    Tprotheses->setCaption(FormateTotal(protheses));
    Todf->setCaption(FormateTotal(odf));
    Tautres->setCaption(FormateTotal(Currency()));
}

void HistoBase::HistoGridMouseUp(int button, int /*shift*/, double /*x*/, double /*y*/) {
    if (button != vbRightButton) return;
    Sablier sablier;
    const LigneChoisie l = ligneChoisie(*HistoGrid);
    if (l.type != 1) return;
    // The 800x600 window keeps the act's date.
    const bool dateDuJour = !estEcran800();
    const QString aujourdhui = DateVersInversee(services().now().date().toString(QStringLiteral("dd/MM/yyyy")));
    {
        Unite t({Bases::Actes(), BasesPoste::ActesEffectues()});
        t.base(Bases::Actes()).editThroughTwin(l.numero, EditionActe, [&](Recordset& rs) {
            rs.setField(QStringLiteral("AFaire"), false);
            if (dateDuJour) rs.setField(QStringLiteral("DateActe"), aujourdhui);
        });
        Database& histo = t.base(BasesPoste::ActesEffectues());
        if (dateDuJour)
            histo.execute(QStringLiteral("update AffichageHisto set AFaire = ?, DateActe = ? where NumLigneHisto = ? and "
                                         "typeligne = ?"),
                          {Variant(false), Variant(aujourdhui), Variant(QString::number(l.numero)),
                           Variant(QStringLiteral("1"))});
        else
            histo.execute(QStringLiteral("update AffichageHisto set AFaire = ? where NumLigneHisto = ? and typeligne = ?"),
                          {Variant(false), Variant(QString::number(l.numero)), Variant(QStringLiteral("1"))});
        t.valide();
    }
    AfficheHistoEnCours();
}
