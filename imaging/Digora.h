#pragma once
// The Digora programs: 2.1 (choice 20) through the automation object "Digora.Patient"; 1.51
// (choice 9) through commands placed in the clipboard; 1.50 (choice 8) by keystrokes; both 1.5x end
// by bringing up the window "Gestion" (pasdig.exe).
#include "imaging/Lancement.h"
#include "imaging/Touches.h"

#include <QList>
#include <QVariant>

namespace imaging {

inline const QString FenetreDigora151 = QStringLiteral("base de données par défaut");
inline const QString FenetreDigora150 = QStringLiteral("base de données originale");
inline const QString FenetreGestion = QStringLiteral("Gestion");
inline const QString ProgrammeDigora151 = QStringLiteral("dfw\\digora.EXE");     // under the imaging folder
inline const QString ProgrammeDigora150 = QStringLiteral("digora\\digora.EXE");  // under the imaging folder
inline const QString ProgrammeGestion = QStringLiteral("\\pasdig.exe");          // after the program folder
inline const QString ObjetDigora = QStringLiteral("Digora.Patient");
inline const QString MessageLancementDigora = QStringLiteral("Lancement de DIGORA effectué !");

// «$$DFWIN$$ OPEN -n"BERNARD Luc" -c123» (CREATE in place of OPEN when `creation`).
QString CommandeDigora(bool creation, const QString& nom, const QString& prenom, const QString& numero);
// The return code of a reply: from its eleventh character on; empty for ten characters or fewer.
QString CodeRetourDigora(const QString& reponse);
// What a return code asks: nothing, a message (its text), or the creation then the opening.
struct ActionDigora {
    QString message;
    bool creation = false;
};
ActionDigora ActionCodeDigora(const QString& code);
// The seventeen keystroke sends of 1.50.
SequenceTouches SequenceDigora150(const QString& nom, const QString& prenom, const QString& numero);

// The properties of "Digora.Patient", in the order they are set.
struct ProprieteDigora {
    QString nom;
    QVariant valeur;
};
QList<ProprieteDigora> ProprietesDigora21(const QString& nom, const QString& prenom, const QString& numero);

// The branch of choices 8 and 9 (each its own steps, then "Gestion"), and of choice 20.
void BrancheDigora(const ContexteLancement& c);
void BrancheDigora21(const ContexteLancement& c);

}  // namespace imaging
