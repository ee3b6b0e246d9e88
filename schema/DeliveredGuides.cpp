/*
 * Holds the text of two French user guides as constant data and turns each into two forms: a
 * word-processor document and a part of one HTML help page. Both forms walk the same chapters in
 * the same order, so a change to the text reaches both the next time they are written. Chapters
 * are numbered as they are walked, and those numbers also make the links from the page's contents
 * to its chapters. The document path ends in DocxBuilder's save. The page is built whole in memory
 * and then written through a QSaveFile.
 */
#include "schema/DeliveredGuides.h"

#include "platform/fs/Paths.h"
#include "platform/word/DocxBuilder.h"

#include <QFile>
#include <QSaveFile>
#include <QDir>
#include <QFileInfo>
#include <vector>

namespace schema {

using platform::word::DocxBuilder;
using platform::word::DocxParagraphStyle;
using platform::word::ParagraphAlign;

namespace {

// A chapter of a guide: its title and its paragraphs; a paragraph that begins with "• " is an item of
// a list.
struct Chapitre {
    // Plain text without a number: the contents and the headings put "1.", "2." and so on before
    // it. Some paragraphs send the reader to a chapter by quoting its title, such as « La
    // sauvegarde » in the first chapter, so a renamed chapter needs those quotes changed too.
    const char* titre;
    // Each entry is one paragraph, written as several adjacent literals that the compiler joins.
    // The comma alone separates paragraphs: if one is dropped, two paragraphs merge without a
    // compile error, and a list item that follows loses its bullet at the start of the text and
    // shows as running prose. The pointers are kept, not the characters, so entries must be
    // literals or other text that lives as long as the guide.
    std::vector<const char*> paragraphes;
};

// Filled by position, and its first three fields share one type: two of them swapped would still
// compile and put, for example, the introduction where the title goes.
struct Guide {
    // Used only by the HTML page, where it is the id of the guide's heading and the prefix of its
    // chapters' ids ("molvex" gives "molvex-1", "molvex-2"). It goes into the page unescaped, so
    // it must hold only characters fit for an id, and it must differ from the other guide's name
    // and from "sommaire", the id of the contents.
    const char* ancre;  // the guide's name in the help contents' page
    // The heading of the document and of the guide's part of the page, and also the guide's entry
    // in the page's contents.
    const char* titre;
    // One paragraph in both forms. It is not tested for a leading bullet, so a list cannot start
    // here.
    const char* introduction;
    // The order here is the order of reading and gives the numbers. A chapter inserted in the
    // middle shifts the number and the page id of each one after it; the contents follow by
    // themselves, as they are counted from this same list.
    std::vector<Chapitre> chapitres;
};

// The main program's guide, 17 chapters. Its text describes menus, buttons and default values
// found elsewhere in the program, and nothing ties the two together, so a renamed menu or a
// changed default has to be carried over here by hand. It also quotes the title of the mouth
// chart's guide, which must stay the same as the one in guidePlanBouche.
const Guide& guideMolvex() {
    // Built on the first call and kept until the program ends. The reference returned, and the
    // pointers helpContentsPage takes from it, therefore stay valid, and later calls cost nothing.
    static const Guide g{
        "molvex",
        "Molvex : guide de l'utilisateur",
        "Molvex tient le cabinet dentaire au quotidien : les patients et leurs familles, l'historique des actes, "
        "commentaires, ordonnances et règlements avec le solde de chaque patient, la saisie des actes, le plan "
        "bouche, les devis, les feuilles de soins papier et électroniques, les ordonnances, les relances, les notes "
        "d'honoraires, les courriers, l'orthodontie, les listings, les statistiques, les contacts et les réglages. "
        "Tolvario, le carnet de rendez-vous, partage ses bases. Ce guide suit la journée d'un cabinet, chapitre par "
        "chapitre.",
        {
            {"Démarrer",
             {"Sur un poste neuf, la commande ./run.sh installe ce qui manque, construit les programmes, crée un "
              "cabinet vide au premier démarrage (dossier du programme et dossier des données « C:\\Molvex », un "
              "praticien « 01 ») puis lance Molvex. Aux démarrages suivants, elle n'ajoute que ce qu'apporte une "
              "version plus récente (nouvelles bases, nouveaux modèles) : rien de ce que le cabinet a modifié n'est "
              "remplacé.",
              "Les chemins « C:\\… » que le cabinet emploie sont rangés dans un dossier de ce poste, la racine "
              "MOLVEX_ROOT (par défaut ~/.local/share/molvex) : « C:\\Molvex » y devient « c/Molvex ». Un autre poste "
              "du cabinet se prépare avec « molvex-install --poste <dossier des données> » : le dossier des données "
              "tel que le premier poste le nomme (« S:\\Molvex », ou un dossier de ce poste, avec « \\ » ou « / »), ou "
              "la racine que l'installation a affichée sur le premier poste (« Racine : … », la ligne entière ou le "
              "dossier seul), dont les réglages de dossiers donnent alors le dossier des données.",
              "Au démarrage, Molvex lit ses dossiers. S'ils ne sont pas encore connus, la fenêtre de choix des "
              "dossiers s'ouvre : indiquez le dossier du programme de ce poste et le dossier des données partagé par "
              "les postes (Menu > Source de données permet de les changer plus tard). Si le cabinet a un mot de passe "
              "général, il est demandé ; fermer sa fenêtre quitte le programme.",
              "La fenêtre principale s'adapte à l'écran : 1024 x 768 points ou plus, ou sa variante pour 800 x 600. "
              "Elle montre en haut la barre des menus (Menu, Fichiers, Divers, Secrétariat, Utilitaires, "
              "Actes/Recettes, FSE, Autres et « ? »), la date et l'heure ; au centre l'historique du patient en "
              "cours ; à droite les boutons Patient, Supprimer, Feuille de soins, Dévalider, Modifier, Plan bouche, "
              "Recherche, Télétransmission et FSE ; en bas les boutons Ordo., RDV, Hono., Médic., Acte, Dossier, "
              "Radio, Devis, Comm. et Règl.",
              "Le praticien en cours est dans la case « Praticien » en bas à gauche : tapez son code (01 à 20) ou "
              "utilisez « + » et « - » pour passer au suivant ou au précédent. Chaque praticien a ses réglages, ses "
              "documents et ses couleurs.",
              "À droite des totaux, sous l'historique, le voyant rond est celui de la carte Vitale du patient en "
              "cours : rouge tant que sa carte n'a pas été lue (« Carte Vitale à lire »), vert une fois lue (« Carte "
              "Vitale déjà lue »). Les alarmes ont leurs voyants à côté, qui n'apparaissent que lorsqu'une alarme "
              "est due : un voyant orange et rouge, qui clignote en 1024 x 768, pour celles du patient en cours, et "
              "un carré jaune marqué « ! » pour celles du cabinet ; un clic sur l'un ou l'autre les montre.",
              "Pour quitter : Menu > Quitter (Ctrl+Q), ou Menu > Quitter en sauvegardant (Ctrl+S) qui fait d'abord "
              "une sauvegarde (voir « La sauvegarde »).",
              "Le premier jour, avant le premier patient, réglez dans cet ordre :",
              "• l'identité du cabinet : Utilitaires > Paramètrage Cabinet (raison sociale, adresse, code postal, "
              "ville, téléphone, type de cabinet). Sa ville date chaque courrier, ordonnance et relance ;",
              "• le praticien : Utilitaires > Paramètrage Praticien > Standard (titre, nom, prénom, N° d'ordre, "
              "téléphone). Sa fiche ne s'enregistre qu'avec un compte de produit commençant par 7 dans « Cpt. "
              "produit associé : » (cadre « Paramètres comptables ») ;",
              "• son en-tête : Utilitaires > Paramètrage Praticien > Personnalisé, les lignes reprises en tête de "
              "ses notes d'honoraires, courriers, relances et ordonnances ;",
              "• la case « Le Praticien possède Word 97 au minimum » (cadre « Paramètres divers »), cochée pour le "
              "praticien 01 d'un cabinet neuf : ses documents s'ouvrent alors dans le traitement de texte ;",
              "• la valeur en euros de chaque lettre clé : Fichiers > Lettres clés, colonne « Prix en Euros » ;",
              "• les honoraires : Fichiers > Actes, code par code (« Montant ») ;",
              "• pour les FSE, la carte du praticien (bouton « Lire la carte CPS » de sa fiche), le « Code WebFSE » "
              "et le « N° Lecteur » (cadre « Paramètres télétransmission ») et l'« Identifiant Facturation » ;",
              "• les comptes des règlements : « Saisie Compte » dans la fenêtre des règlements. Le praticien 01 a "
              "déjà le compte 01, « Caisse » ; un compte en banque s'ajoute avec le bouton « Ajouter » à côté de la "
              "liste : un numéro à lui (deux caractères : 02, 03…), un nom et deux comptes comptables commençant "
              "par 5, « Compte de virement associé » et « Compte de trésorerie associé » (une case vide propose "
              "5810000 et 5120000 pour une banque, 5800000 et 5300000 pour un compte nommé « Caisse », dès qu'on "
              "y entre)."}},
            {"Le patient",
             {"Le bouton Patient ouvre la fiche d'identification du patient en cours. On y trouve son identité "
              "(titre, nom, prénom, nom de jeune fille, date de naissance, numéro de sécurité sociale, profession), "
              "son adresse et ses téléphones, son praticien, son médecin traitant, sa caisse (CAM) et sa mutuelle, "
              "ses liens familiaux et l'assuré social dont il dépend, son solde, la date de sa dernière visite et "
              "son numéro de relance.",
              "• Créer un patient : cliquez sur Vider, tapez au moins son nom et son prénom (et sa date de "
              "naissance), puis cliquez sur Créer : le patient est enregistré et reçoit son numéro. Si un patient "
              "du même nom existe déjà, Molvex le dit et demande confirmation. Complétez la fiche puis cliquez sur "
              "Valider : elle est enregistrée et le patient devient le patient en cours de l'historique.",
              "• Changer une fiche : corrigez les champs puis cliquez sur Modifier (la fiche reste ouverte) ou sur "
              "Valider (retour à l'historique). Si un autre poste a enregistré ce patient entre-temps, rien n'est "
              "écrit : un message le dit et la fiche montre ce qui est enregistré.",
              "• Trouver un patient : le bouton Recherche de la fiche (ou un double clic sur le nom) cherche par le "
              "nom ; le bouton Recherche de la fenêtre principale ouvre le listing des patients par critères.",
              "• Famille et assuré : les boutons X vident le lien familial ou le lien vers l'assuré social ; Famille "
              "liste les liens familiaux du patient, et un clic sur une ligne montre la fiche de ce membre.",
              "• Supprimer efface le patient et tout ce qui lui appartient, après confirmation ; Sortie revient à "
              "l'historique.",
              "• Carte Vitale lit la carte du patient dans le lecteur (voir « Les feuilles de soins électroniques ») "
              "et remplit la fiche ; Rendez-vous ouvre le carnet sur ce patient ; Imprimer imprime la fiche patient ; "
              "Questionnaire imprime le questionnaire médical.",
              "Le bouton Dossier de la fenêtre principale ouvre le dossier médical du patient : antécédents et "
              "contre-indications, qui clignotent ensuite dans la fenêtre principale pour attirer l'attention. Les "
              "alarmes d'un patient (Autres > Alarme) s'affichent le jour dit."}},
            {"L'historique",
             {"L'historique liste les lignes du patient en cours dans l'ordre des dates : actes, commentaires, "
              "ordonnances et règlements, avec pour chaque ligne la date, le libellé, le code, le coefficient, les "
              "dents, le praticien, le montant, la lettre de la feuille de soins qui l'a validée (colonne L) et le "
              "solde qui en résulte. Les couleurs distinguent les sortes de lignes et les praticiens (Utilitaires > "
              "Paramétrage Couleurs et Couleur Praticien).",
              "Sous la grille : le total des actes, le total des règlements et le solde du patient, puis les totaux "
              "par catégorie (Soins, Prothèses, ODF, Autres). Ces chiffres viennent toujours de l'historique affiché.",
              "• Le bouton Tous / En cours bascule entre toutes les lignes et les seuls actes non encore validés ; "
              "le menu Histo Complet montre tout l'historique quand seules les dernières lignes sont affichées.",
              "• N° Dent puis OK ne garde que les lignes de cette dent.",
              "• Modifier (ou un double clic sur une ligne) ouvre la ligne dans sa fenêtre ; Supprimer efface la "
              "ligne choisie après confirmation ; Dévalider rend à un acte son état non validé (il pourra figurer "
              "sur une nouvelle feuille de soins).",
              "• Menu > Edition imprime tout l'historique, avec ou sans les montants ; Menu > Edition à partie "
              "d'une Date l'imprime depuis le jour choisi. Avec le traitement de texte, le document est aussi "
              "rangé dans le dossier Word du programme.",
              "Si un autre poste garde une base occupée, une suppression ou une dévalidation n'écrit rien et le "
              "dit en une phrase : recommencez un instant plus tard."}},
            {"Les actes",
             {"Le bouton Acte ouvre la ligne d'acte : la date, le praticien, le code de l'acte (tapé ou choisi dans "
              "le catalogue du praticien), la lettre clé, le coefficient et le montant en euros, la dent (ou une "
              "suite de dents « 11-13 », ou une liste), les faces, le matériau et la teinte, le code du "
              "prothésiste et la case « prévu » pour un acte seulement prévu.",
              "Un acte prévu ne compte ni dans le solde ni dans les impayés tant qu'il n'est pas fait : un clic "
              "droit sur sa ligne d'historique le marque fait ce jour, ou décochez « prévu » dans sa ligne d'acte.",
              "Valider enregistre l'acte, sa ligne d'historique et le nouveau solde en une seule fois ; "
              "l'historique est alors redessiné. Une date qui n'en est pas une est refusée avant toute écriture.",
              "Le catalogue des actes se tient dans Fichiers > Actes (codes, libellés, montants, lettres clés, "
              "familles) et les lettres clés dans Fichiers > Lettres clés. Les boutons de codes rapides de la ligne "
              "d'acte reprennent les actes les plus fréquents."}},
            {"Les règlements et commentaires",
             {"Le bouton Règl. ouvre la ligne de règlement : la date, le praticien, le libellé, le montant, le "
              "payeur, le mode (espèces, chèque, virement, carte bancaire, autres), le lieu, la date de dépôt d'un "
              "chèque en attente et le compte bancaire (Saisie Compte pour ajouter, modifier ou supprimer un "
              "compte). OK enregistre et ferme ; Autre enregistre et laisse la fenêtre ouverte pour le règlement "
              "suivant ; Famille répartit un règlement sur les membres de la famille.",
              "Un règlement en espèces peut donner un reçu, imprimé avec l'en-tête du cabinet. Le solde du patient "
              "et, quand il ne doit plus rien, sa relance sont mis à jour avec le règlement.",
              "Actes/Recettes > Listing des Règlements du patient liste ses règlements.",
              "Le bouton Comm. ajoute un commentaire à l'historique : le texte est coupé en lignes de 40 caractères."}},
            {"Le plan bouche",
             {"Le bouton Plan bouche ouvre le schéma dentaire du patient : ses 32 dents et, dessinés dessus, les "
              "actes effectués, l'état initial de la bouche ou le plan de traitement. Son guide a son propre "
              "document (« Plan bouche : guide de l'utilisateur »), ouvert par son menu « ? » > Aide Contextuelle."}},
            {"Les devis",
             {"Le bouton Devis ouvre le devis du patient. Les lignes se saisissent avec Ajouter, Insérer (avant la "
              "ligne choisie) et Modifier ; Supp. efface la ligne choisie, Sup. All toutes les lignes, S. Total "
              "ajoute un sous-total. Sous la grille : la désignation (fixe, amovible, autre), les matériaux "
              "utilisés, la prothèse transitoire, l'acceptation du patient et un commentaire libre ou type.",
              "Le cadre « Estimation des remboursements » calcule la part de la Sécurité sociale (taux de 70 % par "
              "défaut), celle de la mutuelle et le reste à la charge du patient ; Calculer refait le calcul.",
              "Le modèle choisit le document : Devis CNSD, Ancien Devis ou Bilan et Plan de Traitement (qui ouvre "
              "d'abord le choix des phrases de chaque quart de la bouche). Imprimer produit le devis, le range dans "
              "le dossier Devis du patient et note sa création dans l'historique ; Visualiser le montre sans "
              "l'imprimer.",
              "Si un autre poste a changé le devis entre-temps, rien n'est écrit : un message le dit et la fenêtre "
              "montre le devis tel qu'il est enregistré."}},
            {"Les feuilles de soins papier",
             {"Le bouton Feuille de soins rassemble les actes du patient qu'aucune feuille n'a encore validés et "
              "les présente comme les 20 lignes de la feuille de soins bucco-dentaire, avec le récapitulatif par "
              "lettre clé et les totaux en chiffres et en lettres. Un clic sur une désignation retire la ligne de la "
              "feuille ou l'y remet.",
              "Validation attribue à la feuille sa lettre (de A à Z) et valide ses actes : la lettre apparaît dans "
              "la colonne L de l'historique. Imprime imprime la feuille sur le formulaire pré-imprimé ; Duplicata "
              "en refait un exemplaire ; Ent. Pré ouvre la demande d'entente préalable.",
              "Actes/Recettes > Dévalidation des Actes par lettre libère les actes d'une feuille (par exemple une "
              "feuille perdue) pour les porter sur une nouvelle."}},
            {"Les feuilles de soins électroniques",
             {"Les FSE se créent à partir de la carte Vitale du patient et de la carte du praticien. Ce poste n'a "
              "ni lecteur de cartes ni service de télétransmission réels : un service de remplacement joue leur rôle "
              "dans le dossier ServiceFSE des données. Il crée les FSE, les envoie par lots, fait évoluer leur état "
              "jour après jour et paie les tiers payants, comme le ferait le vrai service.",
              "Le programme molvex-cartes (dans le dossier des programmes) met les cartes dans les lecteurs de ce "
              "service :",
              "• « molvex-cartes enregistre-lecteur 01 L1 » : le praticien 01 lit ses cartes dans le lecteur L1 ;",
              "• « molvex-cartes insere-ps L1 --nom … --prenom … --idnat … --facturation … » : la carte du praticien ;",
              "• « molvex-cartes insere-vitale L1 --immat … --caisse … --beneficiaire \"NOM;Prénom;jj/mm/aaaa\" » : "
              "la carte Vitale du patient ; « molvex-cartes retire L1 » la retire ;",
              "• « molvex-cartes praticien 01 --facturation … » : les numéros de télétransmission du praticien ; "
              "« molvex-cartes horloge +3 » avance l'horloge du service de trois jours ; « molvex-cartes --help » "
              "donne toutes les commandes.",
              "Le bouton FSE crée la feuille électronique du patient en cours avec ses actes non validés ; une fois "
              "acceptée par le service, la FSE est enregistrée et ses actes sont validés sous une nouvelle lettre. "
              "Un refus du service est affiché tel quel et rien n'est écrit.",
              "Le bouton Télétransmission envoie les FSE en attente, relève leurs états et enregistre les "
              "règlements automatiques du dernier mois. Le menu FSE donne l'historique des FSE (Visualiser : filtres "
              "par dates, praticien et état, détail, reçu, listing, suppression d'une FSE non envoyée), le Bureau du "
              "service, la liste des Règlements automatiques et la Mise à jour des Lots."}},
            {"Les ordonnances",
             {"Le bouton Ordo. ouvre l'ordonnance du patient : jusqu'à sept lignes de médicaments, reprises des "
              "prescriptions du jour ou d'une ordonnance type du praticien (enregistrée, remplacée ou supprimée "
              "depuis cette fenêtre). Le bouton Médic. ajoute une prescription (une ligne de médicament) à "
              "l'historique.",
              "Avant d'imprimer une ordonnance type, chaque médicament est comparé aux contre-indications du "
              "patient : une question nomme le premier médicament en cause, et « Non » n'imprime rien. "
              "L'impression enregistre les lignes comme prescriptions du jour, avec leur ligne d'historique ; "
              "l'aperçu n'enregistre rien.",
              "Le fichier des médicaments (Fichiers > Médicaments) tient les médicaments, leurs familles et leurs "
              "contre-indications ; Divers > Gestion Ordonnance ouvre le document type de l'ordonnance."}},
            {"Le carnet de rendez-vous",
             {"Le bouton RDV (ou Rendez-vous dans la fiche patient) lance Tolvario, le carnet de rendez-vous, sur le "
              "patient et le praticien en cours. Le carnet montre la semaine (ou un jour, Affichage > Par jour) "
              "entre ses heures d'ouverture ; les boutons des cadres Semaine et Jour avancent, reculent et "
              "reviennent à aujourd'hui.",
              "• Patient > Ajouter… prend un rendez-vous sur la plage choisie (le patient proposé est celui de "
              "Molvex ; un nouveau patient peut être créé) ; Editer, Supprimer… et Reporter agissent sur le rendez-"
              "vous choisi ; Présent note son arrivée.",
              "• Patient > Rechercher… retrouve les rendez-vous d'un patient ; Recherche d'un créneau libre propose "
              "les plages disponibles ; Imprimer… imprime la journée ; Listing des Absents imprime les absents d'un "
              "jour et leur lettre ; Lettre d'Annulation prépare la lettre du rendez-vous choisi.",
              "• Patient > Aller Historique Patient rend le patient du rendez-vous à Molvex, qui l'affiche dans "
              "quelques secondes.",
              "• Praticien et Fauteuil changent d'agenda ; Options règle la tranche horaire, les jours à exclure, la "
              "purge des anciens rendez-vous et les configurations enregistrées ; Affichage > Rafraichir relit le "
              "carnet (il se relit aussi tout seul).",
              "Deux rendez-vous qui se chevauchent sont signalés avant l'enregistrement."}},
            {"Les impayés et les relances",
             {"Divers > Impayés ouvre le listing des impayés : choisissez les patients vus entre deux dates, le "
              "jour de fin compris (ou non vus depuis une date), une tranche de noms, une caisse, un praticien et "
              "un seuil minimum, puis Appliquer les critères. La liste donne le solde, le numéro et la date de la "
              "dernière relance ; un clic marque ou démarque un patient ; « + » et « - » changent son numéro de "
              "relance.",
              "Imprimer la liste imprime le listing ; Lettres de relance imprime la lettre de chaque patient marqué, "
              "au niveau qui suit sa dernière relance, la range dans son dossier et enregistre la relance. Une lettre "
              "que l'imprimante n'a pas prise n'est ni rangée ni enregistrée, et un message le dit. Le texte à "
              "insérer dans les lettres s'enregistre avec Enregistrer le texte.",
              "Divers > Gestion Lettres de Relance crée et modifie les lettres de chaque niveau ; Secrétariat > "
              "Relance Patient en cours relance le seul patient en cours."}},
            {"Les notes d'honoraires et les courriers",
             {"Le bouton Hono. ouvre la note d'honoraires : choisissez la période, cliquez sur les actes à porter "
              "(soins, prothèses, orthodontie), cochez Facture pour une facture, ajoutez un commentaire, puis "
              "imprimez ou visualisez. La note imprimée est rangée dans le dossier du patient et notée dans "
              "l'historique.",
              "Le menu Secrétariat fait les courriers : Lettre à entête (une lettre vierge sur l'en-tête du "
              "praticien), Document (un document choisi, complété de l'en-tête du patient), Gestion Documents et "
              "Visualiser les Documents (les documents rangés du patient). Le listing des patients (fiche patient > "
              "Listing Patient) et celui des contacts (Autres > Conctacts) écrivent une lettre à chaque ligne marquée.",
              "Sans traitement de texte (case « Le Praticien possède Word 97 au minimum » décochée dans "
              "Utilitaires > Paramètrage Praticien > Standard), ces commandes lancent le programme de texte "
              "extérieur TTexte.exe ; s'il ne peut pas démarrer, un message le dit et rien n'est fait. Le praticien "
              "d'un nouveau cabinet a cette case cochée : ses documents s'ouvrent dans le traitement de texte.",
              "Divers > Gestion Honoraires, Gestion Devis, Gestion Questionnaire Médical et Gestion Impression "
              "Historique ouvrent les documents types pour les adapter au cabinet. Un document type doit garder ses "
              "signets (par exemple « Entete » et « Début ») : s'il en a perdu un, la commande le dit et ne produit "
              "rien.",
              "Le menu Orthodontie (cabinets d'orthodontie) tient les fiches annexes et d'examen clinique, les "
              "demandes d'entente, leurs statistiques et les courriers : consentement, renouvellement, recontact, "
              "honoraires, obligations, mot d'excuse et remerciements au confrère. Chaque courrier est adressé à "
              "qui le reçoit (le parent pour un enfant, le confrère pour un remerciement, sinon le patient), son "
              "adresse placée dans la fenêtre d'une enveloppe longue."}},
            {"Le journal et les statistiques",
             {"Actes/Recettes > Listing des Actes et des Recettes donne, pour une période et un praticien, le "
              "journal des actes et des recettes avec leurs totaux par lettre clé, à l'écran ou imprimé.",
              "Divers > Statistiques compte les actes d'une période par lettre clé, par famille d'actes, par code "
              "ou par type d'acte, pour un praticien ou pour tous.",
              "Le menu Divers donne aussi les listings des patients du jour (d'après le carnet), des dernières "
              "fiches visualisées, des derniers patients créés et des anniversaires du jour."}},
            {"Les réglages",
             {"Le menu Utilitaires rassemble les réglages :",
              "• Paramètrage Cabinet : la raison sociale, l'adresse, le téléphone et le type du cabinet "
              "(l'orthodontie fait paraître son menu) ;",
              "• Paramètrage Praticien > Standard : la fiche du praticien (identité, numéros, télétransmission, "
              "documents par le traitement de texte ou par les états) et la création d'un nouveau praticien ; "
              "Personnalisé : ses trente lignes d'en-tête, reprises en tête de tous ses documents ;",
              "• Préférences et Nouvelles Préférences : les choix propres à chaque praticien (impressions en "
              "double, commentaires d'historique, solde affiché…) ;",
              "• Paramètrages Divers > Impression : les réglages d'impression des formulaires ; Mots de passe : les "
              "mots de passe du cabinet ;",
              "• Verification des Patients, Calcul des Soldes Patients : contrôle des fiches et recalcul des soldes ;",
              "• Paramétrage Couleurs et Couleur Praticien : les couleurs de l'historique.",
              "Le menu Autres donne les contacts du cabinet, les alarmes, le négatoscope, la calculatrice et le "
              "convertisseur francs/euros."}},
            {"La sauvegarde",
             {"Menu > Sauvegarder Molvex enregistre tout le dossier des données (et les bases propres au poste) dans "
              "une archive datée du dossier C:\\MolvexKorsa\\Sauvegardes ; Sauvegarde Paramétrable demande le dossier "
              "qui la reçoit. La date de la dernière sauvegarde s'affiche dans le menu. Les bases sont copiées "
              "entières même si un autre poste écrit pendant la sauvegarde.",
              "Menu > Restaurer remet une sauvegarde en place : Molvex se ferme d'abord, et la restauration refuse "
              "de remplacer les bases tant qu'un programme du cabinet (Molvex ou Tolvario, sur ce poste ou un autre) "
              "les utilise, sauf confirmation. Restaurer dans C:\\Mes Documents décompresse une sauvegarde à part, "
              "sans toucher aux données du cabinet.",
              "Sauvegardez chaque soir et gardez une copie hors du cabinet."}},
            {"L'aide",
             {"Le menu « ? » > Aide contextuelle ouvre ce guide. Un praticien qui travaille avec le traitement de "
              "texte le reçoit comme document, ouvert à son début ; sinon, c'est la page d'aide qui s'ouvre dans le "
              "navigateur du poste, avec le sommaire des deux guides (un poste sans navigateur ouvre ce guide dans le "
              "traitement de texte). Le guide du plan bouche s'ouvre de la même façon depuis le menu « ? » du plan "
              "bouche. Un poste sans affichage graphique ne peut rien ouvrir : un message nomme le fichier.",
              "Ces documents sont livrés avec le programme (dossier Fichiers et dossier Aide du programme). S'ils "
              "manquent, un message le dit : relancez l'installation pour les remettre en place."}},
        }};
    return g;
}

// The mouth chart's guide, five chapters and no list items. It describes only the chart's window;
// the main guide's chapter on the chart is a short pointer to it.
const Guide& guidePlanBouche() {
    // The name holds a hyphen of its own, which does no harm: chapter ids run from "plan-bouche-1"
    // to "plan-bouche-5" and cannot meet the "molvex-" ones.
    static const Guide g{
        "plan-bouche",
        "Plan bouche : guide de l'utilisateur",
        "Le plan bouche montre les 32 dents du patient en cours, en deux arcades, et y dessine l'une de ses trois "
        "vues : les actes effectués, l'état initial de la bouche et le plan de traitement.",
        {
            {"Ouvrir le plan bouche",
             {"Le bouton Plan bouche de la fenêtre principale ouvre le plan du patient en cours, sur la vue des actes "
              "effectués. La fenêtre reste ouverte à côté de l'historique ; la rouvrir redessine l'état initial et "
              "les actes effectués."}},
            {"Les trois vues",
             {"Les boutons Initialisation, Plan de traitement et Actes changent de vue. L'état initial est toujours "
              "dessiné d'abord ; les actes effectués ou le plan de traitement sont dessinés par-dessus. La grille sous "
              "les dents liste les lignes de la vue.",
              "Chaque acte est dessiné sur sa dent selon le réglage du plan bouche de son code pour son praticien "
              "(type de dessin et couleur ; la couleur d'une matière l'emporte sur celle du type). Un acte qui ne "
              "peut pas être dessiné (dent hors du schéma, couleur invalide) reste dans la liste et le fichier de "
              "suivi le signale."}},
            {"Une dent, une ligne",
             {"Un clic sur une dent limite la liste de la vue aux actes de cette dent. Un nouveau clic sur le bouton "
              "de la vue redonne toute la liste.",
              "Le bouton Acte ajoute une ligne à la vue. Dans l'état initial et le plan de traitement, un clic sur "
              "une ligne la marque en jaune (un second clic la démarque) ; le bouton Supp. supprime les lignes "
              "marquées.",
              "Un double clic sur une ligne du plan de traitement en fait un acte du jour : validé, la ligne quitte "
              "le plan et l'acte entre dans l'historique ; annulé, elle y reste."}},
            {"Imprimer",
             {"Appuyez d'abord sur la touche Impression écran pour copier l'image du plan, puis choisissez "
              "Imprimer et répondez Oui : la fiche patient est remplie avec l'identité du patient et l'image du plan "
              "bouche, imprimée et enregistrée dans le dossier Word du programme. Répondez Non pour revenir au plan "
              "et faire la copie d'écran d'abord."}},
            {"L'aide",
             {"Le menu « ? » > Aide Contextuelle ouvre ce guide : dans le traitement de texte pour un praticien "
              "qui travaille avec lui, sinon dans la page d'aide du programme, ouverte par le navigateur du poste "
              "(ou, sans navigateur, ce guide dans le traitement de texte)."}},
        }};
    return g;
}

// The guide as a document: the bookmark "debut" at the top, the title, the introduction, the contents,
// then the chapters.
bool writeGuide(const Guide& g, const QString& windowsPath, QString* error) {
    // Collects the paragraphs in the order of the calls below, so that order is the layout of the
    // document. The target path comes in only with the save at the end.
    DocxBuilder b;
    // Must stay the first call, so that the bookmark stands before the title and whoever jumps to
    // it lands at the top of the guide. The name is lower case and without accent, unlike the
    // "Début" bookmark of the tables in the other delivered templates, so the two are not
    // interchangeable.
    b.field(QString(), QStringLiteral("debut"));
    DocxParagraphStyle titre;
    titre.fontSize = 18;
    titre.bold = true;
    titre.align = ParagraphAlign::Center;
    titre.spaceAfter = 360;
    b.paragraph(QString::fromUtf8(g.titre), titre);
    // Shared by the introduction and the ordinary paragraphs, and the base from which the list
    // item's style is copied further down.
    DocxParagraphStyle texte;
    texte.spaceAfter = 160;
    b.paragraph(QString::fromUtf8(g.introduction), texte);
    // Bold but with no size of its own: the word « Sommaire » stays at the style's default size,
    // below the 18 of the title and the 14 of the chapter headings, so it does not read as a
    // chapter.
    DocxParagraphStyle sommaire;
    sommaire.bold = true;
    sommaire.spaceAfter = 80;
    b.paragraph(QStringLiteral("Sommaire"), sommaire);
    // Hanging indent and tab stop are equal on purpose: the number stands in the margin, the tab
    // after it brings the title to 400, and a title that wraps continues at that same 400. If one
    // value changes, the other must change with it. The width has to hold two digits and a dot,
    // since the main guide goes up to "17.".
    DocxParagraphStyle entree;
    entree.spaceAfter = 20;
    entree.hanging = 400;
    entree.tabStop = 400;
    int n = 0;
    // Yields lines such as "6.", a tab, then "Le plan bouche". The number is put in before the
    // title because each arg call searches the result of the one before: with the title last, a
    // percent sign followed by a digit in a title could not be taken for a place to fill.
    for (const Chapitre& c : g.chapitres)
        b.paragraph(QStringLiteral("%1.\t%2").arg(++n).arg(QString::fromUtf8(c.titre)), entree);
    DocxParagraphStyle chapitre;
    chapitre.fontSize = 14;
    chapitre.bold = true;
    chapitre.spaceAfter = 160;
    // Copied after texte has its final values, so an item follows any later change to the body
    // text except for the three values set here. The smaller space, 80 against 160, keeps the
    // items of a list together.
    DocxParagraphStyle puce = texte;
    puce.spaceAfter = 80;
    // Equal to the tab stop below for the same reason as in the contents lines: the text after the
    // bullet and its wrapped lines share one left edge.
    puce.hanging = 300;
    puce.tabStop = 300;
    // Counting starts again, so that the headings get the same numbers as the contents above.
    // Without this the first chapter of the main guide would be headed "18." while the contents
    // call it "1.".
    n = 0;
    for (const Chapitre& c : g.chapitres) {
        // An empty paragraph sets each chapter apart from what precedes it, the contents lines
        // included, since the heading's style gives room only below itself.
        b.paragraph(QString());
        // The number is plain text followed by a space, not the tab of the contents. It is the
        // reader's only tie between the two places: the document's contents carry no link and no
        // page number, as no bookmark is set on the chapters.
        b.paragraph(QStringLiteral("%1. %2").arg(++n).arg(QString::fromUtf8(c.titre)), chapitre);
        // Each item becomes a paragraph of its own with a bullet typed into it. There is no list
        // to open or close here, so items and ordinary paragraphs can follow one another in any
        // order, unlike in pageGuide.
        for (const char* p : c.paragraphes) {
            // Decoded before the test and the cut below, because the bullet takes three bytes in
            // UTF-8 but one character in a QString. That is why removing the mark with its space
            // is a cut of exactly 2.
            const QString t = QString::fromUtf8(p);
            // The space after the bullet is part of the mark: a paragraph with a bullet and no
            // space is laid out as ordinary text and keeps its bullet. For a true item the space
            // gives way to a tab, so "• N° Dent puis OK" becomes the bullet, a tab, then "N° Dent
            // puis OK", aligned on the tab stop at 300.
            if (t.startsWith(QStringLiteral("• ")))
                b.paragraph(QStringLiteral("•\t") + t.mid(2), puce);
            else
                b.paragraph(t, texte);
        }
    }
    // The result and the text in *error are those of the builder's save; nothing before this line
    // reports a failure.
    return b.save(windowsPath, error);
}

// Appends one guide to a page under construction: its heading, its introduction and its chapters.
// It writes neither head nor closing tags and relies on the caller for the element with the id
// "sommaire" that its return links point to. Each id it gives must match a link built in
// helpContentsPage, so the two patterns have to change together.
void pageGuide(QString& html, const Guide& g) {
    // The three texts go in through a single arg call, which fills the places in one pass: a
    // percent sign and digit in the title or introduction would stay as written. Escaping is
    // needed because the guides' text is plain, not HTML: "Menu > Quitter" holds a character that
    // HTML reserves.
    html += QStringLiteral("<h1 id=\"%1\">%2</h1>\n<p>%3</p>\n")
                .arg(QString::fromUtf8(g.ancre), QString::fromUtf8(g.titre).toHtmlEscaped(),
                     QString::fromUtf8(g.introduction).toHtmlEscaped());
    // Starts from zero for each guide, as the contents do. Ids stay unique across the page because
    // the guide's name stands before the number.
    int n = 0;
    for (const Chapitre& c : g.chapitres) {
        // The number is filled in at both of its places by one call, so the id and the visible
        // number cannot differ: chapter 3 of the main guide gets the id "molvex-3" and the heading
        // "3. L'historique". The title comes last so that its text is not searched for further
        // places.
        html += QStringLiteral("<h2 id=\"%1-%2\">%2. %3</h2>\n")
                    .arg(QString::fromUtf8(g.ancre))
                    .arg(++n)
                    .arg(QString::fromUtf8(c.titre).toHtmlEscaped());
        // True while a <ul> is open. Items are marked one by one in the data, with nothing to say
        // where a list starts or ends, so the tags are worked out from the change between one
        // paragraph and the next. Declared inside the chapter loop: a list does not run on from
        // one chapter into another.
        bool liste = false;
        for (const char* p : c.paragraphes) {
            const QString t = QString::fromUtf8(p);
            // The same test as in writeGuide; the two must agree on what an item is, or the
            // document and the page would differ for the same paragraph.
            const bool puce = t.startsWith(QStringLiteral("• "));
            // Opens the list only at the first item of a run. In the chapter « Le patient », one
            // paragraph, six items and one paragraph give a <p>, one <ul> with six <li>, its
            // closing tag and a last <p>.
            if (puce && !liste) html += QStringLiteral("<ul>\n");
            // Closes the list before the ordinary paragraph is added, so that the <p> lands after
            // the list and not inside it.
            if (!puce && liste) html += QStringLiteral("</ul>\n");
            // Set only after both comparisons above, which need the state left by the previous
            // paragraph.
            liste = puce;
            // The bullet and its space are cut because the browser draws its own mark for a <li>.
            // Escaping matters for the body text as well: the main guide writes "<dossier des
            // données>" in a command, which a browser would take for a tag and not show.
            html += puce ? QStringLiteral("<li>%1</li>\n").arg(t.mid(2).toHtmlEscaped())
                         : QStringLiteral("<p>%1</p>\n").arg(t.toHtmlEscaped());
        }
        // Needed when a chapter ends on an item, as « Démarrer » does with its eight settings of
        // the first day: no ordinary paragraph follows to close the list, and the return link
        // would otherwise fall inside it.
        if (liste) html += QStringLiteral("</ul>\n");
        // The class "haut" gets its smaller type from the style sheet in helpContentsPage, and the
        // target is the id of that page's first heading.
        html += QStringLiteral("<p class=\"haut\"><a href=\"#sommaire\">Retour au sommaire</a></p>\n");
    }
}

}  // namespace

// The path is Windows path text, handed on as it is. On false, *error is whatever the builder's
// save put there.
bool writeUserGuide(const QString& windowsPath, QString* error) { return writeGuide(guideMolvex(), windowsPath, error); }

// The same layout as the main guide, from the mouth chart's text; a change in writeGuide therefore
// shows in both documents.
bool writeChartGuide(const QString& windowsPath, QString* error) {
    return writeGuide(guidePlanBouche(), windowsPath, error);
}

// Returns the complete page as UTF-8 bytes, without touching the disk. The content depends on
// nothing but the two guides, so each call gives the same bytes. The contents come first, then
// both guides in full, so every link stays within the one page.
QByteArray helpContentsPage() {
    // The style sheet is inside the page, which needs no other file beside it. The charset named
    // here has to agree with the conversion at the end of the function, or the accents would show
    // wrongly. No arg is called on this text or on the whole of html later, only on the pieces
    // added to it, so percent signs can be used freely in the styles.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>Aide de Molvex</title>\n"
        "<style>\nbody { font-family: Arial, 'Liberation Sans', sans-serif; max-width: 50em; margin: 2em auto; "
        "padding: 0 1em; line-height: 1.45; color: #222; }\nh1 { border-bottom: 2px solid #2b5797; padding-bottom: "
        ".2em; margin-top: 2em; }\nh2 { color: #2b5797; margin-top: 1.6em; }\n.haut { font-size: .85em; }\n"
        "nav li { margin: .15em 0; }\n</style>\n</head>\n<body>\n"
        "<h1 id=\"sommaire\">Aide de Molvex : sommaire</h1>\n<nav>\n");
    // Pointers avoid copying the guides into the list, and they stay good because both guides are
    // static. The order should stay that of the two pageGuide calls below, so that the contents
    // list the guides as they follow in the page.
    for (const Guide* g : {&guideMolvex(), &guidePlanBouche()}) {
        // The link leads to the heading that carries the guide's name as its id. The <ol> opened
        // here numbers the chapters by itself, which is why no number is written in the entries'
        // text.
        html += QStringLiteral("<h3><a href=\"#%1\">%2</a></h3>\n<ol>\n")
                    .arg(QString::fromUtf8(g->ancre), QString::fromUtf8(g->titre).toHtmlEscaped());
        // Counts only for the links. It runs in step with the browser's numbering of the <ol> and
        // with pageGuide's counter, as all three start at 1 and go through the same chapters
        // without skipping one.
        int n = 0;
        // The sixth chapter of the main guide, for instance, gives the link "#molvex-6", the id
        // pageGuide builds for « Le plan bouche ». If a chapter were skipped in one of the two
        // loops, the links after it would lead to the wrong place.
        for (const Chapitre& c : g->chapitres)
            html += QStringLiteral("<li><a href=\"#%1-%2\">%3</a></li>\n")
                        .arg(QString::fromUtf8(g->ancre))
                        .arg(++n)
                        .arg(QString::fromUtf8(c.titre).toHtmlEscaped());
        html += QStringLiteral("</ol>\n");
    }
    html += QStringLiteral("</nav>\n");
    // Added after the contents are closed: the guides are siblings of the <nav>, so the tighter
    // spacing set for "nav li" does not reach the items of their lists.
    pageGuide(html, guideMolvex());
    pageGuide(html, guidePlanBouche());
    html += QStringLiteral("</body>\n</html>\n");
    // The conversion comes once, at the end, so the size the caller compares is that of the bytes
    // to write and not the number of characters, which is smaller because of the accents.
    return html.toUtf8();
}

