#include "acts/EcritSoin.h"

#include "acts/Catalogue.h"
#include "acts/GestActes.h"
#include "acts/ReglesActes.h"
#include "common/ErreurBase.h"
#include "common/FenetrePrincipale.h"
#include "common/Montants.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Services.h"

using namespace platform::ui;

const QStringList& NomsFamillesActes() {
    static const QStringList noms{QStringLiteral("Radios"),
                                  QStringLiteral("Extractions"),
                                  QStringLiteral("Pulpectomies"),
                                  QStringLiteral("Cavités 1 Face"),
                                  QStringLiteral("Cavités 2 Faces"),
                                  QStringLiteral("Cavités 3 Faces"),
                                  QStringLiteral("Tenons"),
                                  QStringLiteral("Richmonds"),
                                  QStringLiteral("Coiffes"),
                                  QStringLiteral("Bridges"),
                                  QStringLiteral("Prothèses Partielles"),
                                  QStringLiteral("Prothèses Totales Haut"),
                                  QStringLiteral("Prothèses Totales Bas"),
                                  QStringLiteral("Réparations"),
                                  QStringLiteral("Divers Prothèses"),
                                  QStringLiteral("Divers Soins"),
                                  QStringLiteral("Divers Autres"),
                                  QStringLiteral("Divers Orthodontie"),
                                  QStringLiteral("Libre"),
                                  QStringLiteral("Assimilation")};
    return noms;
}

EcritSoin::EcritSoin() : Form(QStringLiteral("EcritSoin"), QStringLiteral("Ecriture"), 7200, 5040) {
    build({{Label1, "Label1", QStringLiteral("Code"), 120, 180, 1800, 285},
           {Code, "Code", QString(), 2040, 120, 2000, 315},
           {Label2, "Label2", QStringLiteral("Libellé"), 120, 600, 1800, 285},
           {Libelle, "Libelle", QString(), 2040, 540, 4920, 315},
           {Label3, "Label3", QStringLiteral("Libellé complet"), 120, 1020, 1800, 285},
           {Lib_Complet, "Lib_Complet", QString(), 2040, 960, 4920, 315},
           {Label4, "Label4", QStringLiteral("Code Sécu"), 120, 1440, 1800, 285},
           {SS, "SS", QString(), 2040, 1380, 1000, 315},
           {Label5, "Label5", QStringLiteral("Quantité"), 3300, 1440, 1000, 285},
           {QTE, "QTE", QString(), 4320, 1380, 1000, 315},
           {Label6, "Label6", QStringLiteral("Montant (€)"), 120, 1860, 1800, 285},
           {TxtMontantEuro, "TxtMontantEuro", QString(), 2040, 1800, 1200, 315},
           {Label7, "Label7", QStringLiteral("Francs"), 3300, 1860, 1000, 285},
           {Mt, "Mt", QString(), 4320, 1800, 1200, 315},
           {Label8, "Label8", QStringLiteral("Famille"), 120, 2280, 1800, 285},
           {CodeType, "CodeType", QString(), 2040, 2220, 3000, 315},
           {Label9, "Label9", QStringLiteral("Matière"), 120, 2700, 1800, 285},
           {ListeTeinte, "ListeTeinte", QString(), 2040, 2640, 2000, 315},
           {couleur, "couleur", QString(), 4200, 2640, 500, 315},
           {TOUS, "TOUS", QString(), 2040, 3180, 255, 255},
           {Label11, "Label11", QStringLiteral("Appliquer à tous les praticiens"), 2400, 3180, 3600, 285},
           {txtActeModifie, "txtActeModifié", QString(), 0, 0, 100, 100},
           {cmdValider, "cmdValider", QStringLiteral("Valider"), 1800, 4200, 1500, 420},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 3900, 4200, 1500, 420}});
    txtActeModifie->setVisible(false);
    couleur->setLocked(true);
    Mt->setLocked(true);
    CodeType->setStyle(2);
    ListeTeinte->setStyle(2);
    for (const QString& f : NomsFamillesActes()) CodeType->addItem(f);
    for (const QString& m : EntreesMatieres()) ListeTeinte->addItem(m);
    CodeType->setListIndex(0);
    cmdAnnuler->setCancel(true);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(cmdValider, &Control::click, this, [this] { ExecuteSansArret([&] { cmdValider_Click(); }); });
    connect(cmdAnnuler, &Control::click, this, [this] { ExecuteSansArret([&] { cmdAnnuler_Click(); }); });
    connect(ListeTeinte, &Control::click, this, [this] {
        const int i = ListeTeinte->listIndex();
        if (i >= 0 && i < CodesMatieres().size()) couleur->setText(CodesMatieres().at(i));
    });
    connect(TxtMontantEuro, &TextBox::change, this, [this] {
        const QString t = TxtMontantEuro->text();
        if (t.trimmed().isEmpty())
            Mt->setText(QString());
        else if (EstNombre(t))
            Mt->setText(EurosVersFrancs(platform::Variant(t)).toText());
    });
}

