// A sample of common's state object.
namespace common {
struct EtatCommun {
    bool* Cible = nullptr;
    QString Choix;
};
extern EtatCommun EtatDuCommun;
}  // namespace common
