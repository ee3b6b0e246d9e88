#include "schema/DeliveredOrthoLettres.h"

#include "platform/word/DocxBuilder.h"

#include <vector>

namespace schema {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::DocxRun;
using platform::word::ParagraphAlign;

namespace {

DocxParagraphStyle texteOrtho() {
    DocxParagraphStyle s;
    s.spaceAfter = 200;
    return s;
}

void signatureOrtho(DocxBuilder& b) {
    DocxParagraphStyle signature;
    signature.align = ParagraphAlign::Right;
    signature.spaceAfter = 1400;
    b.paragraph(QStringLiteral("Le praticien,"), signature);
}

struct CorpsOrtho {
    const char* nom;
    const char* objet;
    std::vector<const char*> paragraphes;
};

const std::vector<CorpsOrtho>& corpsOrtho() {
    static const std::vector<CorpsOrtho> corps{
        {"ConsentementEnfant", "Consentement au traitement orthodontique de votre enfant",
         {"Madame, Monsieur,",
          "Vous trouverez ci-joint le plan de traitement orthodontique proposé pour votre enfant, dont le nom figure "
          "ci-dessus.",
          "Je vous remercie de bien vouloir nous retourner ce courrier daté et signé, précédé de la mention « lu et "
          "approuvé », afin que le traitement puisse commencer.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"ConsentementAdulte", "Consentement au traitement orthodontique",
         {"Madame, Monsieur,",
          "Vous trouverez ci-joint le plan de traitement orthodontique qui vous est proposé.",
          "Je vous remercie de bien vouloir nous retourner ce courrier daté et signé, précédé de la mention « lu et "
          "approuvé », afin que le traitement puisse commencer.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RenouvEnfant", "Renouvellement de la demande d'entente préalable",
         {"Madame, Monsieur,",
          "Le traitement orthodontique de votre enfant se poursuit : une nouvelle demande d'entente préalable doit "
          "être adressée à votre caisse d'assurance maladie pour le semestre à venir.",
          "Je vous remercie de nous faire parvenir l'accord de votre caisse dès réception.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RenouvAdulte", "Renouvellement de la demande d'entente préalable",
         {"Madame, Monsieur,",
          "Votre traitement orthodontique se poursuit : une nouvelle demande d'entente préalable doit être adressée "
          "à votre caisse d'assurance maladie pour le semestre à venir.",
          "Je vous remercie de nous faire parvenir l'accord de votre caisse dès réception.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RecontactEnfant", "Rendez-vous de contrôle",
         {"Madame, Monsieur,",
          "Le moment est venu de revoir votre enfant pour un contrôle orthodontique.",
          "Je vous remercie de bien vouloir prendre rendez-vous au cabinet.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"RecontactAdulte", "Rendez-vous de contrôle",
         {"Madame, Monsieur,",
          "Le moment est venu de vous revoir pour un contrôle orthodontique.",
          "Je vous remercie de bien vouloir prendre rendez-vous au cabinet.",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"HonoraireEnfant", "Honoraires du traitement orthodontique",
         {"Madame, Monsieur,",
          "Je vous prie de trouver ci-dessous le montant des honoraires du semestre n°      du traitement "
          "orthodontique de votre enfant : ",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"HonoraireAdulte", "Honoraires du traitement orthodontique",
         {"Madame, Monsieur,",
          "Je vous prie de trouver ci-dessous le montant des honoraires du semestre n°      de votre traitement "
          "orthodontique : ",
          "Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées."}},
        {"Remerciement1", "Votre patient",
         {"Cher Confrère,",
          "Je vous remercie de m'avoir adressé votre patient, dont le nom figure ci-dessus. Vous trouverez en tête de "
          "ce courrier le diagnostic orthodontique que j'ai posé.",
          "Je ne manquerai pas de vous tenir informé de l'évolution du traitement.",
          "Bien confraternellement."}},
        {"Remerciement2", "Votre patient",
         {"Cher Confrère,",
          "Je vous remercie de votre confiance. Votre patient, dont le nom figure ci-dessus, a commencé son traitement "
          "orthodontique ; le diagnostic figure en tête de ce courrier.",
          "Bien confraternellement."}},
        {"ExcuseAbsence", "Attestation de présence",
         {"Je soussigné, praticien, certifie que le patient dont le nom figure ci-dessus a été reçu au cabinet le "
          "          pour des soins orthodontiques.",
          "Attestation remise en main propre pour servir et valoir ce que de droit."}},
    };
    return corps;
}

bool writeOrthoBody(const CorpsOrtho& c, const QString& windowsPath, QString* error) {
    DocxBuilder b;
    b.paragraph({{QString(), QStringLiteral("Entete")}});
    DocxParagraphStyle objet = texteOrtho();
    objet.bold = true;
    b.paragraph(QStringLiteral("Objet : ") + QString::fromUtf8(c.objet), objet);
    for (const char* p : c.paragraphes) b.paragraph(QString::fromUtf8(p), texteOrtho());
    signatureOrtho(b);
    return b.save(windowsPath, error);
}

// A paragraph of texts and bookmarks, in order.
void paragrapheSignets(DocxBuilder& b, const std::vector<DocxRun>& runs) { b.paragraph(runs, texteOrtho()); }

DocxRun t(const char* texte) { return {QString::fromUtf8(texte), QString()}; }
DocxRun s(const char* signet, const char* place = "") {
    return {QString::fromUtf8(place), QString::fromUtf8(signet), true};
}

bool writeQuoteLetter(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    DocxParagraphStyle titre;
    titre.fontSize = 16;
    titre.bold = true;
    titre.align = ParagraphAlign::Center;
    titre.spaceAfter = 240;
    b.paragraph(QStringLiteral("DEVIS DE TRAITEMENT ORTHODONTIQUE"), titre);
    paragrapheSignets(b, {t("Patient : "), s("NomPatient"), t(" "), s("PrénomPatient")});
    b.paragraph(QStringLiteral("Traitement proposé : "), texteOrtho());
    b.paragraph(QStringLiteral("Durée prévue : "), texteOrtho());
    b.paragraph(QStringLiteral("Honoraires par semestre : "), texteOrtho());
    b.paragraph(QStringLiteral("Part prise en charge par l'assurance maladie : "), texteOrtho());
    b.paragraph(QStringLiteral("Date et signature du patient ou de son représentant légal :"), texteOrtho());
    return b.save(windowsPath, error);
}

bool writeObligationsAdult(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    paragrapheSignets(b, {t("Le Docteur "), s("NomPrat"), t(" rappelle à "), s("TitrePat"), t(" "), s("NomPat"),
                          t(" les obligations du traitement orthodontique :")});
    for (const char* p : {"- porter les appareils comme il a été prescrit ;", "- se présenter aux rendez-vous fixés ;",
                          "- maintenir une hygiène bucco-dentaire rigoureuse ;",
                          "- signaler sans délai tout appareil décollé ou cassé."})
        b.paragraph(QString::fromUtf8(p), texteOrtho());
    b.paragraph(QStringLiteral("Lu et approuvé, le                    Signature :"), texteOrtho());
    return b.save(windowsPath, error);
}

bool writeObligationsChild(const QString& windowsPath, QString* error) {
    DocxBuilder b;
    paragrapheSignets(b, {t("Le Docteur "), s("NomPrat"), t(" rappelle à "), s("TitreParent"), t(" "),
                          s("NomParent"), t(" les obligations du traitement orthodontique de "), s("TitrePat"), t(" "),
                          s("PrenomPat"), t(" "), s("NomPat"), t(" :")});
    for (const char* p : {"- porter les appareils comme il a été prescrit ;", "- se présenter aux rendez-vous fixés ;",
                          "- maintenir une hygiène bucco-dentaire rigoureuse ;",
                          "- signaler sans délai tout appareil décollé ou cassé."})
        b.paragraph(QString::fromUtf8(p), texteOrtho());
    paragrapheSignets(b, {s("TitreParent2"), t(" "), s("NomParent2"), t(" s'engage à les faire respecter. Le Docteur "),
                          s("NomPrat2"), t(" reste à votre disposition.")});
    b.paragraph(QStringLiteral("Lu et approuvé, le                    Signature :"), texteOrtho());
    return b.save(windowsPath, error);
}

}  // namespace

void writeOrthoDocuments(const QString& programFolder, const OrthoDocumentWriter& write) {
    for (const CorpsOrtho& c : corpsOrtho())
        write(programFolder + QStringLiteral("\\Documents\\") + QString::fromUtf8(c.nom) + QStringLiteral(".doc"),
              [&c](const QString& p, QString* e) { return writeOrthoBody(c, p, e); });
    write(programFolder + QStringLiteral("\\Fichiers\\DevisOrtho.doc"), &writeQuoteLetter);
    write(programFolder + QStringLiteral("\\Fichiers\\ObligationsAdulte.doc"), &writeObligationsAdult);
    write(programFolder + QStringLiteral("\\Fichiers\\ObligationsEnfant.doc"), &writeObligationsChild);
}

}  // namespace schema