void EcritSoin::remplit(const LigneCatalogue& l) {
    Code->setText(l.code);
    Libelle->setText(l.Libelle);
    Lib_Complet->setText(l.complet2);
    SS->setText(l.codess);
    QTE->setText(l.quantite);
    const QString montant = l.Montant.isNull() ? QString() : l.Montant.toText();
    TxtMontantEuro->setText(montant);
    Mt->setText(montant.isEmpty() ? QString() : EurosVersFrancs(platform::Variant(montant)).toText());
    const int famille = platform::Variant(l.famindex.trimmed()).tryLong().value_or(-1);
    if (famille >= 0 && famille < CodeType->listCount()) CodeType->setListIndex(famille);
    couleur->setText(l.Matiere);
    if (const auto i = IndexMatiere(l.Matiere))
        ListeTeinte->setListIndex(*i);
    else if (l.Matiere.trimmed().isEmpty())
        ListeTeinte->setListIndex(0);
    txtActeModifie->setText(l.code);
}

void EcritSoin::cmdValider_Click() {
    FicheCatalogue f;
    f.code = Code->text();
    f.Libelle = Libelle->text();
    f.complet2 = Lib_Complet->text();
    f.codess = SS->text();
    f.quantite = QTE->text();
    f.Montant = TxtMontantEuro->text();
    f.famindex = qMax(0, CodeType->listIndex());
    f.Matiere = couleur->text();
    const QString prat = FenetrePrincipale ? FenetrePrincipale->codePratEnCours() : QString();
    const bool ajout = AjoutCodeActe == 1;
    const EcritureCatalogue r =
        EnregistreCodeCatalogue(prat, f, ajout && TOUS->value() == 1, ajout ? QString() : txtActeModifie->text());
    switch (r) {
        case EcritureCatalogue::Enregistree: RetourGestActes(); return;
        case EcritureCatalogue::CodeVide:
            services().msgBox(QStringLiteral("Vous devez saisir un Code !"), vbCritical, QStringLiteral("Erreur"));
            Code->setFocus();
            return;
        case EcritureCatalogue::CodeExistant:
            services().msgBox(QStringLiteral("Action impossible, car un Acte portant le même Code existe déjà !"),
                              vbCritical, QStringLiteral("Action Impossible"));
            Code->setFocus();
            return;
        case EcritureCatalogue::CodeTropLong:
            services().msgBox(QStringLiteral("Le code ne peut dépasser %1 caractères !").arg(kLongueurCodeCatalogue),
                              vbExclamation, QStringLiteral("Erreur"));
            Code->setFocus();
            return;
        case EcritureCatalogue::LibelleTropLong:
            services().msgBox(
                QStringLiteral("Le libellé ne peut dépasser %1 caractères !").arg(kLongueurLibelleCatalogue),
                vbExclamation, QStringLiteral("Erreur"));
            Libelle->setFocus();
            return;
    }
}

void EcritSoin::cmdAnnuler_Click() { RetourGestActes(); }

void EcritSoin::RetourGestActes() {
    unload();
    GestActes* g = forms().loaded<GestActes>();
    if (!g) return;
    if (!g->ChoixActe1->text().isEmpty()) g->ChoixActe->setText(g->ChoixActe1->text());
    g->Recharge();
    const int rang = platform::Variant(g->grillesel->text().trimmed()).tryLong().value_or(1);
    if (rang >= 1 && rang < g->gridActes->rows()) {
        g->gridActes->setTopRow(rang);
        g->gridActes->setRow(rang);
    }
}