// Builds the page and replaces the file at the given path, whatever it held before; a caller that
// wants to keep an existing page has to test for it first. On false, *error holds a French
// sentence fit to show to the user; on success it is left as it was.
bool writeHelpContents(const QString& windowsPath, QString* error) {
    // The Qt file calls need the path as this station knows it. The Windows form is kept for the
    // message, since that is the name the practice uses.
    const QString native = platform::fs::nativePath(windowsPath);
    // The page's folder may not exist yet on a new installation, and QSaveFile does not create it.
    // The result is not looked at here: if the folder cannot be made, the open below fails and
    // gives the message.
    QDir().mkpath(QFileInfo(native).absolutePath());
    // Written whole or not at all.
    QSaveFile f(native);
    // Made before the file is opened, so that its size is at hand to check that the write took all
    // of it.
    const QByteArray page = helpContentsPage();
    // The order counts: each step runs only if the one before succeeded, and commit is the one
    // that puts the new page in place of the old. When the open fails or the write is short,
    // commit is not reached, the temporary file is dropped with f, and a page already there stays
    // as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size() || !f.commit()) {
        // The caller may pass no error text at all, as with the null defaults of the template
        // writers, and then learns of the failure by the result alone.
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(windowsPath);
        return false;
    }
    return true;
}

}  // namespace schema
