#include "claims/feuilles/FentN.h"

#include "claims/feuilles/FeuilleSoins.h"
#include "claims/feuilles/ImpressionEntente.h"
#include "claims/feuilles/ImpressionPosition.h"
#include "common/FenetrePrincipale.h"
#include "common/textes/Texte.h"

using namespace platform::ui;

namespace claims {

using common::FenetrePrincipale;

FentN::FentN() : Form(QStringLiteral("FentN"), QStringLiteral("Demande d'entente préalable"), 11400, 7800) {
    build({{lblNomPren, "lblNomPren", QStringLiteral("Nom et Prénom :"), 120, 150, 1500, 255},
           {nompren, "nompren", QString(), 1680, 120, 4200, 285},
           {lblDateNais, "lblDateNais", QStringLiteral("Né(e) le :"), 6000, 150, 900, 255},
           {DateNais, "DateNais", QString(), 6960, 120, 1300, 285},
           {lblNumImmat, "lblNumImmat", QStringLiteral("N° d'immatriculation :"), 120, 510, 1800, 255},
           {NumImmat, "NumImmat", QString(), 1980, 480, 2400, 285},
           {lblDateProp, "lblDateProp", QStringLiteral("Date de la proposition :"), 4560, 510, 2000, 255},
           {DateProp, "DateProp", QString(), 6600, 480, 1300, 285},
           {Section1, "Section1", QStringLiteral("1 - PROTHESE(S) DENTAIRE(S)"), 120, 900, 3600, 315},
           {Section2, "Section2", QStringLiteral("2 - AUTRE(S) ACTE(S)"), 3840, 900, 3000, 315},
           {Section3, "Section3", QStringLiteral("3 - ASSIMILATION(S)"), 6960, 900, 3000, 315},
           {NbrDemande, "NbrDemande", QString(), 10080, 915, 400, 285},
           {XR, "XR", QStringLiteral("R."), 120, 1320, 800, 255},
           {XHr, "XHr", QStringLiteral("H.R."), 960, 1320, 900, 255},
           {XAtmp, "XAtmp", QStringLiteral("A.T./M.P."), 2040, 1320, 1300, 255},
           {XAld, "XAld", QStringLiteral("A.L.D."), 3420, 1320, 1000, 255},
           {XOui, "XOui", QStringLiteral("OUI"), 4560, 1320, 800, 255},
           {XNon, "XNon", QStringLiteral("NON"), 5400, 1320, 800, 255},
           {lblCotTotal, "lblCotTotal", QStringLiteral("Cotation :"), 6360, 1335, 900, 255},
           {CotTotal, "CotTotal", QString(), 7320, 1305, 2400, 285},
           {FormulePth, "FormulePth", 0, QString(), 120, 1740, 1800, 255},
           {FormulePth, "FormulePth", 1, QString(), 2040, 1740, 1800, 255},
           {FormulePth, "FormulePth", 2, QString(), 120, 2040, 1800, 255},
           {FormulePth, "FormulePth", 3, QString(), 2040, 2040, 1800, 255},
           {ArcadeComp, "ArcadeComp", QStringLiteral("Arcade(s) Complète(s)"), 4080, 1740, 2400, 255},
           {X1, "X1", QStringLiteral("PROTHESE ADJOINTE HAUT"), 120, 2400, 3000, 255},
           {Dent1, "Dent1", QString(), 3240, 2385, 3000, 285},
           {Coeff1, "Coeff1", QString(), 6360, 2385, 900, 285},
           {X2, "X2", QStringLiteral("PROTHESE ADJOINTE BAS"), 120, 2730, 3000, 255},
           {Dent2, "Dent2", QString(), 3240, 2715, 3000, 285},
           {Coeff2, "Coeff2", QString(), 6360, 2715, 900, 285},
           {XHaut, "XHaut", QStringLiteral("Haut"), 120, 3060, 900, 255},
           {XBas, "XBas", QStringLiteral("Bas"), 1080, 3060, 900, 255},
           {Coeff3, "Coeff3", QString(), 6360, 3045, 900, 285},
           {X4, "X4", QStringLiteral("SUPPLEMENT CP ou DM"), 120, 3390, 3000, 255},
           {Dent4, "Dent4", QString(), 3240, 3375, 3000, 285},
           {Coeff4, "Coeff4", QString(), 6360, 3375, 900, 285},
           {X5, "X5", QStringLiteral("COURONNE(S)"), 120, 3720, 3000, 255},
           {Dent5, "Dent5", QString(), 3240, 3705, 3000, 285},
           {Coeff5, "Coeff5", QString(), 6360, 3705, 900, 285},
           {X6, "X6", QStringLiteral("DENT(S) à TENON"), 120, 4050, 3000, 255},
           {Dent6, "Dent6", QString(), 3240, 4035, 3000, 285},
           {Coeff6, "Coeff6", QString(), 6360, 4035, 900, 285},
           {Motif1, "Motif1", 0, QString(), 120, 4440, 7140, 285},
           {Motif1, "Motif1", 1, QString(), 120, 4755, 7140, 285},
           {Nature, "Nature", QString(), 120, 5220, 2300, 285},
           {Siege, "Siege", QString(), 2520, 5220, 2300, 285},
           {Coeff7, "Coeff7", QString(), 4920, 5220, 900, 285},
           {Motif2, "Motif2", 0, QString(), 120, 5580, 7140, 285},
           {Motif2, "Motif2", 1, QString(), 120, 5895, 7140, 285},
           {observation, "observation", QString(), 120, 6300, 7140, 800},
           {ListTexteComm, "ListTexteComm", QString(), 7440, 6300, 2400, 315},
           {cmdImprimer, "cmdImprimer", QStringLiteral("Imprime"), 9840, 1800, 1400, 495},
           {cmdImpRecto, "cmdImpRecto", QStringLiteral("Imp Recto"), 9840, 2400, 1400, 495},
           {cmdAnnuler, "cmdAnnuler", QStringLiteral("Annuler"), 9840, 7080, 1400, 495}});
    DateProp->setMask(QStringLiteral("##/##/####"));
    observation->setMultiLine(true);
    for (int i = 0; i < 4; ++i) FormulePth(i)->setFontName(QStringLiteral("Symbol"));
    // The back page comes with the prior-agreement forms.
    cmdImpRecto->setEnabled(false);
    cmdImpRecto->setVisible(false);
    cmdAnnuler->setCancel(true);
    connect(cmdAnnuler, &Control::click, this, &FentN::cmdAnnuler_Click);
    connect(cmdImprimer, &Control::click, this, &FentN::cmdImprimer_Click);
    connect(NbrDemande, &TextBox::change, this, [this] {
        CotTotal->setText(NbrDemande->text() == QLatin1String("3") ? QStringLiteral("D") : QStringLiteral("SPR"));
    });
    auto section = [this](const QString& n) { NbrDemande->setText(n); };
    connect(Section1, &Control::click, this, [section] { section(QStringLiteral("1")); });
    connect(Section2, &Control::click, this, [section] { section(QStringLiteral("2")); });
    connect(Section3, &Control::click, this, [section] { section(QStringLiteral("3")); });
    NbrDemande->setVisible(false);
    connect(CotTotal, &Control::lostFocus, this, [this] {
        if (FenetrePrincipale) EcritDerniereLettreCle(common::CodePratEnCours(), CotTotal->text());
    });
}

std::vector<Control*> FentN::champsBrouillon() const {
    return {NbrDemande,
            XR,
            XHr,
            XAtmp,
            XAld,
            CotTotal,
            XOui,
            XNon,
            FormulePth(0),
            FormulePth(1),
            FormulePth(2),
            FormulePth(3),
            ArcadeComp,
            X1,
            Dent1,
            Coeff1,
            X2,
            Dent2,
            Coeff2,
            XHaut,
            XBas,
            Coeff3,
            X4,
            Dent4,
            Coeff4,
            X5,
            Dent5,
            Coeff5,
            X6,
            Dent6,
            Coeff6,
            Motif1(0),
            Motif1(1),
            Nature,
            Siege,
            Coeff7,
            Motif2(0),
            Motif2(1),
            observation};
}

QStringList FentN::valeursBrouillon() const {
    QStringList v;
    for (Control* c : champsBrouillon()) {
        if (auto* b = qobject_cast<CheckBox*>(c))
            v << QString::number(b->value());
        else
            v << c->captionText();
    }
    return v;
}

void FentN::restaureBrouillon(const QStringList& valeurs) {
    const auto champs = champsBrouillon();
    for (std::size_t i = 0; i < champs.size() && i < std::size_t(valeurs.size()); ++i) {
        if (auto* b = qobject_cast<CheckBox*>(champs[i]))
            b->setValue(valeurs.at(int(i)).toInt());
        else
            champs[i]->setCaptionText(valeurs.at(int(i)));
    }
}

void FentN::cmdAnnuler_Click() {
    if (!EntenteImprimee) {
        BrouillonEntente = valeursBrouillon();
        BrouillonEntentePresent = true;
    }
    unload();
}

void FentN::cmdImprimer_Click() {
    EntenteImprimee = true;
    LitNombreCopies();
    // One print job per copy; a form that cannot be printed (off the page, printer failure) has said
    // why once and stops the copies.
    while (EtatImpression.NombreCopies > 0) {
        if (!ImprimeEntentePrealable(DemandeAImprimer())) {
            EtatImpression.NombreCopies = 0;
            break;
        }
        --EtatImpression.NombreCopies;
    }
}

EntentePrealableImprimee FentN::DemandeAImprimer() const {
    EntentePrealableImprimee d;
    d.praticien = common::CodePratEnCours();
    auto coche = [](const CheckBox* b) { return b->value() == 1; };
    d.NbrDemande = NbrDemande->text();
    d.CotTotal = CotTotal->text();
    // The untouched mask holds no date.
    if (!common::trimSpaces(DateProp->clipText()).isEmpty()) d.DateProp = DateProp->text();
    d.nompren = nompren->text();
    d.DateNais = DateNais->text();
    d.NumImmat = NumImmat->text();
    d.XR = coche(XR);
    d.XHr = coche(XHr);
    d.XAtmp = coche(XAtmp);
    d.XAld = coche(XAld);
    d.XOui = coche(XOui);
    d.XNon = coche(XNon);
    d.ArcadeComp = coche(ArcadeComp);
    for (int i = 0; i < 4; ++i) d.FormulePth[std::size_t(i)] = FormulePth(i)->caption();
    d.X1 = coche(X1);
    d.X2 = coche(X2);
    d.XHaut = coche(XHaut);
    d.XBas = coche(XBas);
    d.X4 = coche(X4);
    d.X5 = coche(X5);
    d.X6 = coche(X6);
    d.Dent1 = Dent1->text();
    d.Coeff1 = Coeff1->text();
    d.Dent2 = Dent2->text();
    d.Coeff2 = Coeff2->text();
    d.Coeff3 = Coeff3->text();
    d.Dent4 = Dent4->text();
    d.Coeff4 = Coeff4->text();
    d.Dent5 = Dent5->text();
    d.Coeff5 = Coeff5->text();
    d.Dent6 = Dent6->text();
    d.Coeff6 = Coeff6->text();
    for (int i = 0; i < 2; ++i) {
        d.Motif1[std::size_t(i)] = Motif1(i)->text();
        d.Motif2[std::size_t(i)] = Motif2(i)->text();
    }
    d.Nature = Nature->text();
    d.Siege = Siege->text();
    d.Coeff7 = Coeff7->text();
    d.observation = observation->text();
    return d;
}

}  // namespace claims
