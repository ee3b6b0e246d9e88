#pragma once
// What the rest of the program reaches of the main window (Histo, or its 800x600 twin Histo2)
// through the global FenetrePrincipale. The main windows implement this interface; it grows with
// the members that the other windows need.
#include "platform/db/DbError.h"

#include <QString>

// The client end of a dynamic-data-exchange link held by a hidden text box of the main window
// (Text3). Link modes: 0 none, 1 automatic, 2 manual. No exchange service exists on this platform:
// opening a link (any mode other than 0) fails as when no program answers, and so does sending a
// command. A box that can reach a peer overrides ouvreConversation and envoieCommande.
class LienDde {
public:
    virtual ~LienDde() = default;

    QString LinkTopic() const { return topic_; }
    void LinkTopic(const QString& topic) { topic_ = topic; }
    QString LinkItem() const { return item_; }
    void LinkItem(const QString& item) { item_ = item; }
    int LinkMode() const { return mode_; }
    // Setting a mode other than 0 opens the conversation with LinkTopic's application and topic
    // ("Proimage|Image"); when no program answers it raises error 282 and the mode stays 0.
    void LinkMode(int mode) {
        if (mode != 0) ouvreConversation(topic_);
        mode_ = mode;
    }
    // Sends a command text to the program at the other end of the open link (error 282 when none).
    void LinkExecute(const QString& commande) {
        if (mode_ == 0) throw pasDeReponse();
        envoieCommande(commande);
    }

    static platform::db::DbError pasDeReponse() {
        return platform::db::DbError(282, QStringLiteral("Aucune application étrangère n'a répondu à l'ouverture d'une conversation DDE."),
                                     QStringLiteral("Molvex"));
    }

protected:
    virtual void ouvreConversation(const QString& /*topic*/) { throw pasDeReponse(); }
    virtual void envoieCommande(const QString& /*commande*/) { throw pasDeReponse(); }

private:
    QString topic_;
    QString item_;
    int mode_ = 0;
};

class FenetrePrincipaleInterface {
public:
    virtual ~FenetrePrincipaleInterface() = default;
    // The text of the box PratEnCours: the current practitioner's two-digit code ("01" to "20").
    virtual QString PratEnCours() const = 0;
    // The hidden text box Text3, client end of the imaging program's link.
    virtual LienDde& Text3() = 0;
};

// The main window of the run, set by the start window before the main window loads; null before.
extern FenetrePrincipaleInterface* FenetrePrincipale;
