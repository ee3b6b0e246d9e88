/*
 * Drives one DDE conversation with another program through platform::ui::otherPrograms(). LinkMode
 * opens it on topic_ and must succeed before LinkExecute or LinkPoke, which otherwise throw
 * pasDeReponse(), as a refused connection, command or poke does.
 */
#include "common/programme/FenetrePrincipale.h"
#include "platform/ui/AutresProgrammes.h"

namespace common {

LienDde::~LienDde() {
    // The program closes its conversations when the control goes; the destructor never raises.
    if (conversation_) platform::ui::otherPrograms().ddeDisconnect(conversation_);
}

void LienDde::LinkMode(int mode) {
    if (mode_ != 0) fermeConversation();
    // Stays 0 until ouvreConversation returns, so a refused connection leaves the link closed
    // rather than half open.
    mode_ = 0;
    if (mode == 0) return;
    modeDemande_ = mode;
    ouvreConversation(topic_);
    mode_ = mode;
}

void LienDde::LinkExecute(const QString& commande) {
    if (mode_ == 0) throw pasDeReponse();
    envoieCommande(commande);
}

void LienDde::LinkPoke() {
    if (mode_ == 0) throw pasDeReponse();
    envoiePoke(item_, LinkData());
}

void LienDde::ouvreConversation(const QString& topic) {
    // Only the first bar splits: "App|Doc|x" gives application "App" and subject "Doc|x"; without
    // a bar the subject is empty.
    const qsizetype barre = topic.indexOf(QLatin1Char('|'));
    const QString application = barre < 0 ? topic : topic.left(barre);
    const QString sujet = barre < 0 ? QString() : topic.mid(barre + 1);
    conversation_ = platform::ui::otherPrograms().ddeConnect(application, sujet, modeDemande_ == 1);
    if (!conversation_) throw pasDeReponse();
}

void LienDde::fermeConversation() {
    if (conversation_) platform::ui::otherPrograms().ddeDisconnect(conversation_);
    // Zero keeps the destructor from disconnecting the same conversation twice.
    conversation_ = 0;
}

void LienDde::envoieCommande(const QString& commande) {
    if (!platform::ui::otherPrograms().ddeExecute(conversation_, commande)) throw pasDeReponse();
}

void LienDde::envoiePoke(const QString& item, const QString& donnees) {
    if (!platform::ui::otherPrograms().ddePoke(conversation_, item, donnees)) throw pasDeReponse();
}

}  // namespace common
